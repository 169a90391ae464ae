#pragma once
// IFramePainter: the interface through which the non-client engine (FrameEngine) asks the object
// that gives a window its look (CaptionPainter) for margins, hit tests and painting. All coordinates
// are window-relative (origin at the top-left corner of the window rectangle). The four margin
// calls come in the order left, top, right, bottom; each receives the system's size and may replace
// it.

#include <windows.h>

namespace tvx {

class IFramePainter {
public:
    virtual ~IFramePainter() = default;

    // The window the modifier serves; the engine attaches to it.
    virtual HWND hWnd() = 0;
    virtual void GetTopMarginHeight(int& cy) = 0;
    virtual void GetLeftMarginWidth(int& cx) = 0;
    virtual void GetRightMarginWidth(int& cx) = 0;
    virtual void GetBottomMarginHeight(int& cy) = 0;
    // Paints the whole non-client area into the window DC; the rectangle is the whole window.
    virtual void NCPaint(HDC hdc, int lLeft, int lTop, int lRight, int lBottom) = 0;
    // eHitTest arrives holding the engine's code and may be replaced.
    virtual void HitTest(int x, int y, int& eHitTest) = 0;
    // bHandled arrives false; true means the press is used up and gets no default handling.
    virtual void NCMouseDown(int x, int y, bool& bHandled, HDC hdc, int lLeft, int lTop, int lRight,
                             int lBottom) = 0;
    virtual void NCMouseUp(int x, int y, HDC hdc, int lLeft, int lTop, int lRight, int lBottom) = 0;
    // A popup other than the window menu is about to open (after the default handling).
    virtual void InitMenuPopup(WPARAM wParam, LPARAM lParam) = 0;
    virtual void ExitMenuLoop() = 0;
    // True when the Alt+key was used and must not reach the window.
    virtual bool AltKeyAccelerator(int vKey) = 0;
};

}  // namespace tvx
