#pragma once
// Opening the settings dialog from the main window and its tray menu.

#include "hotkeys/Registration.h"

namespace tvx {

// Shows the settings dialog, modeless. While it is open, opening it again only brings the open
// one (with its unsaved edits) to the front. Its apply step re-registers through registrar.
void OpenSettingsDialog(IHotkeyRegistrar& registrar);

// A press of one of the program's own hotkeys, with its modifiers (MOD_ flags) and virtual key as
// WM_HOTKEY brings them. While a key box of the settings dialog has the focus the system gives the
// combination to the hotkey, not to the box; the box takes it here as if it had been pressed in it
// (captured or refused as a key there). True when a key box took it (the hotkey must not act), false
// when no key box has the focus.
bool OfferCombinationToKeyBox(UINT modifiers, UINT keyCode);

// The open dialog's conflict marks set again from what the system answers now (a combination that
// another program let go of was taken meanwhile). Nothing when no dialog is open.
void RefreshSettingsMarks();

// Closes and destroys the dialog if it is open (the main window's unload does this).
void CloseSettingsDialog();

// Closes an open settings dialog, and an options dialog over it, without writing anything, then
// tells the user why in a box titled "Tolvenix" owned by the main window (when another process
// replaced the settings under the dialog, its edits would overwrite them). Nothing happens, and
// no box shows, when no settings dialog is open. The box waits for the user: call this from a
// posted message, not from one another process sent and waits on.
void CloseSettingsWithoutSaving(const wchar_t* reason);

}  // namespace tvx
