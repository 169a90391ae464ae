#include "support/Scratch.h"
#include "runtime/Handles.h"

#include "app/Module1.h"

#include <algorithm>
#include <atomic>

namespace tvx::test {
namespace {
std::atomic<int> g_serial{0};
const wchar_t kScratchRoot[] = L"Software\\TolvenixTests";
}  // namespace

ScratchStore::ScratchStore() {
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
    UniqueKey owned(key);
    const LSTATUS written = ::RegSetValueExW(owned.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    // A value that was never written reads as missing, which is what several tests expect anyway.
    ASSERT_EQ(ERROR_SUCCESS, written) << "the raw value was not written";
}

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"tvx-scratch-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++g_serial);
    EXPECT_TRUE(::CreateDirectoryW(path_.c_str(), nullptr)) << "no scratch folder";
}

ScratchFolder::~ScratchFolder() {
    for (const std::wstring& name : Files()) ::DeleteFileW((*this / name).c_str());
    ::RemoveDirectoryW(path_.c_str());
}

std::vector<std::wstring> ScratchFolder::Files() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

void ResetProgramValues() {
    SlotEnabled.fill(false);
    FixedEnabled.fill(false);
    MainWindowHandle = nullptr;
    PreviousWindowProc = nullptr;
    HotkeysSuspended = false;
}

}  // namespace tvx::test
