/*
 * Keeps the settings as registry strings in a section key, and one whole pending set as a single
 * binary value in the application key above it. Reads fall back to a default when a value is
 * missing or of another type, while every write or removal first needs GateOpen() and reports
 * false when it is closed. AppSettings() gives the store in use: the program's own, unless
 * SetAppSettings has put another in its place. The slot option functions at the end map a
 * SlotOptions to five stored values and back, with an absent value standing for the default.
 */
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
    // Asks for the size only. A missing value or one of another type fails here, skips the loop
    // and gives def.
    LSTATUS status = ::RegGetValueW(root_, section_.c_str(), key.c_str(), kStrings, nullptr, nullptr, &bytes);
    // The value may change between the two calls; read until the buffer was large enough.
    for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
        // One character more than reported: "abc" with its NUL is 8 bytes and gets a buffer of 5.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = ::RegGetValueW(root_, section_.c_str(), key.c_str(), kStrings, nullptr, buffer.data(), &size);
        // The value grew since it was measured. The call has put the size now needed in size, and
        // the status is reset so that the loop goes round again; after four such tries def is
        // returned.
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

namespace {

// Creates or replaces value name under root\path, creating the keys as needed.
bool SetValueUnder(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type, const void* data, size_t bytes) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened,
                          nullptr) != ERROR_SUCCESS)
        return false;
    // Owns the key from here on, so it is closed on every return.
    UniqueKey key(opened);
    return ::RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes)) ==
           ERROR_SUCCESS;
}

// Removes value name under root\path. True when it is gone afterwards, also when there was none.
bool DeleteValueUnder(HKEY root, const std::wstring& path, const wchar_t* name) {
    HKEY opened = nullptr;
    LSTATUS status = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, &opened);
    // Without the key there can be no value in it, which counts as removed.
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) return false;
    UniqueKey key(opened);
    status = ::RegDeleteValueW(key.get(), name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool SettingsStore::SaveValue(const std::wstring& key, const std::wstring& value) {
    // The size of a REG_SZ value is in bytes and includes the NUL, hence one character more: "abc"
    // is stored as 8 bytes.
    return GateOpen() && SetValueUnder(root_, section_, key.c_str(), REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t));
}

bool SettingsStore::RemoveValue(const std::wstring& key) {
    return GateOpen() && DeleteValueUnder(root_, section_, key.c_str());
}

