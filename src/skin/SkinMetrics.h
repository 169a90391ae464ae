#pragma once
// SkinMetrics: every measurement of the skin in one table: where each piece lies in the two skin
// bitmaps, where the caption painter puts it in the window, and the spacing of the menu bar and of
// its owner-drawn popups. The caption painter and the menu bar read nothing else.
//
// SkinMetrics{} holds the values at 96 DPI: what the bitmaps measure comes from the 100 percent art's
// geometry (kSkinArt[0], written by the generator that draws the bitmaps), the rest is the painter's
// own spacing. SkinMetricsForDpi scales every length for another DPI; whoever uses such a table loads
// the two bitmaps at the same scale (AttachSkin). Tile numbers count tiles and are never scaled.

#include "skin/SkinArt.h"

#include <windows.h>

namespace tvx {

// The art the 96-DPI table measures.
inline constexpr const SkinArtGeometry& kArt96 = kSkinArt[0];
static_assert(kArt96.percent == 100, "the first art is the 100 percent one");

struct SkinMetrics {
    int dpi = 96;  // the DPI the lengths below are for; the skin's fonts are made for it as well

    // ---- The caption bitmap: the title strip (left piece, middle tile, right piece), the caption
    // buttons, and an inactive copy of the strip further right.
    // The bitmap's height: the caption strip's height and the top margin.
    int captionHeight = kArt96.captionHeight;
    int leftPieceWidth = kArt96.leftEnd;  // columns 0 .. 89: the left piece, at the window's left edge
    int middleTileX = kArt96.middleTileX;  // the middle tile, repeated from middleStart up to the right piece
    int middleTileWidth = kArt96.middleTileWidth;
    int rightPieceX = kArt96.rightStart;  // columns 140 .. 240: the right piece, at the window's right edge
    int rightPieceWidth = kArt96.rightEnd - kArt96.rightStart + 1;
    // The inactive copy starts this far right of the active strip.
    int inactiveOffset = kArt96.inactiveOffset;
    // The button images, each buttonWidth x buttonHeight with its pressed image right below it:
    // close from closeImageX, then restore, maximise and minimise from buttonStripX + 1, 2 and 3
    // button widths.
    int buttonStripX = kArt96.buttonStripX;
    int closeImageX = kArt96.closeImageX;
    int buttonWidth = kArt96.buttonWidth;
    int buttonHeight = kArt96.buttonHeight;

    // ---- The caption strip in the window (window coordinates).
    int middleStart = kArt96.leftEnd;  // x of the first middle tile
    int buttonTop = kArt96.buttonTop;
    // The buttons sit right to left in slots one column wider than an image.
    int buttonSlot = kArt96.buttonSlot;
    // The close button's slot ends this far left of the right piece's end.
    int closeSlotInset = kArt96.buttonRightInset;
    RECT systemMenuArea{kArt96.systemMenu.left, kArt96.systemMenu.top, kArt96.systemMenu.right,
                        kArt96.systemMenu.bottom};  // hit-tested as the system menu; the bitmap draws the icon
    // The title, in the upper half of the strip: from titleLeft to titleRightInset left of the
    // window's right edge.
    int titleLeft = 92;
    int titleTop = 11;
    int titleHeight = 18;
    int titleRightInset = 96;
    // The menu bar, in the lower half of the strip: from menuBarLeft to the right piece, its rows
    // starting menuBarDrop below the middle of the strip.
    int menuBarLeft = kArt96.leftEnd;
    int menuBarDrop = 2;

    // ---- The menu bar's items: the first text menuBarFirstText in from the bar's left, texts
    // menuBarTextGap apart, menuBarTextTop below the bar's top; an item's rectangle (its raised or
    // sunken edge) is its text grown by menuBarItemPadding on every side.
    int menuBarFirstText = 8;
    int menuBarTextGap = 11;
    int menuBarTextTop = 2;
    int menuBarItemPadding = 2;

    // ---- The border bitmap: square tiles side by side, borderTile wide and high, that make the
    // side and bottom edges (borderTile is also the left, right and bottom margin).
    int borderTile = kArt96.borderTile;
    int leftEdgeTile = 0;        // tile numbers, counted from 0
    int rightEdgeTile = 4;
    int bottomLeftTile = 2;
    int bottomTile = 3;
    int bottomRightTile = 6;

    // ---- Owner-drawn popup items: caption from popupTextLeft, the shortcut popupShortcutGap right of
    // the widest caption, popupTextRight free after the last text; popupItemPadding added to the
    // text's height.
    int popupTextLeft = 24;
    int popupShortcutGap = 8;
    int popupTextRight = 6;
    int popupItemPadding = 8;
    int popupSeparatorHeight = 6;
    int popupSeparatorThickness = 2;  // the sunken double line of a separator, in the item's middle
    int popupSeparatorInset = 8;      // the line ends this far from either side
    int popupCheckInset = 4;       // the check box: the item grown inwards by this, then ...
    int popupCheckShift = 2;       // ... moved this far right
    int popupHighlightInset = 2;   // the highlight edge stands this far in from either side
};

// The table at a DPI: the 96-DPI values scaled by dpi / 96 (MulDiv), tile numbers unchanged.
SkinMetrics SkinMetricsForDpi(int dpi);

}  // namespace tvx
