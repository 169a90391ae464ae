#include "skin/FrameEngine.h"

#include "runtime/MessageLoop.h"
#include "winmsg/SubclassDispatcher.h"
#include "winmsg/MenuKeyHooks.h"

namespace tvx {
namespace {

RECT WindowRectAtOrigin(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

POINT CursorInWindow(HWND hwnd) {
    POINT pt{};
    GetCursorPos(&pt);
    RECT r{};
    GetWindowRect(hwnd, &r);
    return POINT{pt.x - r.left, pt.y - r.top};
}

}  // namespace

// Detach never throws: letting go of registrations and window properties only.
FrameEngine::~FrameEngine() { Detach(); }

// The messages taken over, in the order they are registered. "Before": the window's own procedure
// runs first and the engine adjusts or watches; "own": the engine answers, calling the previous
// procedure itself where it needs the default handling as well.
MessageRows<FrameEngine> FrameEngine::MessageMap() {
    using C = FrameEngine;
    using M = const WindowMessage&;
    static const MessageRow<C> rows[] = {
        {WM_NCCALCSIZE, MsgResponseCallOldBefore,
         [](C& c, M m) {
             return c.OnNcCalcSize(m, m.wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(m.lParam) : nullptr);
         }},
        {WM_NCPAINT, MsgResponseOwn, [](C& c, M m) { return c.OnNcPaint(m); }},
        {WM_NCACTIVATE, MsgResponseCallOldBefore, [](C& c, M m) { return c.OnNcActivate(m, m.wParam != 0); }},
        {WM_NCLBUTTONDOWN, MsgResponseOwn, [](C& c, M m) { return c.OnNcLButtonDown(m); }},
        {WM_NCLBUTTONUP, MsgResponseCallOldBefore, [](C& c, M) { return c.OnNcLButtonUp(); }},
        {WM_NCLBUTTONDBLCLK, MsgResponseOwn, [](C& c, M m) { return c.OnNcLButtonDblClk(m); }},
        {WM_NCHITTEST, MsgResponseOwn, [](C& c, M m) { return c.OnNcHitTest(m); }},
        {WM_SETCURSOR, MsgResponseOwn, [](C& c, M m) { return c.OnSetCursor(m); }},
        {WM_INITMENU, MsgResponseOwn, [](C& c, M m) { return c.OnMenuOrSize(m); }},
        {WM_INITMENUPOPUP, MsgResponseOwn, [](C& c, M m) { return c.OnInitMenuPopup(m, HIWORD(m.lParam) != 0); }},
        {WM_STYLECHANGED, MsgResponseOwn, [](C& c, M m) { return c.OnCaptionChange(m); }},
        {WM_SETTEXT, MsgResponseOwn, [](C& c, M m) { return c.OnCaptionChange(m); }},
        {WM_ACTIVATEAPP, MsgResponseCallOldBefore, [](C& c, M m) { return c.OnActivateApp(m.wParam != 0); }},
        {WM_ENTERMENULOOP, MsgResponseOwn, [](C& c, M m) { return c.OnMenuOrSize(m); }},
        {WM_EXITMENULOOP, MsgResponseOwn, [](C& c, M m) { return c.OnExitMenuLoop(m); }},
        {WM_SIZE, MsgResponseOwn, [](C& c, M m) { return c.OnMenuOrSize(m); },
         [](const C& c) { return c.mdi_; }},  // an MDI child only
        {WM_DESTROY, MsgResponseCallOldBefore, [](C& c, M) { return c.OnDestroy(); }},
    };
    return rows;
}

void FrameEngine::Attach(IFramePainter* iTo) {
    Detach();
    if (!iTo) return;
    window_ = iTo->hWnd();
    menu_ = GetMenu(window_);
    mdi_ = IsMDIChild(window_);
    AttachMessages(window_);

    SetPropW(window_, kImplementationProperty, reinterpret_cast<HANDLE>(iTo));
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
    if (window_) RemovePropW(window_, kImplementationProperty);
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

void FrameEngine::Redraw(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void FrameEngine::SysCommand(WPARAM eCmd) { PostMessageW(window_, WM_SYSCOMMAND, eCmd, 0); }

void FrameEngine::TitleBarMouseDown() {
    POINT pt{};
    GetCursorPos(&pt);
    const LPARAM lParam = MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y));
    const Lifetime::Witness alive = life_.Watch();
    ReleaseCapture();
    if (alive) SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
}

bool FrameEngine::GetImplementation(IFramePainter*& iTo) const {
    if (!window_) return false;
    auto* found = reinterpret_cast<IFramePainter*>(GetPropW(window_, kImplementationProperty));
    if (!found) return false;
    iTo = found;
    return true;
}

bool FrameEngine::ForwardAltKey(int vKey) {
    IFramePainter* m = nullptr;
    return GetImplementation(m) && m->AltKeyAccelerator(vKey);
}

bool FrameEngine::IsMDIChild(HWND w) {
    HWND parent = GetParent(w);
    if (!parent) return false;
    wchar_t name[260] = {};
    GetClassNameW(parent, name, 260);
    return wcscmp(name, L"MDIClient") == 0;
}

void FrameEngine::RepaintFrame() {
    if (window_) OnNcPaint(WindowMessage{window_, WM_NCPAINT, 0, 0});
}

bool FrameEngine::PassOn(const WindowMessage& m, LRESULT* result) {
    const Lifetime::Witness alive = life_.Watch();
    const LRESULT r = m.CallPrevious();
    if (result) *result = r;
    return static_cast<bool>(alive);
}

LRESULT FrameEngine::OnNcActivate(const WindowMessage& m, bool active) {
    windowActive_ = active;
    LRESULT result = 0;
    if (PassOn(m, &result)) RepaintFrame();
    return result;
}

LRESULT FrameEngine::OnActivateApp(bool active) {
    appActive_ = active;
    return 0;
}

LRESULT FrameEngine::OnNcHitTest(const WindowMessage& m) {
    IFramePainter* modifier = nullptr;
    if (!GetImplementation(modifier)) return m.CallPrevious();
    const int code = NCHitTest();
    lastHitTest_ = code;
    return code == HTMENU ? HTCLIENT : code;
}

LRESULT FrameEngine::OnNcLButtonDblClk(const WindowMessage& m) {
    // The modifier's buttons hit-test as the system menu, and the default handling closes the
    // window on a double-click there: on a button the second click is a press again.
    IFramePainter* modifier = nullptr;
    if (GetImplementation(modifier) && PressOnModifier(modifier)) {
        ButtonLoop();
        return 0;
    }
    return OnCaptionChange(m);
}

LRESULT FrameEngine::OnCaptionChange(const WindowMessage& m) {
    LRESULT result = 0;
    if (PassOn(m, &result) && !inSetCursor_) RepaintFrame();
    return result;
}

LRESULT FrameEngine::OnMenuOrSize(const WindowMessage& m) {
    if (PassOn(m)) RepaintFrame();
    return 0;
}

LRESULT FrameEngine::OnInitMenuPopup(const WindowMessage& m, bool windowMenu) {
    if (!PassOn(m)) return 0;
    RepaintFrame();
    IFramePainter* modifier = nullptr;
    if (!windowMenu && GetImplementation(modifier)) modifier->InitMenuPopup(m.wParam, m.lParam);
    return 0;
}

LRESULT FrameEngine::OnExitMenuLoop(const WindowMessage& m) {
    if (!PassOn(m)) return 0;
    RepaintFrame();
    IFramePainter* modifier = nullptr;
    if (GetImplementation(modifier)) modifier->ExitMenuLoop();
    return 0;
}

LRESULT FrameEngine::OnDestroy() {
    Detach();
    return 0;
}

LRESULT FrameEngine::OnNcCalcSize(const WindowMessage& m, NCCALCSIZE_PARAMS* params) {
    maximisedMdiChild_ = IsMDIChild(m.hwnd) && IsZoomed(m.hwnd);
    if (!params) return m.CallPrevious();

    NCCALCSIZE_PARAMS p = *params;
    // The previous procedure has already put its own client rectangle in rgrc[0]: start again
    // from the proposed window rectangle.
    if (p.lppos) {
        const WINDOWPOS pos = *p.lppos;
        p.rgrc[0] = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    }
    leftMargin_ = rightMargin_ = GetSystemMetrics(SM_CXFRAME);
    topMargin_ = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    bottomMargin_ = GetSystemMetrics(SM_CYFRAME);
    IFramePainter* modifier = nullptr;
    if (!maximisedMdiChild_ && GetImplementation(modifier)) {
        modifier->GetLeftMarginWidth(leftMargin_);
        modifier->GetTopMarginHeight(topMargin_);
        modifier->GetRightMarginWidth(rightMargin_);
        modifier->GetBottomMarginHeight(bottomMargin_);
    }
    p.rgrc[0].left += leftMargin_;
    p.rgrc[0].top += topMargin_;
    p.rgrc[0].right -= rightMargin_;
    p.rgrc[0].bottom -= bottomMargin_;
    p.rgrc[1] = p.rgrc[0];
    *params = p;
    return WVR_VALIDRECTS;
}

LRESULT FrameEngine::OnNcPaint(const WindowMessage& m) {
    if (!IsWindowVisible(m.hwnd)) return 0;
    maximisedMdiChild_ = IsMDIChild(m.hwnd) && IsZoomed(m.hwnd);
    if (maximisedMdiChild_) return m.CallPrevious();
    if (!window_) return 0;
    WindowDC dc(window_);
    if (!dc) return 0;
    const RECT r = WindowRectAtOrigin(window_);
    IFramePainter* modifier = nullptr;
    if (GetImplementation(modifier)) {
        modifier->NCPaint(dc.get(), 0, 0, r.right, r.bottom);
    } else {
        DefaultNCPaint(dc.get(), 0, 0, r.right, r.bottom);
    }
    return 0;
}

LRESULT FrameEngine::OnNcLButtonDown(const WindowMessage& m) {
    // Nudge the pointer by one pixel, alternately up-left and down-right.
    if (nudgeX_ == 0) nudgeX_ = 1;
    if (nudgeY_ == 0) nudgeY_ = 1;
    nudgeX_ = -nudgeX_;
    nudgeY_ = -nudgeY_;
    mouse_event(MOUSEEVENTF_MOVE, static_cast<DWORD>(nudgeX_), static_cast<DWORD>(nudgeY_), 0, 0);

    const int code = NCHitTest();
    IFramePainter* modifier = nullptr;
    const bool found = GetImplementation(modifier);
    if (found && lastHitTest_ == HTCAPTION) {
        if (!windowActive_) {
            const Lifetime::Witness alive = life_.Watch();
            SetForegroundWindow(window_);
            if (!alive) return 0;
        }
        MoveLoop();
        return 0;
    }
    if (found && PressOnModifier(modifier)) {
        ButtonLoop();
        return 0;
    }
    // The system's own handling (the system menu, a sizing loop) can end with the window gone.
    // The hit test made here is the one passed on.
    if (PassOn(WindowMessage{m.hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), m.lParam})) RepaintFrame();
    return 0;
}

bool FrameEngine::PressOnModifier(IFramePainter* modifier) {
    const POINT pt = CursorInWindow(window_);
    const RECT r = WindowRectAtOrigin(window_);
    bool handled = false;
    WindowDC dc(window_);
    modifier->NCMouseDown(pt.x, pt.y, handled, dc.get(), 0, 0, r.right, r.bottom);
    return handled;
}

// A release that no button loop took (the button went up before the loop could start): the
// modifier acts only on the button it saw pressed, so no press is made up here.
LRESULT FrameEngine::OnNcLButtonUp() {
    IFramePainter* modifier = nullptr;
    if (GetImplementation(modifier)) {
        const POINT pt = CursorInWindow(window_);
        const RECT r = WindowRectAtOrigin(window_);
        WindowDC dc(window_);
        modifier->NCMouseUp(pt.x, pt.y, dc.get(), 0, 0, r.right, r.bottom);
    }
    return 0;
}

LRESULT FrameEngine::OnSetCursor(const WindowMessage& m) {
    const Lifetime::Witness alive = life_.Watch();
    const HWND window = window_;
    inSetCursor_ = true;
    // While the default cursor handling runs the window looks hidden to it, so it draws no
    // standard frame parts; a standard menu bar that came back is taken off again. The style
    // changes reach the window's procedures too; the style goes back whatever they did.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    LRESULT result = 0;
    if (alive && PassOn(m, &result) && GetMenu(window)) SetMenu(window, nullptr);
    SetWindowLongPtrW(window, GWL_STYLE, style);
    if (alive) inSetCursor_ = false;
    return result;
}

int FrameEngine::NCHitTest() {
    IFramePainter* modifier = nullptr;
    if (!GetImplementation(modifier)) return HTNOWHERE;
    const bool sizable = (GetWindowLongPtrW(window_, GWL_STYLE) & WS_THICKFRAME) != 0;
    int code = HTCLIENT;
    const POINT pt = CursorInWindow(window_);
    const RECT r = WindowRectAtOrigin(window_);
    const int w = r.right, h = r.bottom;
    if (PtInRect(&r, pt)) {
        auto border = [&](int c) {
            if (sizable) code = c;
        };
        // The top border band is as high as the bottom frame.
        if (pt.x <= leftMargin_) {
            if (pt.y <= bottomMargin_) border(HTTOPLEFT);
            else if (pt.y >= h - bottomMargin_) border(HTBOTTOMLEFT);
            else border(HTLEFT);
        } else if (pt.x >= w - rightMargin_) {
            if (pt.y <= bottomMargin_) border(HTTOPRIGHT);
            else if (pt.y >= h - bottomMargin_) border(HTBOTTOMRIGHT);
            else border(HTRIGHT);
        } else if (pt.y <= bottomMargin_) {
            border(HTTOP);
        } else if (pt.y >= h - bottomMargin_) {
            border(HTBOTTOM);
        } else if (pt.y > topMargin_) {
            // client area
        } else if (pt.y > bottomMargin_ + GetSystemMetrics(SM_CYCAPTION)) {
            // The strip below the caption is client area, so the menu bar gets ordinary mouse messages.
        } else {
            code = pt.x <= GetSystemMetrics(SM_CYCAPTION) ? HTSYSMENU : HTCAPTION;
        }
    }
    modifier->HitTest(pt.x, pt.y, code);
    return code;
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
    while (GetAsyncKeyState(VK_LBUTTON) != 0 && windowActive_) {
        POINT pt{};
        GetCursorPos(&pt);
        if (pt.x != last.x || pt.y != last.y) {
            SetWindowPos(window, nullptr, start.left + pt.x - origin.x, start.top + pt.y - origin.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
            if (!alive) return;
            last = pt;
        }
        DoEvents();
        if (!alive) return;
        Sleep(1);
    }
}

// A press the modifier took (one of its buttons) holds the mouse until the release, wherever the
// pointer goes, as the system's caption buttons do: the modifier sees the pointer's moves as hit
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
        RECT r{};
        GetWindowRect(window, &r);
        return POINT{screen.x - r.left, screen.y - r.top};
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
        IFramePainter* modifier = nullptr;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == window && GetImplementation(modifier)) {
            const POINT pt = toWindow(msg.pt);
            int code = HTCLIENT;
            modifier->HitTest(pt.x, pt.y, code);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!alive) return;
    }
    if (GetCapture() == window) {
        ReleaseCapture();
        if (!alive) return;
    }
    IFramePainter* modifier = nullptr;
    if (!GetImplementation(modifier)) return;
    const RECT r = WindowRectAtOrigin(window);
    WindowDC dc(window);
    modifier->NCMouseUp(release.x, release.y, dc.get(), 0, 0, r.right, r.bottom);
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

