#pragma once
// The main window's commands: one id per action, shared by the action's button and its items in
// the menu bar and the tray menu, and the two menus. What each does: TrayProgram::RunCommand.

#include "app/SettingsKeys.h"
#include "runtime/Handles.h"
#include "ui/main/MainWindowLayout.h"

#include <windows.h>

namespace tvx {

enum MainWindowCommand : UINT {
    // Actions with a button: the button's control id.
    kSetAutoStartCommand = kSetAutoStartButton,        // 设置自启动
    kCancelAutoStartCommand = kCancelAutoStartButton,  // 撤消自启动
    kOpenSettingsCommand = kSettingsButton,            // 热键设置, 快捷键设置...
    kClearSettingsCommand = kClearSettingsButton,      // 清除设置
    kHideCommand = kHideButton,                        // 隐藏
    kOpenPublisherHomeCommand = kPublisherPicture,     // a click on the picture
    // Actions of the menus only.
    kHelpCommand = 1005,            // 帮助
    kAboutCommand = 1006,           // 关于...
    kExportSettingsCommand = 1007,  // 导出设置...
    kImportSettingsCommand = 1008,  // 导入设置...
    kToggleHotkeysCommand = 1101,   // 取消快捷键 / 恢复快捷键, the tray menu's first item
    kExitCommand = 1108,            // 退出程序
    // The tray menu's list of hotkeys (TrayHotkeyItems.h): a program row's launch, slot 0 to 19,
    // and a fixed hotkey's action, 0 to 2.
    kFirstLaunchSlotCommand = 1200,
    kFirstFixedActionCommand = 1230,
    kHotkeyListSeparator = 1240,  // the separators the list brings, so that they go with it
};

constexpr bool IsLaunchSlotCommand(UINT id) { return id >= kFirstLaunchSlotCommand && id < kFirstLaunchSlotCommand + 20; }
constexpr bool IsFixedActionCommand(UINT id) { return id >= kFirstFixedActionCommand && id < kFirstFixedActionCommand + kFixedActionCount; }

// The menu bar: "设置(&S)" and "帮助(&B)" with their popups.
UniqueMenu CreateMainMenu();
// The popup of the tray icon, never in a menu bar.
UniqueMenu CreateTrayMenu();

}  // namespace tvx
