#include "ui/main/TrayIcon.h"

#include "app/ProgramState.h"
#include "runtime/ScopeExit.h"

#include <shellapi.h>

#include <cwchar>

namespace tvx {
namespace {

NOTIFYICONDATAW Record(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

NOTIFYICONDATAW FullRecord(HWND window, HICON icon) {
    NOTIFYICONDATAW data = Record(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon;
    wcsncpy(data.szTip, kTrayTip, sizeof(data.szTip) / sizeof(data.szTip[0]) - 1);
    return data;
}

}  // namespace

bool AddTrayIcon(HWND window, HICON icon) {
    NOTIFYICONDATAW data = FullRecord(window, icon);
    return ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

bool UpdateTrayIcon(HWND window, HICON icon) {
    NOTIFYICONDATAW data = FullRecord(window, icon);
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool RemoveTrayIcon(HWND window) {
    NOTIFYICONDATAW data = Record(window);
    return ::Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void ToggleHotkeys(IHotkeyRegistrar& registrar, ITrayToggleView& view) {
    // A registration can show a box, and the tray menu works under it: a second toggle then would
    // leave the flag, the caption, the icon and the registrations out of step. It is ignored.
    static bool toggling = false;
    if (toggling) return;
    toggling = true;
    const auto done = ScopeExit([] { toggling = false; });
    HotkeysSuspended = !HotkeysSuspended;
    if (HotkeysSuspended) {
        if (!registrar.UnregisterSlotHotkeys()) return;
        if (!registrar.UnregisterFixedHotkeys()) return;
        view.SetToggleCaption(kResumeCaption);
        view.UpdateTrayIcon(false);
    } else {
        bool registered = registrar.RegisterSlotHotkeys() && registrar.RegisterFixedHotkeys();
        // What could not be taken is told as at start, whether or not the toggle went through.
        ReportRefusedHotkeys();
        if (!registered) return;
        view.SetToggleCaption(kSuspendCaption);
        view.UpdateTrayIcon(true);
    }
}

}  // namespace tvx
