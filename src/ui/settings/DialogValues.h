#pragma once
// What the settings dialog shows and writes, apart from its controls: loading every value from the
// store when the dialog opens, and the apply step that writes them all and re-registers.

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "hotkeys/Registration.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>

namespace tvx {

struct SlotValues {
    bool enabled = false;
    std::wstring path;
    int modifier = 0;   // index in the program-slot modifier list
    int keyCode = 0;
    SlotOptions options;  // arguments, start-in folder, run as administrator, switch to it
};

struct FixedValues {
    bool enabled = false;
    int modifier = 3;   // index in the fixed-hotkey modifier list
    std::wstring keyText;  // the key code as the key box shows it
};

struct DialogValues {
    int showMode = 1;        // 0 maximised, 1 default, 2 minimised
    bool askBeforeLaunch = false;
    std::wstring webAddress;
    std::array<SlotValues, kSlotCount> slots;
    std::array<FixedValues, kFixedCount> fixed;
    bool fullScreenYield = false;  // the hotkeys step aside while a full-screen program is in front
};

// Whether every value is the same (what the dialog asks about before it closes with edits).
bool operator==(const DialogValues& a, const DialogValues& b);
inline bool operator!=(const DialogValues& a, const DialogValues& b) { return !(a == b); }

// Which groups of hotkeys need registering again at apply.
struct ChangeFlags {
    bool slotKeys = false;    // a slot's key box got a key-down, its modifier list a selection, or its
                              // options a new value: every edit of a row but its path
    bool slotEnable = false;  // a slot's enable box was clicked
    bool fixed = false;       // anything of a fixed hotkey was touched
};

// Reads what the dialog shows when it opens: slot enable states from SlotEnabled, everything else
// from the store. A stored modifier choice, show mode or key code that the program never writes
// (not a number, or out of range) is replaced by the default of its key; *repaired (optional)
// tells which hotkey groups had such a value, so that apply registers them again.
DialogValues LoadDialogValues(ChangeFlags* repaired = nullptr);

// Writes one value; false when the store refused it.
using ValueWriter = std::function<bool(const std::wstring& key, const std::wstring& value)>;
// Writes the options of slot n (only those that differ from their defaults are kept); false when
// the store refused a write or a removal.
using OptionsWriter = std::function<bool(int n, const SlotOptions& options)>;

// Where the apply step writes: the program's store, or stand-ins in tests.
struct ApplyWriters {
    ValueWriter value;
    OptionsWriter options;
    // Keep the whole new set from before the first write until after the last
    // (SettingsStore::SavePendingSet, RemovePendingSet), so that a start after the program ended
    // half-way finishes it. Empty in stand-ins that need no such record.
    std::function<bool(const SettingValues& values)> begin;
    std::function<bool()> end;
};

// The apply step: keeps the whole new set (writers.begin), writes all 96 values in their fixed
// order, then the options of every slot (a slot at its defaults adds no value), drops the record,
// rewrites SlotEnabled and FixedEnabled, tells the registrar that the settings were applied
// (SettingsApplied), re-registers the groups whose flags are set, then announces
// success. When a write fails the remaining values are still written and the hotkeys still
// re-registered, but instead of the success message the user is told which settings could not be
// saved, and the result is false (the dialog then stays open with the edits). When the record of
// the set cannot be made, nothing is written or registered, the user is told so and the result is
// false. Message boxes are owned by owner while it exists.
bool ApplySettings(const DialogValues& values, const ChangeFlags& changes, IHotkeyRegistrar& registrar,
                   const ApplyWriters& writers, HWND owner);

// The writers into the program's store.
ApplyWriters StoreWriters();

// Message texts of the apply step.
inline const wchar_t kApplyDoneText[] = L"设置完毕，设置内容将立刻执行";
inline const wchar_t kApplyDoneTitle[] = L"成功";
inline const wchar_t kApplyNotSavedText[] =
    L"设置未能保存，原来的设置未改动。请关闭占用注册表的程序或检查权限后再按“设置完毕”。";
inline const wchar_t kStudioTitle[] = L"【Solmira工作室】";
inline const wchar_t kReRegisterSlotsText[] = L"需要重新注册快捷键，单击确定继续";
inline const wchar_t kReRegisterFixedText[] = L"需要重新注册开关机与Internet快捷键，单击确定继续";
inline const wchar_t kReRegisterFailedText[] = L"快捷键重新注册不成功！建议重新启动计算机来更新快捷键";
inline const wchar_t kReRegisterDoneText[] = L"快捷键重新注册成功！";

}  // namespace tvx
