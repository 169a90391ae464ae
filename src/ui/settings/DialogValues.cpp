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
    if (value && *value >= low && *value <= high) return value;
    return std::nullopt;
}

// Virtual-key codes run from 1 to 254.
constexpr int kLowestKey = 1, kHighestKey = 254;


std::wstring SlotLabel(int n) { return L"快捷键" + std::to_wstring(n + 1); }

}  // namespace

DialogValues LoadDialogValues(ChangeFlags* repaired) {
    SettingsStore& store = AppSettings();
    DialogValues v;
    ChangeFlags fixes;
    for (int n = 0; n < kSlotCount; ++n) {
        SlotValues& slot = v.slots[n];
        slot.enabled = SlotEnabled[n];
        slot.path = SlotPath(n);
        slot.options = ReadSlotOptions(store, n);
        auto choice = InRange(store.GetValue(keys::SlotModifier(n), defaults::kSlotModifier), 0, kModifierChoices - 1);
        slot.modifier = choice ? *choice : 0;
        if (!choice) fixes.slotKeys = true;
    }
    for (int n = 0; n < kSlotCount; ++n) {
        auto code = InRange(store.GetValue(keys::SlotKey(n), defaults::SlotKey(n)), kLowestKey, kHighestKey);
        v.slots[n].keyCode = code ? *code : defaults::SlotKeyCode(n);
        if (!code) fixes.slotKeys = true;
    }
    // An unreadable show mode needs no registration: the dispatcher reads it at each press.
    auto mode = InRange(store.GetValue(keys::kShowMode, defaults::kShowMode), 0, 2);
    v.showMode = mode ? *mode : 1;
    auto ask = ParseInt(store.GetValue(keys::kAskBeforeLaunch, defaults::kAskBeforeLaunch));
    v.askBeforeLaunch = ask && *ask == 1;
    for (int f = 0; f < kFixedCount; ++f) {
        FixedValues& fixed = v.fixed[f];
        fixed.enabled = ReadsAsEnabled(store.GetValue(keys::FixedEnable(f), defaults::kEnable));
        auto choice = InRange(store.GetValue(keys::FixedModifier(f), defaults::kFixedModifier), 0, kModifierChoices - 1);
        fixed.modifier = choice ? *choice : 3;
        std::wstring keyText = store.GetValue(keys::FixedKey(f), defaults::FixedKey(f));
        if (InRange(keyText, kLowestKey, kHighestKey)) {
            fixed.keyText = keyText;
        } else {
            fixed.keyText = defaults::FixedKey(f);
            fixes.fixed = true;
        }
        if (!choice) fixes.fixed = true;
    }
    v.webAddress = store.GetValue(keys::kWebAddress, kDefaultWebAddress);
    if (repaired) *repaired = fixes;
    return v;
}

ValueWriter StoreWriter() {
    return [](const std::wstring& key, const std::wstring& value) { return AppSettings().SaveValue(key, value); };
}

OptionsWriter StoreOptionsWriter() {
    return [](int n, const SlotOptions& options) { return WriteSlotOptions(AppSettings(), n, options); };
}

bool operator==(const DialogValues& a, const DialogValues& b) {
    auto sameSlot = [](const SlotValues& x, const SlotValues& y) {
        return x.enabled == y.enabled && x.path == y.path && x.modifier == y.modifier && x.keyCode == y.keyCode &&
               x.options == y.options;
    };
    auto sameFixed = [](const FixedValues& x, const FixedValues& y) {
        return x.enabled == y.enabled && x.modifier == y.modifier && x.keyText == y.keyText;
    };
    return a.showMode == b.showMode && a.askBeforeLaunch == b.askBeforeLaunch && a.webAddress == b.webAddress &&
           std::equal(a.slots.begin(), a.slots.end(), b.slots.begin(), sameSlot) &&
           std::equal(a.fixed.begin(), a.fixed.end(), b.fixed.begin(), sameFixed);
}

bool ApplySettings(const DialogValues& v, const ChangeFlags& changes, IHotkeyRegistrar& registrar,
                   const ValueWriter& write, const OptionsWriter& writeOptions, HWND owner) {
    std::vector<std::wstring> failed;  // what the user reads about each value that was not saved
    auto save = [&](const std::wstring& key, const std::wstring& value, const std::wstring& what) {
        if (!write(key, value)) failed.push_back(L"“" + what + L"”（" + key + L"）");
    };
    auto flag = [](bool on) { return std::wstring(on ? L"1" : L"0"); };
    auto message = [&](const std::wstring& text, UINT style, const std::wstring& title) {
        ShowMessage(text, style, title, ::IsWindow(owner) ? owner : nullptr);
    };

    save(keys::kShowMode, std::to_wstring(v.showMode), L"程序启动方式");
    for (int n = 0; n < kSlotCount; ++n) {
        const SlotValues& slot = v.slots[n];
        save(keys::SlotEnable(n), flag(slot.enabled), SlotLabel(n) + L"的启用");
        save(keys::SlotPath(n), slot.path, SlotLabel(n) + L"的程序路径");
        save(keys::SlotModifier(n), std::to_wstring(slot.modifier), SlotLabel(n) + L"的前缀键");
        SlotEnabled[n] = slot.enabled;
    }
    for (int n = 0; n < kSlotCount; ++n)
        save(keys::SlotKey(n), std::to_wstring(v.slots[n].keyCode), SlotLabel(n) + L"的按键");
    for (int f = 0; f < kFixedCount; ++f) {
        const FixedValues& fixed = v.fixed[f];
        save(keys::FixedEnable(f), flag(fixed.enabled), std::wstring(kFixedHotkeyNames[f]) + L"的启用");
        save(keys::FixedModifier(f), std::to_wstring(fixed.modifier), std::wstring(kFixedHotkeyNames[f]) + L"的前缀键");
        save(keys::FixedKey(f), fixed.keyText, std::wstring(kFixedHotkeyNames[f]) + L"的键码");
        FixedEnabled[f] = fixed.enabled;
    }
    save(keys::kWebAddress, v.webAddress, L"网址");
    save(keys::kAskBeforeLaunch, flag(v.askBeforeLaunch), L"启动前询问");
    for (int n = 0; n < kSlotCount; ++n)
        if (!writeOptions(n, v.slots[n].options)) failed.push_back(L"“" + SlotLabel(n) + L"的启动选项”");

    const UINT info = MB_OK | MB_ICONINFORMATION;
    // Success only when every enabled hotkey of the group was taken; otherwise the failure text
    // and the hotkeys another program holds.
    auto reRegister = [&](const wchar_t* announcement, bool (IHotkeyRegistrar::*unregister)(),
                          bool (IHotkeyRegistrar::*reg)(), const std::vector<RefusedHotkey>& refused) {
        message(announcement, info, kStudioTitle);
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
    if (changes.slotKeys || changes.slotEnable)
        reRegister(kReRegisterSlotsText, &IHotkeyRegistrar::UnregisterSlotHotkeys, &IHotkeyRegistrar::RegisterSlotHotkeys, RefusedSlotHotkeys());
    if (changes.fixed)
        reRegister(kReRegisterFixedText, &IHotkeyRegistrar::UnregisterFixedHotkeys, &IHotkeyRegistrar::RegisterFixedHotkeys,
                   RefusedFixedHotkeys());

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