void FrameEngine::DefaultNCPaint(HDC hdc, int lLeft, int lTop, int lRight, int lBottom) {
    const int cxf = GetSystemMetrics(SM_CXFRAME);
    const int cyf = GetSystemMetrics(SM_CYFRAME);
    const int cyc = GetSystemMetrics(SM_CYCAPTION);
    HBRUSH caption = GetSysColorBrush(windowActive_ ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    HBRUSH border = GetSysColorBrush(windowActive_ ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);

    const RECT edges[] = {{lLeft, cyf, cxf, lBottom - cyf},
                          {lLeft, lTop, lRight, cyf},
                          {lRight - cxf, cyf, lRight, lBottom - cyf},
                          {lLeft, lBottom - cyf, lRight, lBottom},
                          {lLeft, cxf + cyc - 1, lRight, cxf + cyc}};
    for (const RECT& e : edges) FillRect(hdc, &e, border);

    const RECT cap{lLeft + cxf, lTop + cyf, lRight - cxf, lTop + cyf + cyc - 1};
    const int capW = cap.right - cap.left, capH = cap.bottom - cap.top;
    HDC surface = capW > 0 && capH > 0 ? CaptionSurface(capW, capH) : nullptr;
    if (surface) {
        const RECT R{0, 0, capW, capH};
        RECT text = R;
        text.right -= 3 * capH + 2;
        DrawCaption(window_, surface, &text, DC_ICON | DC_TEXT | (windowActive_ ? DC_ACTIVE : 0));
        const RECT rest{text.right, 0, R.right, capH};
        FillRect(surface, &rest, caption);

        RECT b{0, R.top + 2, R.right - 2, R.bottom - 2};
        const int bh = b.bottom - b.top;
        b.left = b.right - bh - 2;
        DrawFrameControl(surface, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        const int bw = b.right - b.left;
        OffsetRect(&b, -(bw + 2), 0);
        DrawFrameControl(surface, &b, DFC_CAPTION, IsZoomed(window_) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
        OffsetRect(&b, -bw, 0);
        DrawFrameControl(surface, &b, DFC_CAPTION, DFCS_CAPTIONMIN);
        BitBlt(hdc, cap.left, cap.top, capW, capH, surface, 0, 0, SRCCOPY);
    }
    RECT all{lLeft, lTop, lRight, lBottom};
    DrawEdge(hdc, &all, EDGE_RAISED, BF_RECT);
}

}  // namespace tvx
