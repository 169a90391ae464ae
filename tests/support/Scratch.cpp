/*
 * Gives a test its own registry key or temporary folder and clears it away afterwards. Both kinds
 * of name combine the process id with a number from one shared atomic counter, so objects alive
 * together, in this process or in parallel ones, do not collide. The folder walk in Entries serves
 * both the recursive removal and the file listing.
 */
#include "support/Scratch.h"
#include "runtime/Handles.h"

#include "app/ProgramState.h"
#include "hotkeys/Registration.h"

#include <algorithm>
#include <atomic>

namespace tvx::test {
namespace {
std::atomic<int> g_serial{0};
const wchar_t kScratchRoot[] = L"Software\\TolvenixTests";
}  // namespace

ScratchStore::ScratchStore() {
    // If process 1234 takes serial 1, the key is Software\TolvenixTests\p1234_1\Tolvenix; the
    // destructor removes the p1234_1 level and leaves the shared root.
    app_ = std::wstring(kScratchRoot) + L"\\p" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
           std::to_wstring(++g_serial) + L"\\Tolvenix";
    store_ = std::make_unique<SettingsStore>(HKEY_CURRENT_USER, app_);
    SetAppSettings(store_.get());
}

ScratchStore::~ScratchStore() {
    SetAppSettings(nullptr);
    std::wstring parent = app_.substr(0, app_.rfind(L'\\'));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, parent.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str());
}

void ScratchStore::PutRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, store_->SectionPath().c_str(), 0, nullptr, 0,
                                               KEY_SET_VALUE, nullptr, &key, nullptr));
    // Owned before the next assertion, which returns from the function on failure and would
    // otherwise leak the key.
    UniqueKey owned(key);
    const LSTATUS written = ::RegSetValueExW(owned.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    // A value that was never written reads as missing, which is what several tests expect anyway.
    ASSERT_EQ(ERROR_SUCCESS, written) << "the raw value was not written";
}

SettingValues ScratchStore::Values() {
    const std::wstring missing(1, L'\0');  // no stored value holds a NUL
    SettingValues values;
    // The one-NUL string is the fallback for GetValue, so a name without a stored value is skipped
    // while one stored as an empty string is still listed.
    for (const std::wstring& name : SettingNames())
        if (std::wstring value = store_->GetValue(name, missing); value != missing) values.push_back({name, value});
    return values;
}

namespace {

// The names in folder, without "." and "..", each with whether it is a folder.
std::vector<std::pair<std::wstring, bool>> Entries(const std::wstring& folder) {
    std::vector<std::pair<std::wstring, bool>> entries;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A missing folder gives an empty list, so RemoveTree and FileNamesIn need no check of their
    // own.
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") entries.emplace_back(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entries;
}

// Contents go first, because RemoveDirectoryW takes only an empty folder.
void RemoveTree(const std::wstring& folder) {
    for (const auto& [name, isFolder] : Entries(folder)) {
        const std::wstring path = folder + L"\\" + name;
        if (isFolder) RemoveTree(path);
        else ::DeleteFileW(path.c_str());
    }
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"tvx-scratch-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++g_serial);
    RemoveTree(path_);  // left by an earlier process of the same id
    // EXPECT, since a fatal assertion cannot be used in a constructor; the test goes on with the
    // failure noted.
    EXPECT_TRUE(::CreateDirectoryW(path_.c_str(), nullptr)) << "no scratch folder";
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::vector<std::wstring> FileNamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& [name, isFolder] : Entries(folder))
        if (!isFolder) names.push_back(name);
    // FindNextFileW promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

void ResetProgramValues() {
    UnregisterSuspendHotkey();  // the one hotkey the groups' release leaves registered
    SlotEnabled.fill(false);
    FixedEnabled.fill(false);
    MainWindowHandle = nullptr;
    HotkeysSuspended = false;
}

}  // namespace tvx::test
