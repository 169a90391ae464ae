#include "skin/FrameEngine.h"

#include "runtime/Dpi.h"
#include "runtime/MessageLoop.h"
#include "runtime/PointerButtons.h"
#include "winmsg/MenuKeyHooks.h"
#include "winmsg/SubclassDispatcher.h"

#include <algorithm>

namespace tvx {
namespace {

RECT WindowRectAtOrigin(HWND hwnd) {
    RECT screen{};
    GetWindowRect(hwnd, &screen);
    return RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top};
}

POINT CursorInWindow(HWND hwnd) {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT screen{};
    GetWindowRect(hwnd, &screen);
    return POINT{cursor.x - screen.left, cursor.y - screen.top};
}

bool IsMdiChild(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return false;
    wchar_t name[260] = {};
    GetClassNameW(parent, name, 260);
    return wcscmp(name, L"MDIClient") == 0;
}

}  // namespace

// Detach never throws: letting go of registrations and window properties only.
FrameEngine::~FrameEngine() { Detach(); }

// The messages taken over, in the order they are registered. CallBefore: the window's own
// procedure runs first and the engine adjusts or watches; Skip: the engine answers, calling the
// previous procedure itself where it needs the default handling as well.
MessageRows<FrameEngine> FrameEngine::MessageMap() {
    using Engine = FrameEngine;
    using Message = const WindowMessage&;
    static const MessageRow<Engine> rows[] = {
        {WM_NCCALCSIZE, OldProc::CallBefore,
         [](Engine& engine, Message msg) {
             return engine.OnNcCalcSize(msg, msg.wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(msg.lParam) : nullptr);
         }},
        {WM_NCPAINT, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnNcPaint(msg); }},
        {WM_NCACTIVATE, OldProc::CallBefore,
         [](Engine& engine, Message msg) { return engine.OnNcActivate(msg, msg.wParam != 0); }},
        {WM_NCLBUTTONDOWN, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnNcLButtonDown(msg); }},
        {WM_NCLBUTTONUP, OldProc::CallBefore, [](Engine& engine, Message) { return engine.OnNcLButtonUp(); }},
        {WM_NCLBUTTONDBLCLK, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnNcLButtonDblClk(msg); }},
        {WM_NCHITTEST, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnNcHitTest(msg); }},
        {WM_SETCURSOR, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnSetCursor(msg); }},
        {WM_INITMENU, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnMenuOrSize(msg); }},
        {WM_INITMENUPOPUP, OldProc::Skip,
         [](Engine& engine, Message msg) { return engine.OnInitMenuPopup(msg, HIWORD(msg.lParam) != 0); }},
        {WM_STYLECHANGED, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnCaptionChange(msg); }},
        {WM_SETTEXT, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnCaptionChange(msg); }},
        {WM_ENTERMENULOOP, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnMenuOrSize(msg); }},
        {WM_EXITMENULOOP, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnExitMenuLoop(msg); }},
        {WM_SIZE, OldProc::Skip, [](Engine& engine, Message msg) { return engine.OnMenuOrSize(msg); },
         [](const Engine& engine) { return engine.mdi_; }},  // an MDI child only
        {WM_DESTROY, OldProc::CallBefore, [](Engine& engine, Message) { return engine.OnDestroy(); }},
    };
    return rows;
}

void FrameEngine::Attach(IFramePainter* painter) {
    Detach();
    if (!painter) return;
    window_ = painter->Window();
    menu_ = GetMenu(window_);
    mdi_ = IsMdiChild(window_);
    AttachMessages(window_);

    SetPropW(window_, kPainterProperty, painter);
    menu_key_hooks::RegisterEngine(this);
}

void FrameEngine::Detach() {
    life_.End();
    menu_key_hooks::UnregisterEngine(this);
    if (window_) {
        DetachMessages(window_);
        mdi_ = false;
    }
    ReleaseCaptionSurface();
    if (window_) RemovePropW(window_, kPainterProperty);
    window_ = nullptr;
    menu_ = nullptr;
}

