/*
 * Passes each call on to the one settings dialog through its static members, keeping no pointer to
 * it here.
 */
#include "ui/settings/OpenSettings.h"

#include "app/ProgramState.h"
#include "runtime/Dialogs.h"
#include "ui/settings/SettingsDialog.h"

namespace tvx {

void OpenSettingsDialog(IHotkeyRegistrar& registrar) { SettingsDialog::Open(registrar, MainWindowHandle); }

bool OfferCombinationToKeyBox(UINT modifiers, UINT keyCode) {
    SettingsDialog* dialog = SettingsDialog::Current();
    return dialog && dialog->TakeCombination(modifiers, keyCode);
}

void RefreshSettingsMarks() {
    if (SettingsDialog* dialog = SettingsDialog::Current()) dialog->RefreshMarks();
}

void CloseSettingsDialog() { SettingsDialog::Close(); }

void CloseSettingsWithoutSaving(const wchar_t* reason) {
    // Tested before Close, after which Current() may already be null.
    if (!SettingsDialog::Current()) return;
    // While one of the dialog's handlers still runs, this only hides the window, so the box below
    // can show before it is destroyed.
    SettingsDialog::Close();
    ShowMessage(reason ? reason : L"", MB_OK | MB_ICONINFORMATION, L"Tolvenix",
                MainWindowAlive() ? MainWindowHandle : nullptr);
}

}  // namespace tvx
