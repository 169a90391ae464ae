/*
 * Reads enable flags as numbers; text that ParseInt rejects counts as disabled.
 */
#include "app/SettingsKeys.h"

#include "runtime/Text.h"

namespace tvx {

bool ReadsAsEnabled(const std::wstring& value) {
    auto n = ParseInt(value);
    return n && *n != 0;
}

}  // namespace tvx
