#pragma once
// A registrar that records the group operations of the apply step and answers as told.

#include "hotkeys/Registration.h"

#include <string>
#include <vector>

namespace tvx::test {

class RecordingRegistrar final : public IHotkeyRegistrar {
public:
    bool RegisterSlotHotkeys() override { return Record(L"RegisterSlotHotkeys", regHk); }
    bool UnregisterSlotHotkeys() override { return Record(L"UnregisterSlotHotkeys", unRegHk); }
    bool RegisterFixedHotkeys() override { return Record(L"RegisterFixedHotkeys", regPowIe); }
    bool UnregisterFixedHotkeys() override { return Record(L"UnregisterFixedHotkeys", unRegPowIe); }

    std::vector<std::wstring> calls;
    bool regHk = true, unRegHk = true, regPowIe = true, unRegPowIe = true;

private:
    bool Record(const wchar_t* name, bool result) {
        calls.push_back(name);
        return result;
    }
};

}  // namespace tvx::test