void FrameEngine::ReleaseCaptionSurface() {
    captionSelected_.reset();
    captionBitmap_.reset();
    captionDC_.reset();
}

void FrameEngine::Display(HWND form) {
    const Lifetime::Witness alive = life_.Watch();
    if (form) {
        InvalidateRect(form, nullptr, TRUE);
        UpdateWindow(form);
        if (!alive) return;
    }
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void FrameEngine::SysCommand(WPARAM command) { PostMessageW(window_, WM_SYSCOMMAND, command, 0); }

IFramePainter* FrameEngine::Painter() const {
    if (!window_) return nullptr;
    return static_cast<IFramePainter*>(GetPropW(window_, kPainterProperty));
}

bool FrameEngine::ForwardAltKey(int key) {
    IFramePainter* painter = Painter();
    return painter && painter->AltKeyAccelerator(key);
}

void FrameEngine::RepaintFrame() {
    if (window_) OnNcPaint(WindowMessage{window_, WM_NCPAINT, 0, 0});
}

FrameEngine::PassedOn FrameEngine::PassOn(const WindowMessage& msg) {
    const Lifetime::Witness alive = life_.Watch();
    const LRESULT result = msg.CallPrevious();
    return PassedOn{result, static_cast<bool>(alive)};
}

LRESULT FrameEngine::OnNcActivate(const WindowMessage& msg, bool active) {
    windowActive_ = active;
    const PassedOn passed = PassOn(msg);
    if (passed.attached) RepaintFrame();
    return passed.result;
}

LRESULT FrameEngine::OnNcHitTest(const WindowMessage& msg) {
    if (!Painter()) return msg.CallPrevious();
    const int code = HitTestAtCursor();
    lastHitTest_ = code;
    return code == HTMENU ? HTCLIENT : code;
}

LRESULT FrameEngine::OnNcLButtonDblClk(const WindowMessage& msg) {
    // The painter's buttons hit-test as the system menu, and the default handling closes the
    // window on a double-click there: on a button the second click is a press again.
    IFramePainter* painter = Painter();
    if (painter && PressOnPainter(painter)) {
        ButtonLoop();
        return 0;
    }
    return OnCaptionChange(msg);
}

LRESULT FrameEngine::OnCaptionChange(const WindowMessage& msg) {
    const PassedOn passed = PassOn(msg);
    if (passed.attached && !inSetCursor_) RepaintFrame();
    return passed.result;
}

LRESULT FrameEngine::OnMenuOrSize(const WindowMessage& msg) {
    if (PassOn(msg).attached) RepaintFrame();
    return 0;
}

LRESULT FrameEngine::OnInitMenuPopup(const WindowMessage& msg, bool windowMenu) {
    if (!PassOn(msg).attached) return 0;
    RepaintFrame();
    IFramePainter* painter = Painter();
    if (!windowMenu && painter) painter->InitMenuPopup(reinterpret_cast<HMENU>(msg.wParam));
    return 0;
}

LRESULT FrameEngine::OnExitMenuLoop(const WindowMessage& msg) {
    if (!PassOn(msg).attached) return 0;
    RepaintFrame();
    if (IFramePainter* painter = Painter()) painter->ExitMenuLoop();
    return 0;
}

LRESULT FrameEngine::OnDestroy() {
    Detach();
    return 0;
}

LRESULT FrameEngine::OnNcCalcSize(const WindowMessage& msg, NCCALCSIZE_PARAMS* params) {
    maximisedMdiChild_ = IsMdiChild(msg.hwnd) && IsZoomed(msg.hwnd);
    if (!params) return msg.CallPrevious();

    NCCALCSIZE_PARAMS proposed = *params;
    // The previous procedure has already put its own client rectangle in rgrc[0]: start again
    // from the proposed window rectangle.
    if (proposed.lppos) {
        const WINDOWPOS pos = *proposed.lppos;
        proposed.rgrc[0] = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    }
    leftMargin_ = rightMargin_ = Metric(SM_CXFRAME);
    topMargin_ = Metric(SM_CYCAPTION) + Metric(SM_CYFRAME);
    bottomMargin_ = Metric(SM_CYFRAME);
    IFramePainter* painter = Painter();
    if (!maximisedMdiChild_ && painter) {
        leftMargin_ = painter->LeftMarginWidth();
        topMargin_ = painter->TopMarginHeight();
        rightMargin_ = painter->RightMarginWidth();
        bottomMargin_ = painter->BottomMarginHeight();
    }
    RECT& client = proposed.rgrc[0];
    client.left += leftMargin_;
    client.top += topMargin_;
    client.right -= rightMargin_;
    client.bottom -= bottomMargin_;
    proposed.rgrc[1] = client;
    *params = proposed;
    return WVR_VALIDRECTS;
}

LRESULT FrameEngine::OnNcPaint(const WindowMessage& msg) {
    if (!IsWindowVisible(msg.hwnd)) return 0;
    maximisedMdiChild_ = IsMdiChild(msg.hwnd) && IsZoomed(msg.hwnd);
    if (maximisedMdiChild_) return msg.CallPrevious();
    if (!window_) return 0;
    WindowDC dc(window_);
    if (!dc) return 0;
    const RECT window = WindowRectAtOrigin(window_);
    if (IFramePainter* painter = Painter()) {
        painter->NCPaint(dc.get(), window);
    } else {
        PaintPlainFrame(dc.get(), window);
    }
    return 0;
}

LRESULT FrameEngine::OnNcLButtonDown(const WindowMessage& msg) {
    // Nudge the pointer by one pixel, alternately up-left and down-right. A real move makes the system
    // queue a mouse move at once: the button loop below draws the held button on it without waiting
    // for the user to move, and the frame's hover follows where the press happened. Alternating keeps
    // the pointer from drifting over many presses: every second one puts it back.
    if (nudgeX_ == 0) nudgeX_ = 1;
    if (nudgeY_ == 0) nudgeY_ = 1;
    nudgeX_ = -nudgeX_;
    nudgeY_ = -nudgeY_;
    mouse_event(MOUSEEVENTF_MOVE, static_cast<DWORD>(nudgeX_), static_cast<DWORD>(nudgeY_), 0, 0);

    const int code = HitTestAtCursor();
    IFramePainter* painter = Painter();
    if (painter && lastHitTest_ == HTCAPTION) {
        if (!windowActive_) {
            const Lifetime::Witness alive = life_.Watch();
            SetForegroundWindow(window_);
            if (!alive) return 0;
        }
        MoveLoop();
        return 0;
    }
    if (painter && PressOnPainter(painter)) {
        ButtonLoop();
        return 0;
    }
    // The system's own handling (the system menu, a sizing loop) can end with the window gone.
    // The hit test made here is the one passed on.
    if (PassOn(WindowMessage{msg.hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), msg.lParam}).attached) {
        RepaintFrame();
    }
    return 0;
}

