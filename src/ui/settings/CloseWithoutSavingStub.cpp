// Stands in for the settings dialog's close without saving until that lands; delete this file then.

#include "ui/settings/SettingsDialog.h"

namespace tvx {

void CloseSettingsWithoutSaving(const wchar_t* /*reason*/) { CloseSettingsDialog(); }

}  // namespace tvx
