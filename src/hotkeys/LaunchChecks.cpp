#include "hotkeys/LaunchChecks.h"

#include "app/LaunchLimits.h"
#include "app/SettingsStore.h"
#include "runtime/Dialogs.h"
#include "runtime/Text.h"

#include <windows.h>

#include <utility>

namespace tvx {
namespace {

// The refusal box: what could not be done, the value as far as a line of the box shows it, the reason.
void TellRefused(const wchar_t* what, const std::wstring& value, const std::wstring& reason) {
    ShowMessage(std::wstring(what) + L"\r\n" + Shortened(value, 80) + L"\r\n\r\n" + reason, MB_OK | MB_ICONERROR,
                L"快捷键启动");
}

// "www." in any case, and a name after it.
bool StartsWithWww(const std::wstring& address) {
    return address.size() > 4 && ::CompareStringOrdinal(address.c_str(), 4, L"www.", 4, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool LaunchFitsLimits(const std::wstring& path, const SlotOptions& options) {
    const std::pair<const LaunchLimit&, const std::wstring&> values[] = {
        {kPathLimit, path}, {kArgumentsLimit, options.args}, {kStartInLimit, options.startIn}};
    for (const auto& [limit, value] : values) {
        if (!Fits(limit, value)) {
            TellRefused(L"无法启动：", path, TooLongReason(limit, value.size()));
            return false;
        }
    }
    return true;
}

std::optional<std::wstring> WebAddressToOpen(const std::wstring& stored) {
    const std::wstring address = TrimSpaces(stored);
    if (StartsWithWww(address)) return WebAddressToOpen(L"http://" + address);
    if (!IsWebAddress(address)) {
        TellRefused(L"无法打开网址：", address,
                    address.empty() ? L"未设置网址" : L"上网热键只打开以 http:// 或 https:// 开头的网址");
        return std::nullopt;
    }
    if (!Fits(kWebAddressLimit, address)) {
        TellRefused(L"无法打开网址：", address, TooLongReason(kWebAddressLimit, address.size()));
        return std::nullopt;
    }
    return address;
}

}  // namespace tvx
