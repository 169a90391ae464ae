#include "runtime/Dpi.h"

#include "runtime/FontObject.h"
#include "runtime/SystemLibrary.h"

namespace tvx {
namespace {

// The Windows 10 calls, looked up in the DLLs the program imports anyway (user32, comctl32): the
// build targets Windows 7, where they are missing. Each is looked up once, at its first use. A
// window's DPI is always asked of the window: GetDpiFromDpiAwarenessContext is missing from some
// systems (Wine 8) that have the rest.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

}  // namespace

int Scale(int value, int dpi, int fromDpi) { return dpi == fromDpi ? value : ::MulDiv(value, dpi, fromDpi); }

RECT Scale(const RECT& rect, int dpi) {
    return RECT{Scale(rect.left, dpi), Scale(rect.top, dpi), Scale(rect.right, dpi), Scale(rect.bottom, dpi)};
}

int DpiForWindow(HWND window) {
    static const auto getDpi = LoadedFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (getDpi) {
        if (const UINT dpi = window ? getDpi(window) : 0) return static_cast<int>(dpi);
    }
    return DpiForNewWindow();
}

int DpiForNewWindow() {
    const int dpi = ScreenDpi();
    return dpi > 0 ? dpi : kBaseDpi;
}

int DpiOfDpiChanged(WPARAM wParam) {
    const int dpi = HIWORD(wParam);  // the y DPI; both are the same
    return dpi > 0 ? dpi : kBaseDpi;
}

int SystemMetricForDpi(int index, int dpi) {
    static const auto metric = LoadedFunction<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
    if (metric) return metric(index, static_cast<UINT>(dpi));
    const int value = ::GetSystemMetrics(index);
    const int screen = DpiForNewWindow();
    return dpi == screen ? value : ::MulDiv(value, dpi, screen);
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) {
    static const auto adjust = LoadedFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust)
        return adjust(&rect, style, menu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi)) != FALSE;
    return ::AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, exStyle) != FALSE;
}

UniqueFont FontForDpi(const wchar_t* face, int points, int dpi, int weight, BYTE charset) {
    return CreateFontFrom(LogFontOf(face, points, dpi, weight, charset));
}

UniqueIcon LoadIconAtSize(int id, int size) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // comctl32 6, which the manifest asks for, is the one loaded: version 5 has no such function.
    static const auto load = LoadedFunction<LoadIconWithScaleDownFn>(L"comctl32.dll", "LoadIconWithScaleDown");
    if (load) {
        HICON icon = nullptr;
        if (SUCCEEDED(load(instance, MAKEINTRESOURCEW(id), size, size, &icon)) && icon) return UniqueIcon(icon);
    }
    return UniqueIcon(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
}

UniqueIcon LoadSmallIconForDpi(int id, int dpi) { return LoadIconAtSize(id, SystemMetricForDpi(SM_CXSMICON, dpi)); }

UniqueIcon LoadLargeIconForDpi(int id, int dpi) { return LoadIconAtSize(id, SystemMetricForDpi(SM_CXICON, dpi)); }

WindowIcons SetWindowIconsForDpi(HWND window, int id, int dpi) {
    WindowIcons icons{LoadLargeIconForDpi(id, dpi), LoadSmallIconForDpi(id, dpi)};
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large.get()));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small.get()));
    return icons;
}

}  // namespace tvx