bool FrameEngine::PressOnPainter(IFramePainter* painter) {
    const POINT point = CursorInWindow(window_);
    WindowDC dc(window_);
    return painter->NCMouseDown(point, dc.get());
}

// A release that no button loop took (the button went up before the loop could start): the
// painter acts only on the button it saw pressed, so no press is made up here.
LRESULT FrameEngine::OnNcLButtonUp() {
    if (IFramePainter* painter = Painter()) {
        const POINT point = CursorInWindow(window_);
        WindowDC dc(window_);
        painter->NCMouseUp(point, dc.get());
    }
    return 0;
}

LRESULT FrameEngine::OnSetCursor(const WindowMessage& msg) {
    const Lifetime::Witness alive = life_.Watch();
    const HWND window = window_;
    inSetCursor_ = true;
    // While the default cursor handling runs the window looks hidden to it, so it draws no
    // standard frame parts; a standard menu bar that came back is taken off again. The style
    // changes reach the window's procedures too; the style goes back whatever they did.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    LRESULT result = 0;
    if (alive) {
        const PassedOn passed = PassOn(msg);
        result = passed.result;
        if (passed.attached && GetMenu(window)) SetMenu(window, nullptr);
    }
    SetWindowLongPtrW(window, GWL_STYLE, style);
    if (alive) inSetCursor_ = false;
    return result;
}

