#include "ui/settings/SettingsDialog.h"

#include "app/Module1.h"
#include "runtime/Dialogs.h"
#include "ui/settings/FormPei.h"

namespace tvx {

void OpenSettingsDialog(IHotkeyRegistrar& registrar) { FormPei::Open(registrar, MainWindowHandle); }

void CloseSettingsDialog() { FormPei::Close(); }

void CloseSettingsWithoutSaving(const wchar_t* reason) {
    if (!FormPei::Current()) return;
    FormPei::Close();
    ShowMessage(reason ? reason : L"", MB_OK | MB_ICONINFORMATION, L"Tolvenix",
                MainWindowAlive() ? MainWindowHandle : nullptr);
}

}  // namespace tvx
