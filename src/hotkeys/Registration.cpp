#include "hotkeys/Registration.h"

#include "app/Module1.h"
#include "app/SettingsStore.h"
#include "hotkeys/HotkeyIds.h"
#include "runtime/Dialogs.h"
#include "runtime/Text.h"

namespace tvx {
namespace {

class SystemHotkeyApi final : public IHotkeyApi {
public:
    bool Register(HWND window, int id, UINT modifiers, UINT keyCode) override {
        return ::RegisterHotKey(window, id, modifiers, keyCode) != FALSE;
    }
    bool Unregister(HWND window, int id) override { return ::UnregisterHotKey(window, id) != FALSE; }
};

SystemHotkeyApi g_system;
IHotkeyApi* g_api = &g_system;

// SlotModifierFlags: the flags, or -1 after telling the user the choice is invalid.
int SlotModifierFlags(int choice) {
    int flags = SlotModifierFlagsOf(choice);
    if (flags < 0) ShowMessage(L"注册快捷键时快捷键前缀非法", MB_OK | MB_ICONINFORMATION);
    return flags;
}

// FixedModifierFlags leaves the message to RegPowIe.
int FixedModifierFlags(int choice) { return FixedModifierFlagsOf(choice); }

}  // namespace

IHotkeyApi& HotkeyApi() { return *g_api; }
void SetHotkeyApi(IHotkeyApi* api) { g_api = api ? api : &g_system; }

bool RegHk() {
    SettingsStore& store = AppSettings();
    // Two ascending passes, 0 to 9 then 10 to 19.
    for (int n = 0; n < kSlotCount; ++n) {
        if (!SlotEnabled[n]) continue;
        auto choice = ParseInt(store.GetValue(keys::SlotModifier(n), defaults::kSlotModifier));
        if (!choice) return false;
        int flags = SlotModifierFlags(*choice);
        if (flags < 0) return false;
        auto key = ParseInt(store.GetValue(keys::SlotKey(n), defaults::SlotKey(n)));
        if (!key) return false;
        HotkeyApi().Register(MainWindowHandle, SlotHotkeyId(n), static_cast<UINT>(flags), static_cast<UINT>(*key));
    }
    return true;
}

bool UnRegHk() {
    for (int n = 0; n < kSlotCount; ++n) HotkeyApi().Unregister(MainWindowHandle, SlotHotkeyId(n));
    return true;
}

bool RegPowIe() {
    SettingsStore& store = AppSettings();
    for (int f = 0; f < kFixedCount; ++f) {
        if (!FixedEnabled[f]) continue;
        auto choice = ParseInt(store.GetValue(keys::FixedModifier(f), defaults::kFixedModifier));
        if (!choice) return false;
        int flags = FixedModifierFlags(*choice);
        if (flags < 0) {
            ShowMessage(L"关机热键注册错误", MB_OK | MB_ICONINFORMATION);
            return false;
        }
        auto key = ParseInt(store.GetValue(keys::FixedKey(f), defaults::FixedKey(f)));
        if (!key) return false;
        HotkeyApi().Register(MainWindowHandle, FixedHotkeyId(f), static_cast<UINT>(flags), static_cast<UINT>(*key));
    }
    return true;
}

bool UnRegPowIe() {
    for (int f = 0; f < kFixedCount; ++f) HotkeyApi().Unregister(MainWindowHandle, FixedHotkeyId(f));
    return true;
}

}  // namespace tvx
