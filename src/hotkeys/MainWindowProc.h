#pragma once
// The main window's procedure in front of the window's own: turns hotkeys into actions and
// reacts to the tray icon. Every message is passed on to PreviousWindowProc.

#include <windows.h>

namespace tvx {

constexpr UINT kTrayCallbackMessage = WM_USER + 0x200;  // 0x0600

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// What the tray icon's mouse events do; the main window fills these in.
struct TrayIconHandlers {
    void (*showTrayMenu)() = nullptr;    // right-button press
    void (*showMainWindow)() = nullptr;  // left double click (the procedure then brings it to the front)
};
void SetTrayIconHandlers(const TrayIconHandlers& handlers);

}  // namespace tvx
