#include "app/SettingsStore.h"

#include "app/SettingsKeys.h"
#include "runtime/Handles.h"

#include <vector>

namespace tvx {

SettingsStore::SettingsStore()
    : SettingsStore(HKEY_CURRENT_USER, std::wstring(kSettingsRoot) + L"\\" + kSettingsApplication) {}

SettingsStore::SettingsStore(HKEY root, std::wstring applicationKey)
    : root_(root), application_(std::move(applicationKey)), section_(application_ + L"\\" + kSettingsSection) {}

std::wstring SettingsStore::GetValue(const std::wstring& key, const std::wstring& def) const {
    // Strings only (an expandable one as it is stored); any other type counts as missing. The
    // system adds the NUL that stored data may lack.
    constexpr DWORD kStrings = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD bytes = 0;
    LSTATUS status = ::RegGetValueW(root_, section_.c_str(), key.c_str(), kStrings, nullptr, nullptr, &bytes);
    // The value may change between the two calls; read until the buffer was large enough.
    for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = ::RegGetValueW(root_, section_.c_str(), key.c_str(), kStrings, nullptr, buffer.data(), &size);
        if (status == ERROR_MORE_DATA) {
            bytes = size;
            status = ERROR_SUCCESS;
            continue;
        }
        // Up to the first NUL, as every reader of a string value takes it.
        if (status == ERROR_SUCCESS) return buffer.data();
        break;
    }
    return def;
}

bool SettingsStore::SaveValue(const std::wstring& key, const std::wstring& value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExW(root_, section_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          &opened, nullptr) != ERROR_SUCCESS)
        return false;
    UniqueKey section(opened);
    return ::RegSetValueExW(section.get(), key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool SettingsStore::RemoveValue(const std::wstring& key) {
    HKEY opened = nullptr;
    LSTATUS status = ::RegOpenKeyExW(root_, section_.c_str(), 0, KEY_SET_VALUE, &opened);
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) return false;
    UniqueKey section(opened);
    status = ::RegDeleteValueW(section.get(), key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool SettingsStore::DeleteAll() {
    HKEY opened = nullptr;
    LSTATUS status = ::RegOpenKeyExW(root_, application_.c_str(), 0, KEY_ALL_ACCESS, &opened);
    if (status == ERROR_FILE_NOT_FOUND) return true;  // nothing was ever stored
    if (status != ERROR_SUCCESS) return false;
    UniqueKey app(opened);
    status = ::RegDeleteTreeW(app.get(), kSettingsSection);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

namespace {
SettingsStore& ProgramStore() {
    static SettingsStore store;
    return store;
}
SettingsStore* g_current = nullptr;
}  // namespace

SettingsStore& AppSettings() { return g_current ? *g_current : ProgramStore(); }
void SetAppSettings(SettingsStore* store) { g_current = store; }

std::wstring SlotPath(int n) { return AppSettings().GetValue(keys::SlotPath(n), defaults::kSlotPath); }

SlotOptions ReadSlotOptions(const SettingsStore& store, int n) {
    SlotOptions options;
    options.args = store.GetValue(keys::SlotArgs(n), L"");
    options.startIn = store.GetValue(keys::SlotStartIn(n), L"");
    options.runAs = store.GetValue(keys::SlotRunAs(n), L"") == L"1";
    options.activate = store.GetValue(keys::SlotActivate(n), L"") == L"1";
    return options;
}

bool WriteSlotOptions(SettingsStore& store, int n, const SlotOptions& options) {
    auto put = [&store](const std::wstring& key, const std::wstring& value) {
        return value.empty() ? store.RemoveValue(key) : store.SaveValue(key, value);
    };
    bool ok = put(keys::SlotArgs(n), options.args);
    ok = put(keys::SlotStartIn(n), options.startIn) && ok;
    ok = put(keys::SlotRunAs(n), options.runAs ? L"1" : L"") && ok;
    ok = put(keys::SlotActivate(n), options.activate ? L"1" : L"") && ok;
    return ok;
}

}  // namespace tvx
