#pragma once
// FrameEngine: the frame engine (WM_NCCALCSIZE, WM_NCPAINT, WM_NCHITTEST and their kin), which takes
// over the frame, caption and menu strip of one top-level window. It sizes and paints that area,
// answers hit tests, drags the window by its caption with a loop of its own and passes menu events
// and Alt+key accelerators on. Everything that has a look is decided by the IFramePainter; without
// one the engine paints a plain frame itself.
//
// The engine never owns its painter: Attach stores the painter's address in the window property
// kPainterProperty and every handler fetches it from there; Detach removes it again.

#include "runtime/Dpi.h"
#include "runtime/Handles.h"
#include "skin/FramePainter.h"
#include "winmsg/Lifetime.h"
#include "winmsg/MenuKeyHooks.h"
#include "winmsg/MessageMap.h"

#include <windows.h>

#include <optional>

namespace tvx {

class FrameEngine : public MessageMapClient<FrameEngine>, public IAltKeyEngine {
public:
    static constexpr const wchar_t* kPainterProperty = L"kvorCNCImplementation";

    FrameEngine() = default;
    ~FrameEngine() override;
    FrameEngine(const FrameEngine&) = delete;
    FrameEngine& operator=(const FrameEngine&) = delete;

    // Attaches to the painter's window. Errors of the dispatcher (ComponentError) pass to the
    // caller; the registrations made before the failing one stay until Detach.
    void Attach(IFramePainter* painter);
    // Undoes everything Attach did; harmless when detached.
    void Detach();
    // Makes a freshly attached frame visible: refreshes the form, then lets the system recompute
    // and repaint the frame. Errors are ignored.
    void Display(HWND form);
    // Posts WM_SYSCOMMAND with the command (SC_CLOSE, SC_MAXIMIZE, ...) to the window.
    void SysCommand(WPARAM command);
    // For the keyboard hook: offers an Alt+key to the painter.
    bool ForwardAltKey(int key) override;

    HWND Window() const { return window_; }
    // The window's menu as the engine found it at Attach (the skin takes it off the window).
    HMENU hMenu() const { return menu_; }
    bool WindowActive() const override { return windowActive_; }
    bool MaximisedMDIChild() const { return maximisedMdiChild_; }
    int LastHitTest() const { return lastHitTest_; }

    // Every message the engine takes, with its handler (FrameEngine.cpp).
    static MessageRows<FrameEngine> MessageMap();

private:
    // What the previous procedure answered, and whether the engine is still attached after it
    // (when not, its members may be freed).
    struct PassedOn {
        LRESULT result;
        bool attached;
    };

    // params is null when the system asks for the client rectangle alone (wParam FALSE).
    LRESULT OnNcCalcSize(const WindowMessage& msg, NCCALCSIZE_PARAMS* params);
    LRESULT OnNcPaint(const WindowMessage& msg);
    LRESULT OnNcActivate(const WindowMessage& msg, bool active);
    LRESULT OnNcHitTest(const WindowMessage& msg);
    LRESULT OnNcLButtonDown(const WindowMessage& msg);
    LRESULT OnNcLButtonUp();
    LRESULT OnNcLButtonDblClk(const WindowMessage& msg);
    // WM_SETTEXT and WM_STYLECHANGED: the default handling draws the standard caption.
    LRESULT OnCaptionChange(const WindowMessage& msg);
    LRESULT OnSetCursor(const WindowMessage& msg);
    // WM_INITMENU, WM_ENTERMENULOOP and (MDI child) WM_SIZE: the frame is painted again after the
    // default handling.
    LRESULT OnMenuOrSize(const WindowMessage& msg);
    LRESULT OnInitMenuPopup(const WindowMessage& msg, bool windowMenu);
    LRESULT OnExitMenuLoop(const WindowMessage& msg);
    LRESULT OnDestroy();

    // The painter stored on the window; null when detached.
    IFramePainter* Painter() const;
    // Offers a press at the cursor to the painter; true when it took it (one of its buttons).
    bool PressOnPainter(IFramePainter* painter);
    // The previous procedure's handling of the message.
    PassedOn PassOn(const WindowMessage& msg);
    // The hit-test code at the cursor: the engine's own, then the painter's.
    int HitTestAtCursor();
    void MoveLoop();
    void ButtonLoop();
    void RepaintFrame();
    // The frame without a painter: the system's colours and caption parts.
    void PaintPlainFrame(HDC dc, const RECT& window);
    // A system metric at the window's DPI.
    int Metric(int index) const { return SystemMetricForDpi(index, DpiForWindow(window_)); }
    // The work surface of PaintPlainFrame, at least width x height.
    HDC CaptionSurface(int width, int height);
    void ReleaseCaptionSurface();

    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    bool mdi_ = false;
    bool windowActive_ = false;
    bool maximisedMdiChild_ = false;
    int leftMargin_ = 0, topMargin_ = 0, rightMargin_ = 0, bottomMargin_ = 0;
    int lastHitTest_ = 0;
    bool inSetCursor_ = false;
    int nudgeX_ = 0, nudgeY_ = 0;
    // Work surface of PaintPlainFrame (CaptionSurface), captionSize_ large.
    UniqueMemoryDC captionDC_;
    UniqueBitmap captionBitmap_;
    std::optional<SelectGuard> captionSelected_;  // the bitmap in captionDC_, undone before either goes
    SIZE captionSize_{};
    // Ends with Detach: the drag and button loops, and every pass-on, leave when it has.
    Lifetime life_;
};

}  // namespace tvx
