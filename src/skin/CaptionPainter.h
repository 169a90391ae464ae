#pragma once
// CaptionPainter: the caption painter, which gives a window a frame cut entirely from two bitmaps. The
// caption bitmap holds the title strip (left piece, a 52-column middle tile, right piece), the
// caption buttons with their pressed images and an inactive copy of the strip further right; the
// border bitmap holds seven square tiles for the side and bottom edges. The painter owns the
// non-client engine that calls it and the menu bar that draws the window's menu into the lower half
// of the strip.
//
// Use: create it, set colours and fonts, Attach. Colours are the form runtime's colour values
// (RGB or a 0x800000nn system-colour reference); fonts are shared objects the caller changes in
// place. The caption font and colours are read at every paint; the menu colours and MenuFont reach
// the menu bar only at Attach.

#include "runtime/FontObject.h"
#include "runtime/Picture.h"
#include "skin/FramePainter.h"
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
        int lLeft = 0, lTop = 0, lWidth = 0, lHeight = 0, lYoffset = 0;
    };

    CaptionPainter();
    ~CaptionPainter() override;
    CaptionPainter(const CaptionPainter&) = delete;
    CaptionPainter& operator=(const CaptionPainter&) = delete;

    uint32_t ActiveCaptionColor() const { return activeCaptionColor_; }
    void SetActiveCaptionColor(uint32_t oColor) { activeCaptionColor_ = oColor; }
    uint32_t InActiveCaptionColor() const { return inactiveCaptionColor_; }
    void SetInActiveCaptionColor(uint32_t oColor) { inactiveCaptionColor_ = oColor; }
    uint32_t ActiveMenuColor() const { return activeMenuColor_; }
    void SetActiveMenuColor(uint32_t oColor) { activeMenuColor_ = oColor; }
    uint32_t ActiveMenuColorOver() const { return activeMenuColorOver_; }
    void SetActiveMenuColorOver(uint32_t oColor) { activeMenuColorOver_ = oColor; }
    uint32_t InActiveMenuColor() const { return inactiveMenuColor_; }
    void SetInActiveMenuColor(uint32_t oColor) { inactiveMenuColor_ = oColor; }
    uint32_t MenuBackgroundColor() const { return menuBackgroundColor_; }
    void SetMenuBackgroundColor(uint32_t oColor) { menuBackgroundColor_ = oColor; }
    const FontObjectRef& CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const FontObjectRef& iFnt) { captionFont_ = iFnt ? iFnt : NewFontObject(); }
    const FontObjectRef& MenuFont() const { return menuFont_; }
    void SetMenuFont(const FontObjectRef& iFnt) { menuFont_ = iFnt ? iFnt : NewFontObject(); }

    // Takes over the frame of the window f with the two pictures and the skin geometry: button
    // image size, width of the left piece, first and last column of the right piece, and the
    // distance of the inactive copy. Errors of the subclassing dispatcher pass to the caller.
    void Attach(HWND f, const Picture& PicCaption, const Picture& PicBorder, int lButtonWidth,
                int lButtonHeight, int lActiveLeftEnd, int lActiveRightStart, int lActiveRightEnd,
                int lInactiveOffset);
    // Hands the frame back to the system and the menu back to the window.
    void Detach();

    // IFramePainter
    HWND hWnd() override { return window_; }
    void GetTopMarginHeight(int& cy) override;
    void GetLeftMarginWidth(int& cx) override;
    void GetRightMarginWidth(int& cx) override;
    void GetBottomMarginHeight(int& cy) override;
    void NCPaint(HDC hdc, int lLeft, int lTop, int lRight, int lBottom) override;
    void HitTest(int x, int y, int& eHitTest) override;
    void NCMouseDown(int x, int y, bool& bHandled, HDC hdc, int lLeft, int lTop, int lRight,
                     int lBottom) override;
    void NCMouseUp(int x, int y, HDC hdc, int lLeft, int lTop, int lRight, int lBottom) override;
    void InitMenuPopup(WPARAM wParam, LPARAM lParam) override;
    void ExitMenuLoop() override;
    bool AltKeyAccelerator(int vKey) override;

    // A LOGFONT for hdc: the face name in at most 31 bytes of the ANSI code page (never half a
    // double-byte character), the point size rounded half to even, weight 700 or 400, the flags as
    // 0xFF or 0, the charset; every other field 0.
    static LOGFONTW FontToLogFont(const FontObject& font, HDC hdc);

    // State the paint computes, read by hit testing and the mouse handlers (and by tests).
    RECT ButtonRect(Button b) const { return buttons_[b].rect; }
    bool ButtonPresent(Button b) const { return buttons_[b].present; }
    bool ButtonPressed(Button b) const { return buttons_[b].pressed; }
    const MenuBarRenderCall& LastMenuBarRender() const { return lastRender_; }
    FrameEngine* Engine() const { return engine_.get(); }
    SkinMenuBar* MenuBar() const { return menuBar_.get(); }
    int CaptionHeight() const { return captionHeight_; }
    int BorderTile() const { return borderTile_; }

private:
    struct ButtonState {
        RECT rect{};
        bool present = false;
        bool pressed = false;
    };

    bool Active() const;
    void DrawCaptionButton(HDC hdc, int index, bool pressed);
    static COLORREF TranslateColor(uint32_t oColor);

    HWND window_ = nullptr;
    uint32_t activeCaptionColor_ = 0x00CCCCCC;
    uint32_t inactiveCaptionColor_ = 0x00999999;
    uint32_t activeMenuColor_ = 0x00000000;
    uint32_t activeMenuColorOver_ = 0x00000000;
    uint32_t inactiveMenuColor_ = 0x00808080;
    uint32_t menuBackgroundColor_ = 0x00FFFFFF;
    FontObjectRef captionFont_ = NewFontObject(L"MS Sans Serif");
    FontObjectRef menuFont_ = NewFontObject(L"MS Sans Serif");

    int buttonWidth_ = 0, buttonHeight_ = 0;
    int activeLeftEnd_ = 0, activeRightStart_ = 0, activeRightEnd_ = 0, inactiveOffset_ = 0;
    int captionHeight_ = 0;  // H: height of the caption bitmap
    int borderTile_ = 0;     // t: height (and tile side) of the border bitmap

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
