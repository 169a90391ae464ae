/*
 * Wraps the system calls that read a window's text and that make a child control with its font.
 */
#include "runtime/Window.h"

#include <algorithm>

namespace tvx {

std::wstring TextOf(HWND hwnd) {
    const int length = ::GetWindowTextLengthW(hwnd);
    // One extra unit for the terminator GetWindowTextW writes; the resize below drops it, along
    // with any excess in the reported length.
    std::wstring text(static_cast<size_t>(std::max(0, length)) + 1, L'\0');
    const int got = ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

HWND CreateControl(const ControlArgs& args) {
    const RECT& r = args.bounds;
    HWND hwnd = ::CreateWindowExW(args.exStyle, args.className, args.text, WS_CHILD | WS_VISIBLE | args.style, r.left,
                                  r.top, r.right - r.left, r.bottom - r.top, args.parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), ::GetModuleHandleW(nullptr),
                                  nullptr);
    // The control uses the font without owning it, so the caller must keep it alive as long as the
    // control.
    if (hwnd && args.font) ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    return hwnd;
}

}  // namespace tvx
