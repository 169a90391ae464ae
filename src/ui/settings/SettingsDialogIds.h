#pragma once
// The control ids of the settings dialog. Tests and automation find the controls by these values.
// The controls of a row are numbered by the row: slot n (0 to 19) and fixed hotkey f (0 shut down,
// 1 restart, 2 open the web address, 3 suspend and resume the others).

#include "app/SettingsKeys.h"

namespace tvx::settings_ids {

// The dialog: the tab strip, its three pages (0 general options, 1 slots 0 to 9, 2 slots 19 down
// to 10) and the apply button "设置完毕" above the strip.
constexpr int kTab = 100;
constexpr int kApply = 101;
constexpr int PageId(int page) { return 110 + page; }

// The general page: the show mode, read as one sentence "(1)由快捷键启动的程序以: [list] 方式启动",
// and the box "(2)用快捷键启动程序前始终询问；".
constexpr int kShowModeLead = 122;
constexpr int kShowMode = 120;
constexpr int kShowModeTail = 123;
constexpr int kAskBeforeLaunch = 121;

// A fixed hotkey's row on the general page, left to right: its enable box (with its caption), the
// modifier list, "+", the key box (the key code), the key's name and the conflict mark.
constexpr int FixedEnableId(int f) { return 130 + f; }
constexpr int FixedModifierId(int f) { return 140 + f; }
constexpr int kFixedPlusIds[kFixedCount] = {160, 161, 165, 168};
constexpr int FixedPlusId(int f) { return kFixedPlusIds[f]; }
constexpr int FixedKeyId(int f) { return 150 + f; }
constexpr int kFixedKeyNameIds[kFixedCount] = {162, 163, 164, 167};
constexpr int FixedKeyNameId(int f) { return kFixedKeyNameIds[f]; }
constexpr int FixedMarkId(int f) { return 180 + f; }
// Below the rows: the box "全屏程序在前台时暂不响应快捷键", then "在此输入URL:" and the web address
// that fixed hotkey 2 opens.
constexpr int kFullScreenYield = 124;
constexpr int kWebAddressLabel = 166;
constexpr int kWebAddress = 170;

// A program slot's row, left to right: its enable box, the modifier list, "+", the key box (the
// key's name), the program's icon, the program's path, "..." (browse for the program), the launch
// options button and the conflict mark.
constexpr int SlotEnableId(int n) { return 200 + n; }
constexpr int SlotModifierId(int n) { return 300 + n; }
constexpr int SlotPlusId(int n) { return 704 + n; }
constexpr int SlotKeyId(int n) { return 400 + n; }
constexpr int SlotIconId(int n) { return 1000 + n; }
constexpr int SlotPathId(int n) { return 500 + n; }
constexpr int SlotBrowseId(int n) { return 600 + n; }
constexpr int SlotOptionsId(int n) { return 900 + n; }
constexpr int SlotMarkId(int n) { return 800 + n; }

// The slot whose control of one kind (idOf: SlotKeyId, ...) has this id, or -1.
constexpr int SlotWithId(int (*idOf)(int), int id) {
    for (int n = 0; n < kSlotCount; ++n)
        if (idOf(n) == id) return n;
    return -1;
}
// The fixed hotkey whose control of one kind (idOf: FixedKeyId, ...) has this id, or -1.
constexpr int FixedWithId(int (*idOf)(int), int id) {
    for (int f = 0; f < kFixedCount; ++f)
        if (idOf(f) == id) return f;
    return -1;
}

}  // namespace tvx::settings_ids
