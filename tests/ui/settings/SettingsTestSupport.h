#pragma once
// A registrar that records the group operations of the apply step and answers as told.

#include "hotkeys/Registration.h"

#include <string>
#include <vector>

namespace tvx::test {

class RecordingRegistrar final : public IHotkeyRegistrar {
public:
    bool RegHk() override { return Record(L"RegHk", regHk); }
    bool UnRegHk() override { return Record(L"UnRegHk", unRegHk); }
    bool RegPowIe() override { return Record(L"RegPowIe", regPowIe); }
    bool UnRegPowIe() override { return Record(L"UnRegPowIe", unRegPowIe); }

    std::vector<std::wstring> calls;
    bool regHk = true, unRegHk = true, regPowIe = true, unRegPowIe = true;

private:
    bool Record(const wchar_t* name, bool result) {
        calls.push_back(name);
        return result;
    }
};

}  // namespace tvx::test
