#include "skin/CaptionPainter.h"

#include "runtime/Colors.h"
#include "runtime/Handles.h"
#include "runtime/Window.h"
#include "skin/FrameEngine.h"
#include "skin/SkinMenuBar.h"

#include <vector>

namespace tvx {
namespace {

bool Contains(const RECT& rect, POINT point) { return PtInRect(&rect, point) != FALSE; }

LONG_PTR StyleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

}  // namespace

CaptionPainter::CaptionPainter() = default;

CaptionPainter::~CaptionPainter() { Detach(); }

bool CaptionPainter::Active() const { return engine_ && engine_->WindowActive(); }

void CaptionPainter::Attach(HWND window, const Picture& caption, const Picture& border, const SkinMetrics& metrics) {
    const WindowUpdateLock lock(window);

    Detach();
    // Attaching runs the window's procedures (menu loop notices, the frame's recalculation and
    // repaint, activation), and the window can go meanwhile.
    const Lifetime::Witness alive = life_.Watch();

    LoadPictures(caption, border);
    metrics_ = metrics;
    window_ = window;
    for (ButtonState& button : buttons_) button = ButtonState{};
    lastRender_ = MenuBarRenderCall{};

    // The engine goes before the menu bar it may still be painting through.
    engine_.reset();
    menuBar_ = std::make_unique<SkinMenuBar>(metrics_);
    menuBar_->Attach(window);
    if (!alive) return;
    menuBar_->SetPopupFont(menuFont_);
    menuBar_->SetMenuColors(activeMenuColor_, activeMenuColorOver_, menuBackgroundColor_);

    engine_ = std::make_unique<FrameEngine>();
    engine_->Attach(this);
    engine_->Display(window);
    if (!alive || !IsWindowVisible(window)) return;
    SetForegroundWindow(window);
    if (!alive) return;
    SetFocus(window);
    if (alive) SendMessageW(window, WM_NCACTIVATE, 1, 0);
}

// The pictures in surfaces of their own, and empty work surfaces: the ones they replace go, with
// their bitmaps.
void CaptionPainter::LoadPictures(const Picture& caption, const Picture& border) {
    captionBitmap_ = std::make_unique<OffscreenSurface>();
    captionBitmap_->CreateFromPicture(caption);
    borderBitmap_ = std::make_unique<OffscreenSurface>();
    borderBitmap_->CreateFromPicture(border);
    captionWork_ = std::make_unique<OffscreenSurface>();
    borderWork_ = std::make_unique<OffscreenSurface>();
}

void CaptionPainter::ChangeScale(const Picture& caption, const Picture& border, const SkinMetrics& metrics) {
    LoadPictures(caption, border);
    metrics_ = metrics;
    for (ButtonState& button : buttons_) button.pressed = false;
    if (menuBar_) menuBar_->SetMetrics(metrics_);
    // The frame's margins follow the table: the system asks for them again and repaints.
    if (engine_ && window_ && IsWindow(window_)) engine_->Display(window_);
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

void CaptionPainter::NCPaint(HDC dc, const RECT& window) {
    if (!captionBitmap_ || !captionWork_ || !borderWork_ || !borderBitmap_) return;
    const SkinMetrics& skin = metrics_;
    const int stripHeight = skin.captionHeight;
    const bool active = Active();
    HDC captionSource = captionBitmap_->hdc();

    // The work surfaces only grow: the strip is composed as wide as the window, the edges as high
    // as the window and two tiles wide (the side edges use one tile column each).
    captionWork_->SetWidth(window.right - window.left + 1);
    captionWork_->SetHeight(stripHeight);
    borderWork_->SetWidth(2 * skin.borderTile);
    borderWork_->SetHeight(window.bottom - window.top + 1);
    HDC strip = captionWork_->hdc();
    if (!strip || !borderWork_->hdc() || !captionSource || !borderBitmap_->hdc()) return;

    // The caption font, bold while active.
    LOGFONTW logFont = FontToLogFontForDpi(*captionFont_, skin.dpi);
    if (active) logFont.lfWeight = FW_BOLD;
    UniqueFont captionFont = CreateFontFrom(logFont);
    SelectGuard keepFont(strip, captionFont.get());

    // The left and right pieces, from the inactive copy while inactive. The right piece is always
    // whole: in a window too narrow for it beside the left piece it starts right of the left piece
    // and runs past the window's edge, and the title is left out.
    const int sourceX = active ? 0 : skin.inactiveOffset;
    BitBlt(strip, window.left, window.top, window.left + skin.leftPieceWidth, stripHeight, captionSource, sourceX, 0,
           SRCCOPY);
    const int rightWidth = skin.rightPieceWidth;
    int rightLeft = window.right - rightWidth + 1;
    bool titleRoom = true;
    if (rightLeft < window.left + rightWidth) {
        rightLeft = window.left + rightWidth;
        titleRoom = false;
    }
    BitBlt(strip, rightLeft, window.top, rightWidth, stripHeight, captionSource, sourceX + skin.rightPieceX, 0, SRCCOPY);

    PlaceButtons(strip, window, rightLeft);

    // The middle tile, repeated up to the right piece.
    for (int x = window.left + skin.middleStart; x < rightLeft; x += skin.middleTileWidth) {
        const int width = x + skin.middleTileWidth > rightLeft ? rightLeft - x : skin.middleTileWidth;
        BitBlt(strip, x, 0, width, stripHeight, captionSource, skin.middleTileX + sourceX, 0, SRCCOPY);
    }

    // The title in the upper half.
    if (titleRoom) {
        SetBkMode(strip, TRANSPARENT);
        SetTextColor(strip, TranslateColor(active ? activeCaptionColor_ : inactiveCaptionColor_));
        const int length = GetWindowTextLengthW(window_);
        if (length > 0) {
            std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
            const int got = GetWindowTextW(window_, text.data(), length + 1);
            RECT title{window.left + skin.titleLeft, skin.titleTop, window.right - skin.titleRightInset,
                       skin.titleTop + skin.titleHeight};
            DrawTextW(strip, text.data(), got, &title, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE);
        }
    }

    // The menu bar in the lower half, in the caption font at normal weight. The bar keeps its
    // items' rectangles relative to the strip's bottom (itemYOffset).
    if (menuBar_ && engine_) {
        menuBar_->SetHMenu(engine_->hMenu());
        logFont.lfWeight = FW_NORMAL;
        UniqueFont menuFont = CreateFontFrom(logFont);
        const int halfStrip = stripHeight / 2;
        const RECT area{skin.menuBarLeft, halfStrip, rightLeft, halfStrip + halfStrip};
        const int itemYOffset = skin.menuBarDrop - halfStrip;
        lastRender_ = MenuBarRenderCall{true, area, itemYOffset};
        menuBar_->Render(menuFont.get(), strip, area, itemYOffset);
    }

    // The strip reaches the window in one copy.
    BitBlt(dc, 0, 0, captionWork_->Width(), captionWork_->Height(), strip, 0, 0, SRCCOPY);

    PaintEdges(dc, strip, window);
}

void CaptionPainter::PlaceButtons(HDC strip, const RECT& window, int rightPieceLeft) {
    const SkinMetrics& skin = metrics_;
    const LONG_PTR style = StyleOf(window_);
    buttons_[Close].present = (style & WS_SYSMENU) != 0;
    buttons_[MaxRestore].present = (style & WS_MAXIMIZEBOX) != 0;
    buttons_[Minimise].present = (style & WS_MINIMIZEBOX) != 0;
    // From right to left, each in its slot; an absent button leaves no gap. A button's rectangle is
    // its image, so that the pointer hits what it sees.
    const int slot = skin.buttonSlot;
    const int slotsRight = rightPieceLeft + skin.rightPieceWidth - skin.closeSlotInset;
    RECT& close = buttons_[Close].rect;
    RECT& maxRestore = buttons_[MaxRestore].rect;
    RECT& minimise = buttons_[Minimise].rect;
    close.left = slotsRight;
    auto place = [&](RECT& rect, int left) {
        rect.left = left;
        rect.top = window.top + skin.buttonTop;
        rect.right = left + skin.buttonWidth;
        rect.bottom = rect.top + skin.buttonHeight;
    };
    if (buttons_[Close].present) {
        place(close, slotsRight - slot);
        DrawCaptionButton(strip, Close, false);
    }
    if (buttons_[MaxRestore].present) {
        place(maxRestore, close.left - slot);
        DrawCaptionButton(strip, MaxRestore, false);
    } else {
        maxRestore.left = close.left;
    }
    if (buttons_[Minimise].present) {
        place(minimise, maxRestore.left - slot);
        DrawCaptionButton(strip, Minimise, false);
    }
}

void CaptionPainter::PaintEdges(HDC dc, HDC strip, const RECT& window) {
    const SkinMetrics& skin = metrics_;
    const int tile = skin.borderTile;
    HDC edges = borderWork_->hdc();
    HDC tiles = borderBitmap_->hdc();

    // The side edges: one tile each below the strip, that band doubled downwards until it nearly
    // reaches the bottom, then copied to both sides.
    const int sideTop = window.top + skin.captionHeight;
    BitBlt(edges, 0, sideTop, tile, tile, tiles, skin.leftEdgeTile * tile, 0, SRCCOPY);
    BitBlt(edges, tile, sideTop, tile, tile, tiles, skin.rightEdgeTile * tile, 0, SRCCOPY);
    for (int y = sideTop + tile; y < window.bottom - tile;) {
        const int band = y - sideTop;
        BitBlt(edges, 0, y, 2 * tile, band, edges, 0, sideTop, SRCCOPY);
        y += band;
    }
    const int sideHeight = window.bottom - sideTop;
    if (sideHeight > 0) {
        BitBlt(dc, window.left, sideTop, tile, sideHeight, edges, 0, sideTop, SRCCOPY);
        BitBlt(dc, window.right - tile, sideTop, tile, sideHeight, edges, tile, sideTop, SRCCOPY);
    }

    // The bottom edge: its tile repeated to the right, then the two corners; never above the strip.
    BitBlt(strip, window.left + tile, 0, tile, tile, tiles, skin.bottomTile * tile, 0, SRCCOPY);
    for (int x = window.left + 2 * tile; x < window.right - tile; x += tile) {
        BitBlt(strip, x, 0, tile, tile, strip, x - tile, 0, SRCCOPY);
    }
    BitBlt(strip, window.left, 0, tile, tile, tiles, skin.bottomLeftTile * tile, 0, SRCCOPY);
    BitBlt(strip, window.right - tile, 0, tile, tile, tiles, skin.bottomRightTile * tile, 0, SRCCOPY);
    const int bottomTop = window.bottom - tile < skin.captionHeight ? skin.captionHeight : window.bottom - tile;
    BitBlt(dc, window.left, bottomTop, captionWork_->Width(), tile, strip, 0, 0, SRCCOPY);
}

void CaptionPainter::DrawCaptionButton(HDC dc, int button, bool pressed) {
    if (!captionBitmap_ || button < 0 || button >= ButtonCount || !buttons_[button].present) return;
    const SkinMetrics& skin = metrics_;
    const int imageY = pressed ? skin.buttonHeight : 0;
    int imageX = 0;
    switch (button) {
        case Close:
            imageX = skin.closeImageX;
            break;
        case MaxRestore:
            // The restore image, then the maximise image.
            imageX = skin.buttonStripX + ((StyleOf(window_) & WS_MAXIMIZE) ? skin.buttonWidth : 2 * skin.buttonWidth);
            break;
        default:
            imageX = skin.buttonStripX + 3 * skin.buttonWidth;
            break;
    }
    const RECT& rect = buttons_[button].rect;
    BitBlt(dc, rect.left, rect.top, skin.buttonWidth, skin.buttonHeight, captionBitmap_->hdc(), imageX, imageY, SRCCOPY);
}

int CaptionPainter::HitTest(POINT point, int engineCode) {
    if (Contains(metrics_.systemMenuArea, point)) return HTSYSMENU;
    int code = engineCode;
    bool hover[ButtonCount] = {};
    for (int button = 0; button < ButtonCount; ++button) {
        if (!buttons_[button].present) continue;
        hover[button] = Contains(buttons_[button].rect, point);
        if (hover[button]) code = HTSYSMENU;
    }
    // A pressed button shows its normal image while the pointer is off it and its pressed image
    // again when the pointer comes back, as long as the button is held.
    WindowDC dc(window_);
    if (!dc) return code;
    for (int button = 0; button < ButtonCount; ++button) {
        if (buttons_[button].present && (hover[button] || buttons_[button].pressed))
            DrawCaptionButton(dc.get(), button, hover[button] && buttons_[button].pressed);
    }
    return code;
}

bool CaptionPainter::NCMouseDown(POINT point, HDC dc) {
    bool handled = false;
    for (int button = 0; button < ButtonCount; ++button) {
        if (buttons_[button].present && Contains(buttons_[button].rect, point)) {
            DrawCaptionButton(dc, button, true);
            buttons_[button].pressed = true;
            handled = true;
        }
    }
    return handled;
}

void CaptionPainter::NCMouseUp(POINT point, HDC dc) {
    auto released = [&](Button button) {
        return buttons_[button].present && buttons_[button].pressed && Contains(buttons_[button].rect, point);
    };
    if (engine_) {
        if (released(Close)) engine_->SysCommand(SC_CLOSE);
        if (released(MaxRestore)) engine_->SysCommand((StyleOf(window_) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
        if (released(Minimise)) engine_->SysCommand(SC_MINIMIZE);
    }
    for (int button = 0; button < ButtonCount; ++button) {
        DrawCaptionButton(dc, button, false);
        buttons_[button].pressed = false;
    }
}

void CaptionPainter::InitMenuPopup(HMENU popup) {
    if (menuBar_) menuBar_->OwnerDrawPopup(popup);
}

void CaptionPainter::ExitMenuLoop() {
    if (menuBar_) menuBar_->RestoreOwnerDraw();
}

bool CaptionPainter::AltKeyAccelerator(int key) { return menuBar_ && menuBar_->HandleAltKey(key); }


}  // namespace tvx
