#pragma once
// The DPI a window is drawn at, and what follows from it: lengths, system metrics, fonts and icons
// for that DPI. Lengths of the program are written for 96 DPI (100 percent) and go through Scale.
//
// The program is declared per-monitor aware: each window lays itself out for the DPI of the monitor
// it is on, and again when WM_DPICHANGED brings a new one. The system calls for that came with
// Windows 10; where they are missing (Windows 7 and 8) every window has the screen's DPI.

#include "runtime/Handles.h"

#include <windows.h>

namespace tvx {

constexpr int kBaseDpi = 96;

// value * dpi / fromDpi, to the nearest pixel (MulDiv: halves away from zero): a length written for
// 96 DPI, or for art drawn at another DPI (fromDpi), on a display of dpi.
int Scale(int value, int dpi, int fromDpi = kBaseDpi);
RECT Scale(const RECT& rect, int dpi);

// GetDpiForWindow where the system has it, else the screen's LOGPIXELSY; 96 when neither answers.
int DpiForWindow(HWND window);
// The DPI a window about to be created gets on the primary monitor: the screen's LOGPIXELSY.
int DpiForNewWindow();
// The new DPI that WM_DPICHANGED brings in its wParam (the system's own GetDpiForWindow can still
// answer the old one while the message is handled).
int DpiOfDpiChanged(WPARAM wParam);

// GetSystemMetricsForDpi where the system has it, else GetSystemMetrics scaled from the screen's DPI.
int SystemMetricForDpi(int index, int dpi);
// AdjustWindowRectExForDpi where the system has it, else AdjustWindowRectEx.
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi);

// A font of face at points for dpi: weight and character set as given, every other field 0.
UniqueFont FontForDpi(const wchar_t* face, int points, int dpi, int weight, BYTE charset);

// The program's icon resource id at size x size pixels: LoadIconWithScaleDown (comctl32 6) where
// the system has it, which scales a larger image down, else LoadImageW.
UniqueIcon LoadIconAtSize(int id, int size);
// The small icon (SM_CXSMICON) and the large one (SM_CXICON) at dpi.
UniqueIcon LoadSmallIconForDpi(int id, int dpi);
UniqueIcon LoadLargeIconForDpi(int id, int dpi);
// Icon resource id as window's own icons (caption, Alt+Tab) at the sizes dpi asks for. The window
// does not own them: the caller keeps the pair, and frees the pair it replaces only now.
struct WindowIcons {
    UniqueIcon large, small;
};
WindowIcons SetWindowIconsForDpi(HWND window, int id, int dpi);

}  // namespace tvx
