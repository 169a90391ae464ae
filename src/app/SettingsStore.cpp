#include "app/SettingsStore.h"

#include "app/SettingsKeys.h"

#include <vector>

namespace tvx {

SettingsStore::SettingsStore()
    : SettingsStore(HKEY_CURRENT_USER, std::wstring(kSettingsRoot) + L"\\" + kSettingsApplication) {}

SettingsStore::SettingsStore(HKEY root, std::wstring applicationKey)
    : root_(root), application_(std::move(applicationKey)), section_(application_ + L"\\" + kSettingsSection) {}

std::wstring SettingsStore::GetValue(const std::wstring& key, const std::wstring& def) const {
    HKEY section = nullptr;
    if (::RegOpenKeyExW(root_, section_.c_str(), 0, KEY_QUERY_VALUE, &section) != ERROR_SUCCESS) return def;
    std::wstring result = def;
    DWORD type = 0, bytes = 0;
    LSTATUS status = ::RegQueryValueExW(section, key.c_str(), nullptr, &type, nullptr, &bytes);
    // The value may change between the two calls; read until the buffer was large enough.
    for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ);
         ++attempt) {
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        status = ::RegQueryValueExW(section, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (status == ERROR_MORE_DATA) {
            bytes = size;
            status = ERROR_SUCCESS;
            continue;
        }
        if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            // The data need not end in a NUL: take what was read, up to the first NUL.
            size_t chars = size / sizeof(wchar_t);
            std::wstring text(buffer.data(), chars);
            size_t nul = text.find(L'\0');
            if (nul != std::wstring::npos) text.resize(nul);
            result = text;
        }
        break;
    }
    ::RegCloseKey(section);
    return result;
}

bool SettingsStore::SaveValue(const std::wstring& key, const std::wstring& value) {
    HKEY section = nullptr;
    if (::RegCreateKeyExW(root_, section_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          &section, nullptr) != ERROR_SUCCESS)
        return false;
    LSTATUS status = ::RegSetValueExW(section, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(section);
    return status == ERROR_SUCCESS;
}

bool SettingsStore::DeleteAll() {
    HKEY app = nullptr;
    LSTATUS status = ::RegOpenKeyExW(root_, application_.c_str(), 0, KEY_ALL_ACCESS, &app);
    if (status == ERROR_FILE_NOT_FOUND) return true;  // nothing was ever stored
    if (status != ERROR_SUCCESS) return false;
    status = ::RegDeleteTreeW(app, kSettingsSection);
    ::RegCloseKey(app);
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

}  // namespace tvx