bool SettingsStore::DeleteAll() {
    if (!GateOpen()) return false;
    HKEY opened = nullptr;
    LSTATUS status = ::RegOpenKeyExW(root_, application_.c_str(), 0, KEY_ALL_ACCESS, &opened);
    if (status == ERROR_FILE_NOT_FOUND) return true;  // nothing was ever stored
    if (status != ERROR_SUCCESS) return false;
    UniqueKey app(opened);
    // A set still to be put in place would come back at the next start.
    status = ::RegDeleteValueW(app.get(), kPendingSettingsValue);
    // Stops before the section is touched: with the pending set still there, deleting the settings
    // would not last.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
    // Deletes the section with all below it; the application key itself stays.
    status = ::RegDeleteTreeW(app.get(), kSettingsSection);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Packs the set as name, NUL, value, NUL for each entry, so an empty value shows as two NULs in a
// row. It must match what PendingSet unpacks. An empty set is stored as a value of no bytes, which
// is still a pending set.
bool SettingsStore::SavePendingSet(const SettingValues& values) {
    std::wstring text;
    for (const NamedValue& v : values) {
        text += v.name;
        text += L'\0';
        text += v.value;
        text += L'\0';
    }
    return GateOpen() &&
           SetValueUnder(root_, application_, kPendingSettingsValue, REG_BINARY, text.data(), text.size() * sizeof(wchar_t));
}

// Accepts a value of any type, so it can be true where PendingSet returns nothing because the data
// is not a well-formed set.
bool SettingsStore::HasPendingSet() const {
    return ::RegGetValueW(root_, application_.c_str(), kPendingSettingsValue, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

std::optional<SettingValues> SettingsStore::PendingSet() const {
    DWORD bytes = 0;
    if (::RegGetValueW(root_, application_.c_str(), kPendingSettingsValue, RRF_RT_REG_BINARY, nullptr, nullptr,
                       &bytes) != ERROR_SUCCESS ||
        bytes % sizeof(wchar_t) != 0)
        return std::nullopt;
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (!text.empty() && ::RegGetValueW(root_, application_.c_str(), kPendingSettingsValue, RRF_RT_REG_BINARY, nullptr,
                                        text.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may have shrunk between the two calls, and bytes now holds what was really read.
    // Had it grown, the second call would have failed.
    text.resize(bytes / sizeof(wchar_t));
    // Names and values in turn, each ended by a NUL.
    SettingValues values;
    for (size_t at = 0; at < text.size();) {
        const size_t nameEnd = text.find(L'\0', at);
        // A missing name end carries over to valueEnd, so the one test below catches both a
        // cut-off name and a cut-off value.
        const size_t valueEnd = nameEnd == std::wstring::npos ? nameEnd : text.find(L'\0', nameEnd + 1);
        if (valueEnd == std::wstring::npos) return std::nullopt;
        values.push_back({text.substr(at, nameEnd - at), text.substr(nameEnd + 1, valueEnd - nameEnd - 1)});
        // For the entry "0" = "1" the NULs are at 1 and 3, so the next name starts at 4.
        at = valueEnd + 1;
    }
    return values;
}

bool SettingsStore::RemovePendingSet() { return GateOpen() && DeleteValueUnder(root_, application_, kPendingSettingsValue); }

namespace {
SettingsStore& ProgramStore() {
    // Created on first use, so it does not depend on the order in which globals are set up.
    static SettingsStore store;
    return store;
}
// Not owned: a store set here must outlive its use. Null brings back the program's own.
SettingsStore* g_current = nullptr;
}  // namespace

SettingsStore& AppSettings() { return g_current ? *g_current : ProgramStore(); }
void SetAppSettings(SettingsStore* store) { g_current = store; }

std::wstring SlotPath(int n) { return AppSettings().GetValue(keys::SlotPath(n), defaults::kSlotPath); }

// Only the exact text "1" turns it on, unlike an enable flag, where any non-zero number does.
bool ReadFullScreenYield(const SettingsStore& store) { return store.GetValue(keys::kFullScreenYield, L"0") == L"1"; }

SlotOptions ReadSlotOptions(const SettingsStore& store, int n) {
    SlotOptions options;
    options.args = store.GetValue(keys::SlotArgs(n), L"");
    options.startIn = store.GetValue(keys::SlotStartIn(n), L"");
    options.runAs = store.GetValue(keys::SlotRunAs(n), L"") == L"1";
    options.activate = store.GetValue(keys::SlotActivate(n), L"") == L"1";
    options.minimize = store.GetValue(keys::SlotMinimize(n), L"") == L"1";
    return options;
}

// An empty text stands for the default and tells WriteSlotOptions to remove the value, so options
// switched off leave nothing in the store.
std::array<std::pair<std::wstring, std::wstring>, 5> SlotOptionValues(int n, const SlotOptions& options) {
    return {{{keys::SlotArgs(n), options.args},
             {keys::SlotStartIn(n), options.startIn},
             {keys::SlotRunAs(n), options.runAs ? L"1" : L""},
             {keys::SlotActivate(n), options.activate ? L"1" : L""},
             {keys::SlotMinimize(n), options.minimize ? L"1" : L""}}};
}

bool WriteSlotOptions(SettingsStore& store, int n, const SlotOptions& options) {
    bool ok = true;
    // The call stands before "&& ok", so a failure does not keep the remaining options from being
    // written; the result is true only when all of them succeeded.
    for (const auto& [key, value] : SlotOptionValues(n, options))
        ok = (value.empty() ? store.RemoveValue(key) : store.SaveValue(key, value)) && ok;
    return ok;
}

}  // namespace tvx
