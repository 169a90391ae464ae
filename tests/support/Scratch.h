#pragma once
// A settings store on a scratch registry key of its own, made the program's store for the test.

#include "app/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

private:
    std::wstring app_;
    std::unique_ptr<SettingsStore> store_;
};

// Resets the program-wide values of start-up to their state before load.
void ResetProgramValues();

}  // namespace tvx::test
