#pragma once
// The skin art's geometry at each scale: written by res/gen/make_skin.py with the bitmaps (its
// docstring draws the caption). A 1x measurement c is floor(c * scale + 0.5) pixels at another
// scale. Pure data: no system headers.

#include "app/ResourceIds.h"

namespace tvx {

struct SkinArtRect {
    int left, top, right, bottom;
};

struct SkinArtGeometry {
    int captionBitmap, borderBitmap, infoBitmap;      // resource ids
    int percent;                                      // the art's scale
    int captionWidth, captionHeight;                  // the caption bitmap
    int leftEnd;                                      // left piece: columns 0 .. leftEnd-1
    int middleTileX, middleTileWidth;                 // the columns the painter repeats from x leftEnd on
    int rightStart, rightEnd;                         // right piece (rightEnd inclusive) ending in the dark edge
    int buttonStripX, closeImageX;                    // restore, maximise, minimise at buttonStripX + 1, 2, 3 widths
    int buttonWidth, buttonHeight;                    // one button image; the pressed ones buttonHeight lower
    int inactiveOffset;                               // the inactive copy of columns 0 .. rightEnd
    int titleGroundEnd, menuGroundTop;                // over the middle: the title ground's end, the menu ground's top row
    SkinArtRect systemMenu;                           // the badge's area, hit-tested as the system menu
    int buttonTop, buttonSlot, buttonRightInset;      // buttons on the panel: top, pitch, close slot's inset from the right
    int borderTile;                                   // the border bitmap: seven tiles of borderTile x borderTile
    int infoWidth, infoHeight;                        // the information picture
};

// One entry per scale, from the smallest: 100, 150 and 200 percent.
inline constexpr SkinArtGeometry kSkinArt[] = {
    {IDB_TVX_CAPTION, IDB_TVX_BORDER, IDB_TVX_INFO,
     100,
     641, 48,
     90,
     91, 52,
     140, 240,
     240, 241,
     19, 20,
     400,
     25, 28,
     {12, 11, 42, 43},
     5, 20, 6,
     10,
     125, 241},
    {IDB_TVX_CAPTION_150, IDB_TVX_BORDER_150, IDB_TVX_INFO_150,
     150,
     962, 72,
     135,
     137, 78,
     210, 361,
     360, 362,
     29, 30,
     600,
     38, 42,
     {18, 17, 63, 65},
     8, 30, 9,
     15,
     188, 362},
    {IDB_TVX_CAPTION_200, IDB_TVX_BORDER_200, IDB_TVX_INFO_200,
     200,
     1282, 96,
     180,
     182, 104,
     280, 481,
     480, 482,
     38, 40,
     800,
     50, 56,
     {24, 22, 84, 86},
     10, 40, 12,
     20,
     250, 482},
};

}  // namespace tvx
