#pragma once
// IFramePainter: the interface through which the frame engine (FrameEngine) asks the object that
// gives a window its look (CaptionPainter) for margins, hit tests and painting. All coordinates are
// window-relative (origin at the top-left corner of the window rectangle). The engine asks for the
// four margins in the order left, top, right, bottom.

#include <windows.h>

namespace tvx {

class IFramePainter {
public:
    virtual ~IFramePainter() = default;

    // The window the painter serves; the engine attaches to it.
    virtual HWND Window() = 0;
    virtual int LeftMarginWidth() = 0;
    virtual int TopMarginHeight() = 0;
    virtual int RightMarginWidth() = 0;
    virtual int BottomMarginHeight() = 0;
    // Paints the whole non-client area into the window DC; window is the whole window.
    virtual void NCPaint(HDC dc, const RECT& window) = 0;
    // The hit-test code at point: engineCode is the engine's own answer, returned unless the
    // painter knows better.
    virtual int HitTest(POINT point, int engineCode) = 0;
    // A press of the left button; true when it is used up (one of the painter's buttons) and gets
    // no default handling. dc is the window DC, to show the press in.
    virtual bool NCMouseDown(POINT point, HDC dc) = 0;
    // The release that ends a press the painter took.
    virtual void NCMouseUp(POINT point, HDC dc) = 0;
    // A popup other than the window menu is about to open (after the default handling).
    virtual void InitMenuPopup(HMENU popup) = 0;
    virtual void ExitMenuLoop() = 0;
    // An Alt+key press (the virtual-key code); true when the key was used and must not reach the
    // window.
    virtual bool AltKeyAccelerator(int key) = 0;
};

}  // namespace tvx
