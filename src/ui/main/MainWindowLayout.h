#pragma once
// The main window's layout and painting: where its controls sit, the fonts, brush and picture they
// use, and what is drawn into a DC for the client area and the owner-drawn buttons and picture.
// Every length of the layout is in pixels at 96 DPI and goes through Scale (runtime/Dpi.h) at the
// window's DPI. Fonts are made for the same DPI.

#include "runtime/Handles.h"
#include "runtime/Picture.h"

#include <windows.h>

namespace tvx {

// The controls' ids. Each button's id is also the command id of its action, shared with the menu
// items of the same action (MainWindowCommands.h).
enum MainWindowControl : int {
    kSetAutoStartButton = 2000,     // 设置自启动
    kCancelAutoStartButton = 2001,  // 撤消自启动
    kSettingsButton = 2002,         // 热键设置: opens the settings dialog
    kClearSettingsButton = 2003,    // 清除设置
    kHideButton = 2010,             // the tall button "隐藏" that hides the window
    kIntroductionBox = 2020,        // the multi-line introduction text, which never keeps the focus
    kFocusBox = 2021,               // a small edit box below the visible area that takes the focus instead
    kPublisherPicture = 2030,       // the publisher's picture; a click opens the publisher's home page
};

// The first of the buttons in the order Tab moves through them, and whether an id is a button's.
constexpr int kFirstMainWindowButton = kSetAutoStartButton;
bool IsMainWindowButton(int id);

constexpr COLORREF kMainWindowBackColor = 0xFFC0C0;  // BGR
constexpr COLORREF kIntroductionBackColor = 0xFF8080;

// The window's outer bounds at creation at dpi, centred on the screen: 370 pixels wide at 96 DPI,
// and 273 high unless this system's caption and menu bar (for the style, with a menu) are taller than
// the window was laid out for; then it grows so the lower buttons and the picture stay whole, while
// the focus box stays below the visible client area.
RECT InitialMainWindowBounds(DWORD style, int dpi);

// The client area into dc at dpi: the background, a double frame around the picture and rules above
// and below the introduction.
void PaintMainWindowClient(HDC dc, const RECT& area, COLORREF background, int dpi);

// The controls of the main window and what they are drawn with.
class MainWindowLayout {
public:
    // What the hidden window shows, for the window's DPI: the common controls, the fonts, the brush
    // and the picture, then the controls with their tooltip. Made once; a second call does nothing.
    void CreateContent(HWND window);
    // Sizes the window again for the client height it was laid out for, under whatever frame it has
    // now (the skin's is taller than the system's), and fits the introduction to the client area.
    void FitToFrame(HWND window) const;
    // The window's DPI is now dpi: fonts and picture are made for it (the old ones freed once the
    // controls have the new ones) and every control goes to its place at that DPI, keeping its
    // text, state and focus.
    void ChangeDpi(HWND window, int dpi);
    // Every control at its place for the layout's DPI, the introduction ending at the client edge.
    void PlaceControls(HWND window) const;
    int dpi() const { return dpi_; }
    // WM_DRAWITEM of the picture and the buttons; false for any other item.
    bool DrawItem(const DRAWITEMSTRUCT& item) const;
    HBRUSH introductionBrush() const { return introductionBrush_.get(); }
    // Frees the fonts, the brush and the picture once the controls that use them are gone.
    void Release();

private:
    void MakeFontsAndPicture(int dpi);
    void CreateControls(HWND window) const;
    void CreateIntroduction(HWND window, const RECT& bounds, DWORD scrollBar) const;
    void FitIntroduction(HWND window) const;

    int dpi_ = 96;
    UniqueFont windowFont_, buttonFont_, hideButtonFont_, introductionFont_;
    UniqueBrush introductionBrush_;
    Picture picture_;
};

}  // namespace tvx
