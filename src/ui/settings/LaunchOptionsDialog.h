#pragma once
// LaunchOptionsDialog: the small modal dialog, over the settings dialog, with the launch options of one
// program slot: arguments, start-in folder (with a folder browser), run as administrator, and
// switch to the program when it already runs, and with that, minimize it when it is in front.

#include "app/SettingsStore.h"

#include <windows.h>

#include <string>

namespace tvx {

// Control ids, also used by tests to find the controls.
namespace options_ids {
constexpr int kArgs = 1001;          // arguments box
constexpr int kStartIn = 1002;       // start-in folder box
constexpr int kBrowse = 1003;        // folder browser for the start-in box
constexpr int kRunAs = 1004;         // "以管理员身份运行"
constexpr int kActivate = 1005;      // "程序已运行时切换到它"
constexpr int kMinimize = 1006;      // "程序在前台时再按一次则最小化", only with kActivate ticked
constexpr int kArgsLabel = 1011;
constexpr int kStartInLabel = 1012;
// The buttons are IDOK ("确定") and IDCANCEL ("取消").
}  // namespace options_ids

inline const wchar_t kRunAsText[] = L"以管理员身份运行";
inline const wchar_t kActivateText[] = L"程序已运行时切换到它";
inline const wchar_t kMinimizeText[] = L"程序在前台时再按一次则最小化";

// The dialog's caption for slot n: "快捷键<n + 1>的启动选项".
std::wstring SlotOptionsCaption(int n);

// A shortcut carries its own start-in folder: the field is disabled while the row's path, as typed
// (blanks around it and surrounding quotes aside), names one (IsShortcutPath).
bool TypedPathIsShortcut(const std::wstring& text);

// Shows the dialog for slot n, whose path box holds path, over owner, and waits for it. True when
// it was closed with "确定"; options then holds what the dialog shows. Cancelled, or ended by
// CancelSlotOptions, options stays as it was.
bool EditSlotOptions(HWND owner, int n, const std::wstring& path, SlotOptions& options);

// Ends the open options dialog as if cancelled (its settings dialog is going); a no-op when none is open.
void CancelSlotOptions();

// The open options dialog, or null.
HWND SlotOptionsWindow();

}  // namespace tvx