int FrameEngine::HitTestAtCursor() {
    IFramePainter* painter = Painter();
    if (!painter) return HTNOWHERE;
    const bool sizable = (GetWindowLongPtrW(window_, GWL_STYLE) & WS_THICKFRAME) != 0;
    int code = HTCLIENT;
    const POINT point = CursorInWindow(window_);
    const RECT window = WindowRectAtOrigin(window_);
    const int width = window.right, height = window.bottom;
    if (PtInRect(&window, point)) {
        auto border = [&](int borderCode) {
            if (sizable) code = borderCode;
        };
        // The top border band is as high as the bottom frame.
        if (point.x <= leftMargin_) {
            if (point.y <= bottomMargin_) border(HTTOPLEFT);
            else if (point.y >= height - bottomMargin_) border(HTBOTTOMLEFT);
            else border(HTLEFT);
        } else if (point.x >= width - rightMargin_) {
            if (point.y <= bottomMargin_) border(HTTOPRIGHT);
            else if (point.y >= height - bottomMargin_) border(HTBOTTOMRIGHT);
            else border(HTRIGHT);
        } else if (point.y <= bottomMargin_) {
            border(HTTOP);
        } else if (point.y >= height - bottomMargin_) {
            border(HTBOTTOM);
        } else if (point.y > topMargin_ || point.y > bottomMargin_ + Metric(SM_CYCAPTION)) {
            // Client area, and so is the strip below the caption, so that the menu bar gets ordinary
            // mouse messages.
        } else {
            code = point.x <= Metric(SM_CYCAPTION) ? HTSYSMENU : HTCAPTION;
        }
    }
    return painter->HitTest(point, code);
}

void FrameEngine::MoveLoop() {
    const Lifetime::Witness alive = life_.Watch();
    const HWND window = window_;
    auto currentRect = [window]() {
        RECT rect{};
        GetWindowRect(window, &rect);
        if (HWND parent = GetParent(window)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // The window goes where the pointer's whole way from the press puts it, counted from where
    // both were when the drag began, not step by step from where the window reads now: under a
    // window manager (or Wine's desktop) a move can be reported back late, and steps added to a
    // stale position would carry the window past the pointer.
    const RECT start = currentRect();
    POINT origin{};
    GetCursorPos(&origin);
    POINT last = origin;
    while (PrimaryButtonHeld() && windowActive_) {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (cursor.x != last.x || cursor.y != last.y) {
            SetWindowPos(window, nullptr, start.left + cursor.x - origin.x, start.top + cursor.y - origin.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
            if (!alive) return;
            last = cursor;
        }
        DoEvents();
        if (!alive) return;
        Sleep(1);
    }
}

// A press the painter took (one of its buttons) holds the mouse until the release, wherever the
// pointer goes, as the system's caption buttons do: the painter sees the pointer's moves as hit
// tests and the release as NCMouseUp at the release point, so a button acts only when released on
// itself. Other messages are handled meanwhile; when the capture goes elsewhere the loop ends as if
// the button were released off every button.
void FrameEngine::ButtonLoop() {
    // Already up (a press sent, not made): the release, if any, comes as WM_NCLBUTTONUP.
    if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) return;
    const Lifetime::Witness alive = life_.Watch();
    const HWND window = window_;
    SetCapture(window);
    if (!alive) return;
    auto toWindow = [window](POINT screen) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return POINT{screen.x - rect.left, screen.y - rect.top};
    };
    POINT release{-1, -1};  // window-relative; off every button until a release says otherwise
    MSG msg{};
    while (GetCapture() == window) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (!alive) return;
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop
        if (got <= 0) break;
        if (msg.message == WM_LBUTTONUP) {
            release = toWindow(msg.pt);
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == window) {
            if (IFramePainter* painter = Painter()) {
                painter->HitTest(toWindow(msg.pt), HTCLIENT);  // shows the button held or not
                continue;
            }
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!alive) return;
    }
    if (GetCapture() == window) {
        ReleaseCapture();
        if (!alive) return;
    }
    IFramePainter* painter = Painter();
    if (!painter) return;
    WindowDC dc(window);
    painter->NCMouseUp(release, dc.get());
}

