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

// The modifier flags of a refused hotkey's choice (a refused hotkey had a valid one).
int FlagsOf(const RefusedHotkey& r) { return r.fixed ? FixedModifierFlagsOf(r.choice) : SlotModifierFlagsOf(r.choice); }

void Release(int id) {
    HotkeyApi().Unregister(MainWindowHandle, id);
    Forget(id);
}

const Held* HeldWithId(int id) {
    auto it = std::find_if(g_held.begin(), g_held.end(), [id](const Held& h) { return h.id == id; });
    return it == g_held.end() ? nullptr : &*it;
}

void ReleaseIfHeld(int id) {
    if (HeldWithId(id)) Release(id);
}

// What differs between the two groups: where their values are stored, how a modifier choice
// becomes flags, what is said of an invalid choice, and the ids.
struct HotkeyGroup {
    bool fixed;
    int count;
    const bool* enabled;
    std::wstring (*modifierName)(int);
    const wchar_t* defaultModifier;
    std::wstring (*keyName)(int);
    std::wstring (*defaultKey)(int);
    int (*flagsOf)(int choice);
    const wchar_t* invalidModifierText;
    int (*idOf)(int);
    std::vector<RefusedHotkey>* refused;
};

bool IsSuspendHotkey(const HotkeyGroup& group, int i) { return group.fixed && i == kSuspendHotkey; }

// Registers every enabled hotkey of the group from first to before end; false when it stopped on a
// stored value that is not a number (silently) or on an invalid modifier choice (after telling the
// user). What the range refused before is forgotten first.
//
// The suspend hotkey is the one that the group's release leaves registered, so it is brought in
// line with the settings here: released when it is off or has no key (code 0), kept when it holds
// its combination already (taking it again would let another program have it for a moment), and
// taken again when its combination changed.
bool RegisterGroup(const HotkeyGroup& group, int first, int end) {
    auto& refused = *group.refused;
    std::erase_if(refused, [&](const RefusedHotkey& r) { return r.index >= first && r.index < end; });
    SettingsStore& store = AppSettings();
    for (int i = first; i < end; ++i) {
        const bool suspendHotkey = IsSuspendHotkey(group, i);
        if (!group.enabled[i]) {
            if (suspendHotkey) ReleaseIfHeld(group.idOf(i));
            continue;
        }
        auto choice = ParseInt(store.GetValue(group.modifierName(i), group.defaultModifier));
        if (!choice) return false;
        const int flags = group.flagsOf(*choice);
        if (flags < 0) {
            ShowMessage(group.invalidModifierText, MB_OK | MB_ICONINFORMATION);
            return false;
        }
        auto key = ParseInt(store.GetValue(group.keyName(i), group.defaultKey(i)));
        if (!key) return false;
        if (suspendHotkey) {
            const Held* held = HeldWithId(group.idOf(i));
            if (held && *key != 0 && held->modifiers == static_cast<UINT>(flags) && held->keyCode == static_cast<UINT>(*key))
                continue;
            ReleaseIfHeld(group.idOf(i));
            if (*key == 0) continue;
        }
        Take(group.idOf(i), static_cast<UINT>(flags), static_cast<UINT>(*key),
             RefusedHotkey{group.fixed, i, *choice, *key, group.fixed ? std::wstring() : SlotPath(i)}, refused);
    }
    return true;
}

bool RegisterGroup(const HotkeyGroup& group) { return RegisterGroup(group, 0, group.count); }

// Releases every hotkey of the group but the suspend hotkey, and forgets what they refused.
void UnregisterGroup(const HotkeyGroup& group) {
    for (int i = 0; i < group.count; ++i)
        if (!IsSuspendHotkey(group, i)) Release(group.idOf(i));
    std::erase_if(*group.refused, [&](const RefusedHotkey& r) { return !IsSuspendHotkey(group, r.index); });
}

// Program slots in two ascending passes, 0 to 9 then 10 to 19 (one pass over 0 to 19).
HotkeyGroup SlotGroup() {
    return {false, kSlotCount, SlotEnabled.data(), &keys::SlotModifier, defaults::kSlotModifier, &keys::SlotKey,
            &defaults::SlotKey, &SlotModifierFlagsOf, L"注册快捷键时快捷键前缀非法", &SlotHotkeyId, &g_refusedSlots};
}

HotkeyGroup FixedGroup() {
    return {true, kFixedCount, FixedEnabled.data(), &keys::FixedModifier, defaults::kFixedModifier, &keys::FixedKey,
            &defaults::FixedKey, &FixedModifierFlagsOf, L"关机热键注册错误", &FixedHotkeyId, &g_refusedFixed};
}

}  // namespace

IHotkeyApi& HotkeyApi() { return *g_api; }
void SetHotkeyApi(IHotkeyApi* api) { g_api = api ? api : &g_system; }

bool RegisterSlotHotkeys() { return RegisterGroup(SlotGroup()); }

bool UnregisterSlotHotkeys() {
    UnregisterGroup(SlotGroup());
    return true;
}

bool RegisterFixedHotkeys() { return RegisterGroup(FixedGroup()); }

bool UnregisterFixedHotkeys() {
    UnregisterGroup(FixedGroup());
    return true;
}

bool RegisterSuspendHotkey() { return RegisterGroup(FixedGroup(), kSuspendHotkey, kSuspendHotkey + 1); }

void UnregisterSuspendHotkey() {
    ReleaseIfHeld(FixedHotkeyId(kSuspendHotkey));
    std::erase_if(g_refusedFixed, [](const RefusedHotkey& r) { return r.index == kSuspendHotkey; });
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
        lines += L"：" + CombinationOf(r);
    }
    return lines;
}

std::wstring CombinationOf(const RefusedHotkey& r) {
    return CombinationName(r.fixed ? kFixedModifierNames[r.choice] : kSlotModifierNames[r.choice], r.keyCode);
}

void ReportRefusedHotkeys() { ReportRefusedHotkeys(g_refusedSlots, g_refusedFixed); }

void ReportRefusedHotkeys(const std::vector<RefusedHotkey>& slots, const std::vector<RefusedHotkey>& fixedOnes) {
    std::wstring lines = RefusedHotkeyLines(slots);
    std::wstring fixed = RefusedHotkeyLines(fixedOnes);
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

std::vector<RefusedHotkey> HotkeysHeldElsewhere() {
    std::vector<RefusedHotkey> elsewhere;
    for (const auto* list : {&g_refusedSlots, &g_refusedFixed})
        for (const RefusedHotkey& r : *list)
            if (!HeldByThisProgram(static_cast<UINT>(FlagsOf(r)), static_cast<UINT>(r.keyCode))) elsewhere.push_back(r);
    return elsewhere;
}

bool RetryRefusedHotkeys() {
    bool taken = false;
    for (auto* list : {&g_refusedSlots, &g_refusedFixed}) {
        std::vector<RefusedHotkey> still;
        for (RefusedHotkey& r : *list) {
            const int id = r.fixed ? FixedHotkeyId(r.index) : SlotHotkeyId(r.index);
            const auto flags = static_cast<UINT>(FlagsOf(r)), keyCode = static_cast<UINT>(r.keyCode);
            Take(id, flags, keyCode, std::move(r), still);
        }
        taken = taken || still.size() < list->size();
        *list = std::move(still);
    }
    return taken;
}

}  // namespace tvx
