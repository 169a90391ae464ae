#pragma once
// The notification-area icon of the main window and the suspend/resume toggle of its menu.

#include "hotkeys/Registration.h"

#include <windows.h>

namespace tvx {

constexpr UINT kTrayIconId = 11;
inline const wchar_t kTrayTip[] = L"Dorvalin";
// The message the icon's mouse events come to the main window with: lParam is the mouse message.
constexpr UINT kTrayCallbackMessage = WM_USER + 0x200;  // 0x0600
inline const wchar_t kSuspendCaption[] = L"取消快捷键";
inline const wchar_t kResumeCaption[] = L"恢复快捷键";

// Shell_NotifyIconW with the record of the running system: id 11, the tray callback message and
// the tip. Each returns the call's result.
bool AddTrayIcon(HWND window, HICON icon);
bool UpdateTrayIcon(HWND window, HICON icon);
bool RemoveTrayIcon(HWND window);
// "TaskbarCreated", which the shell sends every top-level window when it (re)starts: its icons are
// gone then and must be added again. 0 when the system could not register it.
UINT TaskbarCreatedMessage();

// What the toggle changes besides the registrations.
class ITrayToggleView {
public:
    virtual ~ITrayToggleView() = default;
    virtual void SetToggleCaption(const wchar_t* caption) = 0;
    virtual void UpdateTrayIcon(bool active) = 0;
};

// Click of the toggle item: inverts HotkeysSuspended first, then unregisters (suspend) or
// registers (resume) both groups; a group operation that fails stops the toggle there, leaving
// the caption and the icon as they were. A click while a toggle still runs (under the box of a
// registration) does nothing.
void ToggleHotkeys(IHotkeyRegistrar& registrar, ITrayToggleView& view);

}  // namespace tvx
