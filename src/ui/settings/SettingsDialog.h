#pragma once
// Opening the settings dialog from the main window and its tray menu.

#include "hotkeys/Registration.h"

namespace tvx {

// Shows the settings dialog, modeless. While it is open, opening it again only brings the open
// one (with its unsaved edits) to the front. Its apply step re-registers through registrar.
void OpenSettingsDialog(IHotkeyRegistrar& registrar);

// Closes and destroys the dialog if it is open (the main window's unload does this).
void CloseSettingsDialog();

}  // namespace tvx
