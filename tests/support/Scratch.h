#pragma once
// A settings store on a scratch registry key of its own, made the program's store for the test.

#include "app/SettingsFile.h"
#include "app/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tvx::test {

class ScratchStore {
public:
    ScratchStore();
    ~ScratchStore();
    SettingsStore& store() { return *store_; }
    // HKCU-relative path of the scratch application key.
    const std::wstring& applicationKey() const { return app_; }
    // Writes a value of any registry type straight into the section (for values the program never writes).
    void PutRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes);
    // The values of SettingNames() in the section now, each as stored.
    SettingValues Values();

private:
    std::wstring app_;
    std::unique_ptr<SettingsStore> store_;
};

// An empty folder of its own under the temporary folder, removed with the files in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& path() const { return path_; }
    // path() \ name
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// The names of the files (not folders) in folder now, sorted; none when it does not exist.
std::vector<std::wstring> FileNamesIn(const std::wstring& folder);

// Resets the program-wide values of start-up to their state before load, and releases the suspend
// hotkey where a test left it registered.
void ResetProgramValues();

}  // namespace tvx::test
