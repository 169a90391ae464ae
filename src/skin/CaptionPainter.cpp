#include "skin/CaptionPainter.h"

#include "runtime/Colors.h"
#include "runtime/Handles.h"
#include "skin/SkinMenuBar.h"
#include "skin/FrameEngine.h"

#include <cmath>
#include <string>
#include <vector>

namespace tvx {
namespace {

// Hit-tested as the system-menu area; the bitmap draws whatever it likes there.
constexpr RECT kSystemMenuRect{12, 11, 42, 43};
constexpr int kMiddleTile = 52;   // columns of the repeated middle tile
constexpr int kMiddleStart = 90;  // window x of the first middle tile
constexpr int kButtonStripX = 240;
constexpr int kCloseImageX = 241;  // the close image starts one column into the strip

bool Contains(const RECT& r, int x, int y) {
    const POINT pt{x, y};
    return PtInRect(&r, pt) != FALSE;
}

LONG_PTR StyleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

}  // namespace

CaptionPainter::CaptionPainter() = default;

CaptionPainter::~CaptionPainter() { Detach(); }

COLORREF CaptionPainter::TranslateColor(uint32_t oColor) { return tvx::TranslateColor(oColor); }

bool CaptionPainter::Active() const { return engine_ && engine_->WindowActive(); }

void CaptionPainter::Attach(HWND f, const Picture& PicCaption, const Picture& PicBorder, int lButtonWidth,
                         int lButtonHeight, int lActiveLeftEnd, int lActiveRightStart, int lActiveRightEnd,
                         int lInactiveOffset) {
    LockWindowUpdate(f);
    struct Unlock {
        ~Unlock() { LockWindowUpdate(nullptr); }
    } unlock;

    Detach();
    // Attaching runs the window's procedures (menu loop notices, the frame's recalculation and
    // repaint, activation), and the window can go meanwhile.
    const Lifetime::Witness alive = life_.Watch();

    captionBitmap_ = std::make_unique<OffscreenSurface>();
    captionBitmap_->CreateFromPicture(PicCaption);
    borderBitmap_ = std::make_unique<OffscreenSurface>();
    borderBitmap_->CreateFromPicture(PicBorder);
    captionWork_ = std::make_unique<OffscreenSurface>();
    borderWork_ = std::make_unique<OffscreenSurface>();
    const SIZE captionSize = PicCaption.Size();
    const SIZE borderSize = PicBorder.Size();
    captionHeight_ = captionSize.cy;
    borderTile_ = borderSize.cy;

    buttonWidth_ = lButtonWidth;
    buttonHeight_ = lButtonHeight;
    activeLeftEnd_ = lActiveLeftEnd;
    activeRightStart_ = lActiveRightStart;
    activeRightEnd_ = lActiveRightEnd;
    inactiveOffset_ = lInactiveOffset;
    window_ = f;
    for (ButtonState& b : buttons_) b = ButtonState{};
    lastRender_ = MenuBarRenderCall{};

    // The engine goes before the menu bar it may still be painting through.
    engine_.reset();
    menuBar_ = std::make_unique<SkinMenuBar>();
    menuBar_->Attach(f);
    if (!alive) return;
    menuBar_->SetPopupFont(menuFont_);
    menuBar_->SetMenuColors(activeMenuColor_, activeMenuColorOver_, inactiveMenuColor_, menuBackgroundColor_);
    menuBar_->SetCaptionHeight(captionHeight_);

    engine_ = std::make_unique<FrameEngine>();
    engine_->Attach(this);
    engine_->Display(f);
    if (!alive || !IsWindowVisible(f)) return;
    SetForegroundWindow(f);
    if (!alive) return;
    SetFocus(f);
    if (alive) SendMessageW(f, WM_NCACTIVATE, 1, 0);
}

void CaptionPainter::Detach() {
    life_.End();
    const Lifetime::Witness alive = life_.Watch();
    if (engine_) engine_->Detach();
    if (menuBar_) {
        HMENU menu = menuBar_->hMenu();
        const HWND window = window_;
        menuBar_->Detach();  // tells the window that its menu loop ended
        if (alive && menu && window && IsWindow(window)) SetMenu(window, menu);
    }
}

void CaptionPainter::GetTopMarginHeight(int& cy) { cy = captionHeight_; }
void CaptionPainter::GetLeftMarginWidth(int& cx) { cx = borderTile_; }
void CaptionPainter::GetRightMarginWidth(int& cx) { cx = borderTile_; }
void CaptionPainter::GetBottomMarginHeight(int& cy) { cy = borderTile_; }

void CaptionPainter::NCPaint(HDC hdc, int lLeft, int lTop, int lRight, int lBottom) {
    if (!captionBitmap_ || !captionWork_ || !borderWork_ || !borderBitmap_) return;
    const int H = captionHeight_;
    const int t = borderTile_;
    const bool active = Active();
    HDC Cb = captionBitmap_->hdc();
    HDC Bb = borderBitmap_->hdc();

    // 1. Work surfaces, which only grow.
    captionWork_->SetWidth(lRight - lLeft + 1);
    captionWork_->SetHeight(H);
    // The side edges use two tile columns of E (steps 12-13): it is no wider than that.
    borderWork_->SetWidth(2 * t);
    borderWork_->SetHeight(lBottom - lTop + 1);
    HDC W = captionWork_->hdc();
    HDC E = borderWork_->hdc();
    if (!W || !E || !Cb || !Bb) return;

    // 2. The caption font, bold while active.
    LOGFONTW lf = FontToLogFont(*captionFont_, hdc);
    if (active) lf.lfWeight = FW_BOLD;
    UniqueFont captionFont = CreateFontFrom(lf);
    SelectGuard keepFont(W, captionFont.get());

    // 3-5. Left and right pieces, from the inactive copy while inactive.
    const int sx = active ? 0 : inactiveOffset_;
    BitBlt(W, lLeft, lTop, lLeft + activeLeftEnd_, H, Cb, sx, 0, SRCCOPY);
    const int rw = activeRightEnd_ - activeRightStart_ + 1;
    int rx = lRight - rw + 1;
    bool titleRoom = true;
    if (rx < lLeft + rw) {
        rx = lLeft + rw;
        titleRoom = false;
    }
    BitBlt(W, rx, lTop, rw, H, Cb, sx + activeRightStart_, 0, SRCCOPY);

    // 6-7. Buttons from right to left in slots one column wider than an image; an absent button
    // leaves no gap.
    const LONG_PTR style = StyleOf(window_);
    buttons_[Close].present = (style & WS_SYSMENU) != 0;
    buttons_[MaxRestore].present = (style & WS_MAXIMIZEBOX) != 0;
    buttons_[Minimise].present = (style & WS_MINIMIZEBOX) != 0;
    const int slot = buttonWidth_ + 1;
    const int R = rx + rw - t + 4;
    RECT& close = buttons_[Close].rect;
    RECT& max = buttons_[MaxRestore].rect;
    RECT& min = buttons_[Minimise].rect;
    close.left = R;
    auto place = [&](RECT& r, int left) {
        r.left = left;
        r.top = lTop + 5;
        r.right = left + slot;
        r.bottom = r.top + buttonHeight_;
    };
    if (buttons_[Close].present) {
        place(close, R - slot);
        DrawCaptionButton(W, Close, false);
    }
    if (buttons_[MaxRestore].present) {
        place(max, close.left - slot);
        DrawCaptionButton(W, MaxRestore, false);
    } else {
        max.left = close.left;
    }
    if (buttons_[Minimise].present) {
        place(min, max.left - slot);
        DrawCaptionButton(W, Minimise, false);
    }

    // 8. Middle tiles up to the right piece.
    for (int x = lLeft + kMiddleStart; x < rx; x += kMiddleTile) {
        const int width = x + kMiddleTile > rx ? rx - x : kMiddleTile;
        BitBlt(W, x, 0, width, H, Cb, activeLeftEnd_ + sx + 1, 0, SRCCOPY);
    }

    // 9. The title in the upper half.
    if (titleRoom) {
        SetBkMode(W, TRANSPARENT);
        SetTextColor(W, TranslateColor(active ? activeCaptionColor_ : inactiveCaptionColor_));
        const int n = GetWindowTextLengthW(window_);
        if (n > 0) {
            std::vector<wchar_t> text(static_cast<size_t>(n) + 1);
            const int got = GetWindowTextW(window_, text.data(), n + 1);
            RECT r{lLeft + 92, t + 1, lRight - 96, t + 1 + (H - t - 2) / 2};
            DrawTextW(W, text.data(), got, &r, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE);
        }
    }

    // 10. The menu bar in the lower half, in the caption font at normal weight.
    if (menuBar_ && engine_) {
        menuBar_->SetHMenu(engine_->hMenu());
        lf.lfWeight = FW_NORMAL;
        UniqueFont menuFont = CreateFontFrom(lf);
        lastRender_ = MenuBarRenderCall{true, activeLeftEnd_, H / 2, rx - activeLeftEnd_, H / 2, 2 - H / 2};
        menuBar_->Render(menuFont.get(), W, activeLeftEnd_, H / 2, rx - activeLeftEnd_, H / 2, 2 - H / 2);
    }

    // 11. The title strip reaches the window in one copy.
    BitBlt(hdc, 0, 0, captionWork_->Width(), captionWork_->Height(), W, 0, 0, SRCCOPY);

    // 12-13. Side edges: one tile each, then the filled band doubled downwards.
    const int y0 = lTop + H;
    BitBlt(E, 0, y0, t, t, Bb, 0, 0, SRCCOPY);
    BitBlt(E, t, y0, t, t, Bb, 4 * t, 0, SRCCOPY);
    for (int y = y0 + t; y < lBottom - t;) {
        const int band = y - y0;
        BitBlt(E, 0, y, 2 * t, band, E, 0, y0, SRCCOPY);
        y += band;
    }
    const int sideHeight = lBottom - y0;
    if (sideHeight > 0) {
        BitBlt(hdc, lLeft, y0, t, sideHeight, E, 0, y0, SRCCOPY);
        BitBlt(hdc, lRight - t, y0, t, sideHeight, E, t, y0, SRCCOPY);
    }

    // 14. Bottom edge, built in the top rows of W (the title strip is on screen already).
    BitBlt(W, lLeft + t, 0, t, t, Bb, 3 * t, 0, SRCCOPY);
    for (int x = lLeft + 2 * t; x < lRight - t; x += t) BitBlt(W, x, 0, t, t, W, x - t, 0, SRCCOPY);
    BitBlt(W, lLeft, 0, t, t, Bb, 2 * t, 0, SRCCOPY);
    BitBlt(W, lRight - t, 0, t, t, Bb, 6 * t, 0, SRCCOPY);
    const int yb = lBottom - t < H ? H : lBottom - t;
    BitBlt(hdc, lLeft, yb, captionWork_->Width(), t, W, 0, 0, SRCCOPY);
    // 15. keepFont and captionFont put back and delete the caption font.
}

void CaptionPainter::DrawCaptionButton(HDC hdc, int index, bool pressed) {
    if (!captionBitmap_ || index < 0 || index >= ButtonCount || !buttons_[index].present) return;
    const int sy = pressed ? buttonHeight_ : 0;
    int srcX = 0;
    switch (index) {
        case Close:
            srcX = kCloseImageX;
            break;
        case MaxRestore:
            srcX = kButtonStripX + ((StyleOf(window_) & WS_MAXIMIZE) ? buttonWidth_ : 2 * buttonWidth_);
            break;
        default:
            srcX = kButtonStripX + 3 * buttonWidth_;
            break;
    }
    const RECT& r = buttons_[index].rect;
    BitBlt(hdc, r.left, r.top, buttonWidth_, buttonHeight_, captionBitmap_->hdc(), srcX, sy, SRCCOPY);
}

void CaptionPainter::HitTest(int x, int y, int& eHitTest) {
    if (Contains(kSystemMenuRect, x, y)) {
        eHitTest = HTSYSMENU;
        return;
    }
    bool hover[ButtonCount] = {};
    for (int i = 0; i < ButtonCount; ++i) {
        if (!buttons_[i].present) continue;
        hover[i] = Contains(buttons_[i].rect, x, y);
        if (hover[i]) eHitTest = HTSYSMENU;
    }
    // A pressed button shows its normal image while the pointer is off it and its pressed image
    // again when the pointer comes back, as long as the button is held.
    WindowDC dc(window_);
    if (!dc) return;
    for (int i = 0; i < ButtonCount; ++i) {
        if (buttons_[i].present && (hover[i] || buttons_[i].pressed))
            DrawCaptionButton(dc.get(), i, hover[i] && buttons_[i].pressed);
    }
}

void CaptionPainter::NCMouseDown(int x, int y, bool& bHandled, HDC hdc, int, int, int, int) {
    for (int i = 0; i < ButtonCount; ++i) {
        if (buttons_[i].present && Contains(buttons_[i].rect, x, y)) {
            DrawCaptionButton(hdc, i, true);
            buttons_[i].pressed = true;
            bHandled = true;
        }
    }
}

void CaptionPainter::NCMouseUp(int x, int y, HDC hdc, int, int, int, int) {
    auto released = [&](Button b) {
        return buttons_[b].present && buttons_[b].pressed && Contains(buttons_[b].rect, x, y);
    };
    if (engine_) {
        if (released(Close)) engine_->SysCommand(SC_CLOSE);
        if (released(MaxRestore)) engine_->SysCommand((StyleOf(window_) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
        if (released(Minimise)) engine_->SysCommand(SC_MINIMIZE);
    }
    for (int i = 0; i < ButtonCount; ++i) {
        DrawCaptionButton(hdc, i, false);
        buttons_[i].pressed = false;
    }
}

void CaptionPainter::InitMenuPopup(WPARAM wParam, LPARAM) {
    if (menuBar_) menuBar_->OwnerDrawPopup(reinterpret_cast<HMENU>(wParam));
}

void CaptionPainter::ExitMenuLoop() {
    if (menuBar_) menuBar_->RestoreOwnerDraw();
}

bool CaptionPainter::AltKeyAccelerator(int vKey) { return menuBar_ && menuBar_->HandleAltKey(vKey); }

LOGFONTW CaptionPainter::FontToLogFont(const FontObject& font, HDC hdc) { return tvx::FontToLogFont(font, hdc); }

}  // namespace tvx
