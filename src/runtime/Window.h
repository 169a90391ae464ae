#pragma once
// Small helpers for windows and child controls that every window of the program uses.

#include <windows.h>

#include <string>

namespace tvx {

// The whole text of a window (empty when it has none or cannot be read).
std::wstring TextOf(HWND hwnd);

// Everything a child control is made from. Only the class, the parent and the id are required;
// WS_CHILD and WS_VISIBLE are always added to the style.
//
//     CreateControl({.parent = page, .className = WC_EDITW, .style = ES_AUTOHSCROLL | WS_TABSTOP,
//                    .bounds = {10, 10, 110, 30}, .id = kSlotPath, .font = font});
struct ControlArgs {
    HWND parent = nullptr;
    const wchar_t* className = nullptr;
    const wchar_t* text = L"";
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT bounds{};  // in the parent's client coordinates
    int id = 0;
    HFONT font = nullptr;  // null: the system font
};

// Creates the control and gives it its font; null when the system refuses it.
HWND CreateControl(const ControlArgs& args);

// LockWindowUpdate for the life of the object: the window is not drawn until the lock goes.
// Only one window of the desktop can be locked at a time; the lock is released however the scope ends.
class WindowUpdateLock {
public:
    explicit WindowUpdateLock(HWND hwnd) { ::LockWindowUpdate(hwnd); }
    ~WindowUpdateLock() { ::LockWindowUpdate(nullptr); }
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;
};

}  // namespace tvx
