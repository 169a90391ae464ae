#include "ui/settings/SettingsDialog.h"

#include "app/Module1.h"
#include "ui/settings/FormPei.h"

namespace tvx {

void OpenSettingsDialog(IHotkeyRegistrar& registrar) { FormPei::Open(registrar, MainWindowHandle); }

void CloseSettingsDialog() { FormPei::Close(); }

}  // namespace tvx
