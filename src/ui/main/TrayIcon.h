#pragma once
// The notification-area icon of the main window and the suspend/resume toggle of its menu.

#include "hotkeys/Registration.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace tvx {

constexpr UINT kTrayIconId = 11;
inline const wchar_t kTrayTip[] = L"Dorvalin";
// The message the icon's events come to the main window with (TrayCallbackEvent reads it).
constexpr UINT kTrayCallbackMessage = WM_USER + 0x200;  // 0x0600
inline const wchar_t kSuspendCaption[] = L"取消快捷键";
inline const wchar_t kResumeCaption[] = L"恢复快捷键";

// The shell's notification-area calls, so that tests can record them or make them fail.
class INotifyIcons {
public:
    virtual ~INotifyIcons() = default;
    // Shell_NotifyIconW.
    virtual bool Notify(DWORD message, NOTIFYICONDATAW& data) = 0;
    // Shell_NotifyIconGetRect: the icon's place on the screen; false where the system cannot tell.
    virtual bool IconRect(HWND window, UINT id, RECT& rect) = 0;
};
INotifyIcons& NotifyIcons();
// Replaces the calls (tests); nullptr puts the system's back.
void SetNotifyIcons(INotifyIcons* icons);

// The size the notification area shows its icons at now: the small-icon size of the system's
// current DPI (SM_CXSMICON, as LoadIconMetric's LIM_SMALL). Tests replace the query.
int TrayIconSize();
using TrayIconSizeQuery = int (*)();
void SetTrayIconSizeQuery(TrayIconSizeQuery query);

// Shell_NotifyIconW with the record of the running system: id 11, the tray callback message and
// the tip. Each returns the call's result; an add that the shell refuses because it still has the
// icon changes it instead. An add that succeeds asks for the notification protocol
// that reports the keyboard (NIM_SETVERSION, NOTIFYICON_VERSION): Enter or Space on the selected
// icon comes as NIN_KEYSELECT, the context-menu key as WM_CONTEXTMENU.
// tip: the icon's tooltip (the system keeps 127 characters of it).
bool AddTrayIcon(HWND window, HICON icon, const std::wstring& tip = kTrayTip);
bool UpdateTrayIcon(HWND window, HICON icon, const std::wstring& tip = kTrayTip);
// The tooltip: "Dorvalin", and while another program holds some of the hotkeys' combinations a
// second line that names them, shortened with "…" to what the tooltip holds.
std::wstring TrayTipText(const std::vector<RefusedHotkey>& heldElsewhere);
bool RemoveTrayIcon(HWND window);
// "TaskbarCreated", which the shell sends every top-level window when it (re)starts: its icons are
// gone then and must be added again. 0 when the system could not register it.
UINT TaskbarCreatedMessage();

// The event a tray callback carries: lParam itself in the protocol asked for (NOTIFYICON_VERSION),
// lParam's low word where the shell sends the newer form (the icon id in the high word).
UINT TrayCallbackEvent(WPARAM wParam, LPARAM lParam);

// What the icon's events ask of the program. The mouse works as it always did: a right-button press
// opens the menu at the pointer, a double click opens the window, a single click (NIN_SELECT) does
// nothing. The keyboard: Enter or Space (NIN_KEYSELECT) opens the window, the context-menu key or
// Shift+F10 (WM_CONTEXTMENU) opens the menu at the icon; the WM_CONTEXTMENU that follows a
// right-button press opens no second menu.
enum class TrayRequest { None, OpenWindow, MenuAtPointer, MenuAtIcon };
class TrayClicks {
public:
    TrayRequest Take(UINT event);

private:
    bool menuFromPress_ = false;  // a right-button press opened the menu; its WM_CONTEXTMENU is due
};

// What the toggle changes besides the registrations.
class ITrayToggleView {
public:
    virtual ~ITrayToggleView() = default;
    virtual void SetToggleCaption(const wchar_t* caption) = 0;
    virtual void UpdateTrayIcon(bool active) = 0;
};

// What the suspend lets go of and the resume takes again: both groups, through the registrar. A
// full-screen program in front makes the program let go and take them the same way. False when a
// group operation failed (the ones after it are not tried).
bool ReleaseHotkeys(IHotkeyRegistrar& registrar);
bool RetakeHotkeys(IHotkeyRegistrar& registrar);

// Click of the toggle item: inverts HotkeysSuspended first, then unregisters (suspend) or
// registers (resume) both groups; a group operation that fails stops the toggle there, leaving
// the caption and the icon as they were. A click while a toggle still runs (under the box of a
// registration) does nothing.
void ToggleHotkeys(IHotkeyRegistrar& registrar, ITrayToggleView& view);

}  // namespace tvx
