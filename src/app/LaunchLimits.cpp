/*
 * Matches a stored name against the web address and each slot's path, arguments and start-in
 * names; other names, such as "0" or "ShowMode", give nothing, which means no launch limit rather
 * than an error.
 */
#include "app/LaunchLimits.h"

#include "app/SettingsKeys.h"

namespace tvx {

std::optional<LaunchLimit> LaunchLimitOf(const std::wstring& storedName) {
    if (storedName == keys::kWebAddress) return kWebAddressLimit;
    for (int n = 0; n < kSlotCount; ++n) {
        if (storedName == keys::SlotPath(n)) return kPathLimit;
        if (storedName == keys::SlotArgs(n)) return kArgumentsLimit;
        if (storedName == keys::SlotStartIn(n)) return kStartInLimit;
    }
    return std::nullopt;
}

std::wstring TooLongReason(const LaunchLimit& limit, size_t length) {
    return std::wstring(limit.what) + L"过长（" + std::to_wstring(length) + L" 个字符，最多 " +
           std::to_wstring(limit.maxLength) + L" 个）";
}

}  // namespace tvx
