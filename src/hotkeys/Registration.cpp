#include "hotkeys/Registration.h"

#include "app/ProgramState.h"
#include "app/SettingsStore.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/KeyName.h"
#include "runtime/Dialogs.h"
#include "runtime/Path.h"
#include "runtime/Text.h"

#include <algorithm>

namespace tvx {
namespace {

class SystemHotkeyApi final : public IHotkeyApi {
public:
    // Holding a hotkey down should launch once: Windows then sends no WM_HOTKEY for key repeats
    // (systems that ignore the flag are covered by the dispatcher's own guard).
    bool Register(HWND window, int id, UINT modifiers, UINT keyCode) override {
        return ::RegisterHotKey(window, id, modifiers | MOD_NOREPEAT, keyCode) != FALSE;
    }
    bool Unregister(HWND window, int id) override { return ::UnregisterHotKey(window, id) != FALSE; }
};

SystemHotkeyApi g_system;
IHotkeyApi* g_api = &g_system;

// The combinations this program holds now, by id.
struct Held {
    int id;
    UINT modifiers, keyCode;
};
std::vector<Held> g_held;
std::vector<RefusedHotkey> g_refusedSlots, g_refusedFixed;

void Forget(int id) {
    g_held.erase(std::remove_if(g_held.begin(), g_held.end(), [id](const Held& h) { return h.id == id; }), g_held.end());
}

// Registers one hotkey and keeps account of what was taken and what was refused.
void Take(int id, UINT flags, UINT keyCode, RefusedHotkey what, std::vector<RefusedHotkey>& refused) {
    Forget(id);
    if (HotkeyApi().Register(MainWindowHandle, id, flags, keyCode))
        g_held.push_back({id, flags, keyCode});
    else
        refused.push_back(std::move(what));
}

void Release(int id) {
    HotkeyApi().Unregister(MainWindowHandle, id);
    Forget(id);
}

// SlotModifierFlags: the flags, or -1 after telling the user the choice is invalid.
int SlotModifierFlags(int choice) {
    int flags = SlotModifierFlagsOf(choice);
    if (flags < 0) ShowMessage(L"注册快捷键时快捷键前缀非法", MB_OK | MB_ICONINFORMATION);
    return flags;
}

// FixedModifierFlags leaves the message to RegisterFixedHotkeys.
int FixedModifierFlags(int choice) { return FixedModifierFlagsOf(choice); }

}  // namespace

IHotkeyApi& HotkeyApi() { return *g_api; }
void SetHotkeyApi(IHotkeyApi* api) { g_api = api ? api : &g_system; }

bool RegisterSlotHotkeys() {
    g_refusedSlots.clear();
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
        Take(SlotHotkeyId(n), static_cast<UINT>(flags), static_cast<UINT>(*key),
             RefusedHotkey{false, n, *choice, *key, SlotPath(n)}, g_refusedSlots);
    }
    return true;
}

bool UnregisterSlotHotkeys() {
    for (int n = 0; n < kSlotCount; ++n) Release(SlotHotkeyId(n));
    g_refusedSlots.clear();
    return true;
}

bool RegisterFixedHotkeys() {
    g_refusedFixed.clear();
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
        Take(FixedHotkeyId(f), static_cast<UINT>(flags), static_cast<UINT>(*key),
             RefusedHotkey{true, f, *choice, *key, {}}, g_refusedFixed);
    }
    return true;
}

bool UnregisterFixedHotkeys() {
    for (int f = 0; f < kFixedCount; ++f) Release(FixedHotkeyId(f));
    g_refusedFixed.clear();
    return true;
}

const std::vector<RefusedHotkey>& RefusedSlotHotkeys() { return g_refusedSlots; }
const std::vector<RefusedHotkey>& RefusedFixedHotkeys() { return g_refusedFixed; }

std::wstring RefusedHotkeyLines(const std::vector<RefusedHotkey>& refused) {
    std::wstring lines;
    for (const RefusedHotkey& r : refused) {
        if (!lines.empty()) lines += L"\r\n";
        if (r.fixed) {
            lines += kFixedHotkeyNames[r.index];
        } else {
            lines += L"程序快捷键 " + std::to_wstring(r.index + 1);
            std::wstring file = FileNameOf(r.path);
            if (!file.empty()) lines += L"（" + file + L"）";
        }
        lines += L"：" + CombinationName(r.fixed ? kFixedModifierNames[r.choice] : kSlotModifierNames[r.choice], r.keyCode);
    }
    return lines;
}

void ReportRefusedHotkeys() {
    std::wstring lines = RefusedHotkeyLines(g_refusedSlots);
    std::wstring fixed = RefusedHotkeyLines(g_refusedFixed);
    if (!lines.empty() && !fixed.empty()) lines += L"\r\n";
    lines += fixed;
    if (lines.empty()) return;
    ShowMessage(std::wstring(kRefusedHotkeysHint) + L"\r\n\r\n" + lines +
                    L"\r\n\r\n请关闭占用它们的程序，或在“快捷键设置”中换一个组合键。",
                MB_OK | MB_ICONWARNING, L"Tolvenix");
}

bool HeldByThisProgram(UINT modifiers, UINT keyCode) {
    return std::any_of(g_held.begin(), g_held.end(),
                       [&](const Held& h) { return h.modifiers == modifiers && h.keyCode == keyCode; });
}

}  // namespace tvx
