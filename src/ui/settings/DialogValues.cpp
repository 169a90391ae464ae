/*
 * Turns the stored settings into one plain DialogValues and writes such a value back, without
 * touching a control. Loading checks numbers against their ranges, puts defaults in place of bad
 * ones and reports the hotkey groups concerned as ChangeFlags, the same type that later tells the
 * apply step what to register again. Applying flattens the values into one ordered list, which
 * serves both the pending record and the single writes, so the two cannot disagree on keys or
 * text. The order matters: record, writes, record dropped, the shared SlotEnabled and FixedEnabled
 * arrays updated, registrar told, hotkeys registered, result announced.
 */
#include "ui/settings/DialogValues.h"

#include "app/ProgramState.h"
#include "app/Publisher.h"
#include "app/SettingsStore.h"
#include "runtime/Dialogs.h"
#include "runtime/Text.h"

#include <algorithm>
#include <vector>

namespace tvx {
namespace {

// A stored integer in [low, high], or nothing.
std::optional<int> InRange(const std::wstring& text, int low, int high) {
    auto value = ParseInt(text);
    // Both ends count: with 1 to 254, "254" passes while "0" and "255" give nothing, just as text
    // that is no number does.
    if (value && *value >= low && *value <= high) return value;
    return std::nullopt;
}

// Virtual-key codes run from 1 to 254.
constexpr int kLowestKey = 1, kHighestKey = 254;


// Slots count from 0 in the code and from 1 for the user, so n = 0 reads 快捷键1.
std::wstring SlotLabel(int n) { return L"快捷键" + std::to_wstring(n + 1); }

struct LabelledValue {
    std::wstring key, value;
    std::wstring what;  // how a failure names it
};

// The 96 values the apply step writes, in their fixed order.
std::vector<LabelledValue> StoredValues(const DialogValues& v) {
    // Switches are stored as "1" and "0"; loading askBeforeLaunch compares with the number 1, so
    // the two must stay in step.
    auto flag = [](bool on) { return std::wstring(on ? L"1" : L"0"); };
    std::vector<LabelledValue> values = {{keys::kShowMode, std::to_wstring(v.showMode), L"程序启动方式"}};
    for (int n = 0; n < kSlotCount; ++n) {
        const SlotValues& slot = v.slots[n];
        values.push_back({keys::SlotEnable(n), flag(slot.enabled), SlotLabel(n) + L"的启用"});
        values.push_back({keys::SlotPath(n), slot.path, SlotLabel(n) + L"的程序路径"});
        values.push_back({keys::SlotModifier(n), std::to_wstring(slot.modifier), SlotLabel(n) + L"的前缀键"});
    }
    // Key codes follow in a loop of their own, after the other values of every slot. Merging the
    // two loops would change the fixed write order.
    for (int n = 0; n < kSlotCount; ++n)
        values.push_back({keys::SlotKey(n), std::to_wstring(v.slots[n].keyCode), SlotLabel(n) + L"的按键"});
    for (int f = 0; f < kFixedCount; ++f) {
        const FixedValues& fixed = v.fixed[f];
        const std::wstring name = kFixedHotkeyNames[f];
        values.push_back({keys::FixedEnable(f), flag(fixed.enabled), name + L"的启用"});
        values.push_back({keys::FixedModifier(f), std::to_wstring(fixed.modifier), name + L"的前缀键"});
        // The key goes out as the text the box holds, without a conversion to a number and back.
        values.push_back({keys::FixedKey(f), fixed.keyText, name + L"的键码"});
    }
    values.push_back({keys::kWebAddress, v.webAddress, L"网址"});
    values.push_back({keys::kAskBeforeLaunch, flag(v.askBeforeLaunch), L"启动前询问"});
    values.push_back({keys::kFullScreenYield, flag(v.fullScreenYield), L"全屏程序在前台时暂不响应快捷键"});
    return values;
}

}  // namespace

DialogValues LoadDialogValues(ChangeFlags* repaired) {
    SettingsStore& store = AppSettings();
    DialogValues v;
    ChangeFlags fixes;
    for (int n = 0; n < kSlotCount; ++n) {
        SlotValues& slot = v.slots[n];
        // The enable state comes from the running program's array, whereas the fixed hotkeys below
        // read theirs from the store.
        slot.enabled = SlotEnabled[n];
        slot.path = SlotPath(n);
        slot.options = ReadSlotOptions(store, n);
        auto choice = InRange(store.GetValue(keys::SlotModifier(n), defaults::kSlotModifier), 0, kModifierChoices - 1);
        slot.modifier = choice ? *choice : 0;
        // The row now shows a choice the store does not hold, so its group is marked even if the
        // user edits nothing.
        if (!choice) fixes.slotKeys = true;
    }
    for (int n = 0; n < kSlotCount; ++n) {
        auto code = InRange(store.GetValue(keys::SlotKey(n), defaults::SlotKey(n)), kLowestKey, kHighestKey);
        // A stored "300" is outside 1 to 254, so the slot gets its default code and the group is
        // marked for registration.
        v.slots[n].keyCode = code ? *code : defaults::SlotKeyCode(n);
        if (!code) fixes.slotKeys = true;
    }
    // An unreadable show mode needs no registration: the dispatcher reads it at each press.
    auto mode = InRange(store.GetValue(keys::kShowMode, defaults::kShowMode), 0, 2);
    v.showMode = mode ? *mode : 1;
    auto ask = ParseInt(store.GetValue(keys::kAskBeforeLaunch, defaults::kAskBeforeLaunch));
    // Any other number, or text that is no number, counts as off, and no repair is reported for
    // it.
    v.askBeforeLaunch = ask && *ask == 1;
    for (int f = 0; f < kFixedCount; ++f) {
        FixedValues& fixed = v.fixed[f];
        fixed.enabled = ReadsAsEnabled(store.GetValue(keys::FixedEnable(f), defaults::kEnable));
        auto choice = InRange(store.GetValue(keys::FixedModifier(f), defaults::kFixedModifier), 0, kModifierChoices - 1);
        fixed.modifier = choice ? *choice : 3;
        std::wstring keyText = store.GetValue(keys::FixedKey(f), defaults::FixedKey(f));
        // The suspend hotkey may have no key (code 0).
        const int lowest = f == kSuspendHotkey ? 0 : kLowestKey;
        // This tests whether a value came back, not the value itself: a suspend code of 0 is an
        // optional holding 0 and still passes. The stored text is then kept as it is.
        if (InRange(keyText, lowest, kHighestKey)) {
            fixed.keyText = keyText;
        } else {
            fixed.keyText = defaults::FixedKey(f);
            fixes.fixed = true;
        }
        if (!choice) fixes.fixed = true;
    }
    v.webAddress = store.GetValue(keys::kWebAddress, kDefaultWebAddress);
    v.fullScreenYield = ReadFullScreenYield(store);
    // Replaces the caller's flags as a whole; flags set there before the call are lost.
    if (repaired) *repaired = fixes;
    return v;
}

// The order follows the members of ApplyWriters: value, options, begin, end. Each writer asks for
// AppSettings() when it is called, so nothing is captured that could go stale.
ApplyWriters StoreWriters() {
    return {[](const std::wstring& key, const std::wstring& value) { return AppSettings().SaveValue(key, value); },
            [](int n, const SlotOptions& options) { return WriteSlotOptions(AppSettings(), n, options); },
            [](const SettingValues& values) { return AppSettings().SavePendingSet(values); },
            [] { return AppSettings().RemovePendingSet(); }};
}

// Key texts are compared as text, so "65" and "065" count as different although both name code 65.
// A new member of the value structs must be added here too, or edits to it go unnoticed.
bool operator==(const DialogValues& a, const DialogValues& b) {
    auto sameSlot = [](const SlotValues& x, const SlotValues& y) {
        return x.enabled == y.enabled && x.path == y.path && x.modifier == y.modifier && x.keyCode == y.keyCode &&
               x.options == y.options;
    };
    auto sameFixed = [](const FixedValues& x, const FixedValues& y) {
        return x.enabled == y.enabled && x.modifier == y.modifier && x.keyText == y.keyText;
    };
    return a.showMode == b.showMode && a.askBeforeLaunch == b.askBeforeLaunch && a.webAddress == b.webAddress &&
           a.fullScreenYield == b.fullScreenYield &&
           std::equal(a.slots.begin(), a.slots.end(), b.slots.begin(), sameSlot) &&
           std::equal(a.fixed.begin(), a.fixed.end(), b.fixed.begin(), sameFixed);
}

bool ApplySettings(const DialogValues& v, const ChangeFlags& changes, IHotkeyRegistrar& registrar,
                   const ApplyWriters& writers, HWND owner) {
    // The owner is checked anew for each message, because the dialog can be destroyed while an
    // earlier box is up; the box then has no owner.
    auto message = [&](const std::wstring& text, UINT style, const std::wstring& title) {
        ShowMessage(text, style, title, ::IsWindow(owner) ? owner : nullptr);
    };
    const std::vector<LabelledValue> values = StoredValues(v);
    if (writers.begin) {
        SettingValues set;
        for (const LabelledValue& value : values) set.push_back({value.key, value.value});
        // Options with an empty value are left out of the record.
        for (int n = 0; n < kSlotCount; ++n)
            for (auto& [key, value] : SlotOptionValues(n, v.slots[n].options))
                if (!value.empty()) set.push_back({key, value});
        // Nothing has been changed yet at this point, neither store, arrays nor registrations, so
        // returning here needs no undoing.
        if (!writers.begin(set)) {
            message(kApplyNotSavedText, MB_OK | MB_ICONERROR, kStudioTitle);
            return false;
        }
    }

    std::vector<std::wstring> failed;  // what the user reads about each value that was not saved
    for (const LabelledValue& value : values)
        if (!writers.value(value.key, value.value)) failed.push_back(L"“" + value.what + L"”（" + value.key + L"）");
    for (int n = 0; n < kSlotCount; ++n)
        if (!writers.options(n, v.slots[n].options)) failed.push_back(L"“" + SlotLabel(n) + L"的启动选项”");
    // Must come after the last write: dropped earlier, the record could not finish a set cut off
    // half-way.
    if (writers.end) writers.end();
    // The arrays take the new states even where a write was refused, and do so before the
    // registrar is called.
    for (int n = 0; n < kSlotCount; ++n) SlotEnabled[n] = v.slots[n].enabled;
    for (int f = 0; f < kFixedCount; ++f) FixedEnabled[f] = v.fixed[f].enabled;
    registrar.SettingsApplied();

    const UINT info = MB_OK | MB_ICONINFORMATION;
    // Success only when every enabled hotkey of the group was taken; otherwise the failure text
    // and the hotkeys another program holds.
    auto reRegister = [&](const wchar_t* announcement, bool (IHotkeyRegistrar::*unregister)(),
                          bool (IHotkeyRegistrar::*reg)(), const std::vector<RefusedHotkey>& refused) {
        message(announcement, info, kStudioTitle);
        // If unregistering fails, registering is not attempted. The return below leaves just this
        // lambda, so the other group and the final message still follow.
        if (!(registrar.*unregister)() || !(registrar.*reg)()) {
            message(kReRegisterFailedText, info, kStudioTitle);
            return;
        }
        if (!refused.empty()) {
            message(std::wstring(kReRegisterFailedText) + L"\r\n\r\n" + kRefusedHotkeysHint + L"\r\n" +
                        RefusedHotkeyLines(refused),
                    info, kStudioTitle);
            return;
        }
        message(kReRegisterDoneText, info, kStudioTitle);
    };
    // Either flag leads to one pass over the slots; with both set the hotkeys are still registered
    // once.
    if (changes.slotKeys || changes.slotEnable)
        reRegister(kReRegisterSlotsText, &IHotkeyRegistrar::UnregisterSlotHotkeys, &IHotkeyRegistrar::RegisterSlotHotkeys, RefusedSlotHotkeys());
    if (changes.fixed)
        reRegister(kReRegisterFixedText, &IHotkeyRegistrar::UnregisterFixedHotkeys, &IHotkeyRegistrar::RegisterFixedHotkeys,
                   RefusedFixedHotkeys());

    // The result depends on saving alone. A hotkey that could not be registered has had its own
    // message and does not keep the dialog open.
    if (!failed.empty()) {
        std::wstring text = L"下列设置未能保存：\r\n";
        for (const auto& item : failed) text += item + L"\r\n";
        text += L"其余设置已保存。请关闭占用注册表的程序或检查权限后再按“设置完毕”。";
        message(text, MB_OK | MB_ICONERROR, kStudioTitle);
        return false;
    }
    message(kApplyDoneText, info, kApplyDoneTitle);
    return true;
}

}  // namespace tvx
