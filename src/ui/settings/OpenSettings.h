#pragma once
// Opening the settings dialog from the main window and its tray menu.

#include "hotkeys/Registration.h"

namespace tvx {

// Shows the settings dialog, modeless. While it is open, opening it again only brings the open
// one (with its unsaved edits) to the front. Its apply step re-registers through registrar.
void OpenSettingsDialog(IHotkeyRegistrar& registrar);

// Closes and destroys the dialog if it is open (the main window's unload does this).
void CloseSettingsDialog();

// Closes an open settings dialog, and an options dialog over it, without writing anything, then
// tells the user why in a box titled "Tolvenix" owned by the main window (when another process
// replaced the settings under the dialog, its edits would overwrite them). Nothing happens, and
// no box shows, when no settings dialog is open. The box waits for the user: call this from a
// posted message, not from one another process sent and waits on.
void CloseSettingsWithoutSaving(const wchar_t* reason);

}  // namespace tvx
