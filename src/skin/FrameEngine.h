#pragma once
// FrameEngine: the non-client engine (WM_NCCALCSIZE, WM_NCPAINT, WM_NCHITTEST and their kin), which
// takes over the frame, caption and menu strip of one top-level window. It sizes and paints that
// area, answers hit tests, drags the window by its caption with a loop of its own and passes menu
// events and Alt+key accelerators on. Everything that has a look is decided by the IFramePainter;
// without one the engine paints a plain frame itself.
//
// The engine never owns its modifier: Attach stores the modifier's address in the window property
// "kvorCNCImplementation" and every handler fetches it from there; Detach removes it again.

#include "runtime/Handles.h"
#include "skin/FramePainter.h"
#include "winmsg/Lifetime.h"
#include "winmsg/MessageMap.h"
#include "winmsg/MenuKeyHooks.h"

#include <windows.h>

#include <optional>

namespace tvx {

class FrameEngine : public MessageMapClient<FrameEngine>, public IAltKeyEngine {
public:
    static constexpr const wchar_t* kImplementationProperty = L"kvorCNCImplementation";

    FrameEngine() = default;
    ~FrameEngine() override;
    FrameEngine(const FrameEngine&) = delete;
    FrameEngine& operator=(const FrameEngine&) = delete;

    // Attaches to the window of iTo. Errors of the dispatcher (ComponentError) pass to the caller;
    // the registrations made before the failing one stay until Detach.
    void Attach(IFramePainter* iTo);
    // Undoes everything Attach did; harmless when detached.
    void Detach();
    // Makes a freshly attached frame visible: refreshes the form, then lets the system recompute
    // and repaint the frame. Errors are ignored.
    void Display(HWND form);
    void Redraw(HWND hwnd);
    void SysCommand(WPARAM eCmd);
    // Starts the system's move as if the caption had been pressed.
    void TitleBarMouseDown();
    void DefaultNCPaint(HDC hdc, int lLeft, int lTop, int lRight, int lBottom);
    HDC CaptionSurface(int width, int height);
    bool GetImplementation(IFramePainter*& iTo) const;
    // For the keyboard hook: offers an Alt+key to the modifier.
    bool ForwardAltKey(int vKey) override;

    HWND Window() const { return window_; }
    HMENU hMenu() const { return menu_; }
    bool WindowActive() const override { return windowActive_; }
    bool AppActive() const { return appActive_; }
    bool MaximisedMDIChild() const { return maximisedMdiChild_; }
    int LastHitTest() const { return lastHitTest_; }
    int LeftMargin() const { return leftMargin_; }
    int TopMargin() const { return topMargin_; }
    int RightMargin() const { return rightMargin_; }
    int BottomMargin() const { return bottomMargin_; }

    static bool IsMDIChild(HWND w);

    // Every message the engine takes, with its handler (FrameEngine.cpp).
    static MessageRows<FrameEngine> MessageMap();

private:
    // params is null when the system asks for the client rectangle alone (wParam FALSE).
    LRESULT OnNcCalcSize(const WindowMessage& m, NCCALCSIZE_PARAMS* params);
    LRESULT OnNcPaint(const WindowMessage& m);
    LRESULT OnNcActivate(const WindowMessage& m, bool active);
    LRESULT OnActivateApp(bool active);
    LRESULT OnNcHitTest(const WindowMessage& m);
    LRESULT OnNcLButtonDown(const WindowMessage& m);
    LRESULT OnNcLButtonUp();
    LRESULT OnNcLButtonDblClk(const WindowMessage& m);
    // WM_SETTEXT and WM_STYLECHANGED: the default handling draws the standard caption.
    LRESULT OnCaptionChange(const WindowMessage& m);
    LRESULT OnSetCursor(const WindowMessage& m);
    // WM_INITMENU, WM_ENTERMENULOOP and (MDI child) WM_SIZE: the frame is painted again after the
    // default handling.
    LRESULT OnMenuOrSize(const WindowMessage& m);
    LRESULT OnInitMenuPopup(const WindowMessage& m, bool windowMenu);
    LRESULT OnExitMenuLoop(const WindowMessage& m);
    LRESULT OnDestroy();
    // Offers a press at the cursor to the modifier; true when it took it (one of its buttons).
    bool PressOnModifier(IFramePainter* modifier);
    // The previous procedure's handling; false when the engine let go of the window meanwhile (its
    // members may then be freed).
    bool PassOn(const WindowMessage& m, LRESULT* result = nullptr);
    int NCHitTest();
    void MoveLoop();
    void ButtonLoop();
    void RepaintFrame();
    void ReleaseCaptionSurface();

    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    bool mdi_ = false;
    bool windowActive_ = false;
    bool appActive_ = false;
    bool maximisedMdiChild_ = false;
    int leftMargin_ = 0, topMargin_ = 0, rightMargin_ = 0, bottomMargin_ = 0;
    int lastHitTest_ = 0;
    bool inSetCursor_ = false;
    int nudgeX_ = 0, nudgeY_ = 0;
    // Work surface of DefaultNCPaint (CaptionSurface), captionSize_ large.
    UniqueMemoryDC captionDC_;
    UniqueBitmap captionBitmap_;
    std::optional<SelectGuard> captionSelected_;  // the bitmap in captionDC_, undone before either goes
    SIZE captionSize_{};
    // Ends with Detach: the drag and button loops, and every pass-on, leave when it has.
    Lifetime life_;
};

}  // namespace tvx
