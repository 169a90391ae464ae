#pragma once
// CaptionPainter: the caption painter, which gives a window a frame cut entirely from two bitmaps.
// The caption bitmap holds the title strip (left piece, middle tile, right piece), the caption
// buttons with their pressed images and an inactive copy of the strip further right; the border
// bitmap holds the square tiles of the side and bottom edges. Where each piece lies, in the bitmaps
// and in the window, is the SkinMetrics table given at Attach. The painter owns the frame engine
// that calls it and the menu bar that draws the window's menu into the lower half of the strip.
//
// Use: create it, set colours and fonts, Attach. Colours are the form runtime's colour values
// (RGB or a 0x800000nn system-colour reference); fonts are shared objects the caller changes in
// place. The caption font and colours are read at every paint; the menu colours and MenuFont reach
// the menu bar only at Attach.

#include "runtime/FontObject.h"
#include "runtime/Picture.h"
#include "skin/FramePainter.h"
#include "skin/SkinMetrics.h"
#include "winmsg/Lifetime.h"
#include "winmsg/OffscreenSurface.h"

#include <windows.h>

#include <cstdint>
#include <memory>

namespace tvx {

class FrameEngine;
class SkinMenuBar;

class CaptionPainter : public IFramePainter {
public:
    enum Button { Close = 0, MaxRestore = 1, Minimise = 2, ButtonCount = 3 };

    // The arguments of the last menu-bar Render made by a paint (for tests and diagnostics).
    struct MenuBarRenderCall {
        bool made = false;
        RECT area{};
        int itemYOffset = 0;
    };

    CaptionPainter();
    ~CaptionPainter() override;
    CaptionPainter(const CaptionPainter&) = delete;
    CaptionPainter& operator=(const CaptionPainter&) = delete;

    uint32_t ActiveCaptionColor() const { return activeCaptionColor_; }
    void SetActiveCaptionColor(uint32_t color) { activeCaptionColor_ = color; }
    uint32_t InactiveCaptionColor() const { return inactiveCaptionColor_; }
    void SetInactiveCaptionColor(uint32_t color) { inactiveCaptionColor_ = color; }
    uint32_t ActiveMenuColor() const { return activeMenuColor_; }
    void SetActiveMenuColor(uint32_t color) { activeMenuColor_ = color; }
    uint32_t ActiveMenuColorOver() const { return activeMenuColorOver_; }
    void SetActiveMenuColorOver(uint32_t color) { activeMenuColorOver_ = color; }
    uint32_t MenuBackgroundColor() const { return menuBackgroundColor_; }
    void SetMenuBackgroundColor(uint32_t color) { menuBackgroundColor_ = color; }
    const FontObjectRef& CaptionFont() const { return captionFont_; }
    const FontObjectRef& MenuFont() const { return menuFont_; }

    // Takes over the frame of the window with the two pictures laid out as metrics says. Errors
    // of the subclassing dispatcher pass to the caller.
    void Attach(HWND window, const Picture& caption, const Picture& border, const SkinMetrics& metrics);
    // Hands the frame back to the system and the menu back to the window.
    void Detach();
    // The window moved to another DPI: the two pictures and the table for it replace the old ones
    // (whose surfaces are freed), the menu bar takes the table, and the frame is measured and
    // painted again. Nothing else of the attachment changes.
    void ChangeScale(const Picture& caption, const Picture& border, const SkinMetrics& metrics);

    // IFramePainter
    HWND Window() override { return window_; }
    int LeftMarginWidth() override { return metrics_.borderTile; }
    int TopMarginHeight() override { return metrics_.captionHeight; }
    int RightMarginWidth() override { return metrics_.borderTile; }
    int BottomMarginHeight() override { return metrics_.borderTile; }
    void NCPaint(HDC dc, const RECT& window) override;
    int HitTest(POINT point, int engineCode) override;
    bool NCMouseDown(POINT point, HDC dc) override;
    void NCMouseUp(POINT point, HDC dc) override;
    void InitMenuPopup(HMENU popup) override;
    void ExitMenuLoop() override;
    bool AltKeyAccelerator(int key) override;

    // State the paint computes, read by hit testing and the mouse handlers (and by tests). A
    // button's rectangle is its image: what is hit is what is drawn.
    RECT ButtonRect(Button button) const { return buttons_[button].rect; }
    bool ButtonPresent(Button button) const { return buttons_[button].present; }
    bool ButtonPressed(Button button) const { return buttons_[button].pressed; }
    const MenuBarRenderCall& LastMenuBarRender() const { return lastRender_; }
    FrameEngine* Engine() const { return engine_.get(); }
    SkinMenuBar* MenuBar() const { return menuBar_.get(); }
    const SkinMetrics& Metrics() const { return metrics_; }

private:
    struct ButtonState {
        RECT rect{};
        bool present = false;
        bool pressed = false;
    };

    bool Active() const;
    void LoadPictures(const Picture& caption, const Picture& border);
    // The three buttons' places in the strip (from the window's style) and their normal images.
    void PlaceButtons(HDC strip, const RECT& window, int rightPieceLeft);
    // The side and bottom edges, straight into the window DC; the bottom edge is built in the top
    // rows of the strip surface, which is on screen already.
    void PaintEdges(HDC dc, HDC strip, const RECT& window);
    void DrawCaptionButton(HDC dc, int button, bool pressed);

    HWND window_ = nullptr;
    uint32_t activeCaptionColor_ = 0x00CCCCCC;
    uint32_t inactiveCaptionColor_ = 0x00999999;
    uint32_t activeMenuColor_ = 0x00000000;
    uint32_t activeMenuColorOver_ = 0x00000000;
    uint32_t menuBackgroundColor_ = 0x00FFFFFF;
    FontObjectRef captionFont_ = NewFontObject(L"MS Sans Serif");
    FontObjectRef menuFont_ = NewFontObject(L"MS Sans Serif");
    SkinMetrics metrics_;

    std::unique_ptr<OffscreenSurface> captionBitmap_, borderBitmap_, captionWork_, borderWork_;
    ButtonState buttons_[ButtonCount];
    MenuBarRenderCall lastRender_;

    // The menu bar goes after the engine: the engine is detached first when the painter goes.
    std::unique_ptr<SkinMenuBar> menuBar_;
    std::unique_ptr<FrameEngine> engine_;
    // Ends with Detach: Attach and Detach leave when the window went while they ran.
    Lifetime life_;
};

}  // namespace tvx