// Made at the first paint that needs it (a skin that paints its own caption never does) and
// grown when a caption is larger, so most paints allocate nothing.
HDC FrameEngine::CaptionSurface(int width, int height) {
    if (captionDC_ && width <= captionSize_.cx && height <= captionSize_.cy) return captionDC_.get();
    const SIZE size{std::max<LONG>(width, captionSize_.cx), std::max<LONG>(height, captionSize_.cy)};
    captionSelected_.reset();
    captionBitmap_.reset();
    captionDC_.reset();
    captionSize_ = SIZE{};
    UniqueMemoryDC display{CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)};
    if (!display) return nullptr;
    captionDC_.reset(CreateCompatibleDC(display.get()));
    captionBitmap_.reset(CreateCompatibleBitmap(display.get(), size.cx, size.cy));
    if (!captionDC_ || !captionBitmap_) {
        captionBitmap_.reset();
        captionDC_.reset();
        return nullptr;
    }
    captionSelected_.emplace(captionDC_.get(), captionBitmap_.get());
    captionSize_ = size;
    return captionDC_.get();
}

void FrameEngine::PaintPlainFrame(HDC dc, const RECT& window) {
    const int frameWidth = Metric(SM_CXFRAME);
    const int frameHeight = Metric(SM_CYFRAME);
    const int titleHeight = Metric(SM_CYCAPTION);
    HBRUSH captionBrush = GetSysColorBrush(windowActive_ ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    HBRUSH borderBrush = GetSysColorBrush(windowActive_ ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);

    const RECT edges[] = {{window.left, frameHeight, frameWidth, window.bottom - frameHeight},
                          {window.left, window.top, window.right, frameHeight},
                          {window.right - frameWidth, frameHeight, window.right, window.bottom - frameHeight},
                          {window.left, window.bottom - frameHeight, window.right, window.bottom},
                          {window.left, frameWidth + titleHeight - 1, window.right, frameWidth + titleHeight}};
    for (const RECT& edge : edges) FillRect(dc, &edge, borderBrush);

    // The caption is composed in the work surface and copied in one go.
    const RECT caption{window.left + frameWidth, window.top + frameHeight, window.right - frameWidth,
                       window.top + frameHeight + titleHeight - 1};
    const int captionWidth = caption.right - caption.left, captionHeight = caption.bottom - caption.top;
    HDC surface = captionWidth > 0 && captionHeight > 0 ? CaptionSurface(captionWidth, captionHeight) : nullptr;
    if (surface) {
        const RECT area{0, 0, captionWidth, captionHeight};
        RECT text = area;
        text.right -= 3 * captionHeight + 2;  // room for the three buttons
        DrawCaption(window_, surface, &text, DC_ICON | DC_TEXT | (windowActive_ ? DC_ACTIVE : 0));
        const RECT rest{text.right, 0, area.right, captionHeight};
        FillRect(surface, &rest, captionBrush);

        // Close, maximise or restore, minimise, from the right, 2 pixels in from the caption's edges.
        RECT button{0, area.top + 2, area.right - 2, area.bottom - 2};
        const int buttonHeight = button.bottom - button.top;
        button.left = button.right - buttonHeight - 2;
        DrawFrameControl(surface, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        const int buttonWidth = button.right - button.left;
        OffsetRect(&button, -(buttonWidth + 2), 0);
        DrawFrameControl(surface, &button, DFC_CAPTION, IsZoomed(window_) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
        OffsetRect(&button, -buttonWidth, 0);
        DrawFrameControl(surface, &button, DFC_CAPTION, DFCS_CAPTIONMIN);
        BitBlt(dc, caption.left, caption.top, captionWidth, captionHeight, surface, 0, 0, SRCCOPY);
    }
    RECT all = window;
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
}

}  // namespace tvx
