#include "ui/settings/SettingsDialog.h"

namespace tvx {

// The dialog itself is still to come; until then opening it does nothing.
void OpenSettingsDialog(IHotkeyRegistrar&) {}
void CloseSettingsDialog() {}

}  // namespace tvx
