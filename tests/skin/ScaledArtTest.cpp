/*
 * Checks, row by row, which art the skin picks for a display's DPI and how one measurement of that
 * art is scaled. Each row goes through ChooseArt, and the returned choice is then asked for the
 * DPI it settled on, the art's own DPI, the factor and a scaled length.
 */
#include "skin/ScaledArt.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

TEST(ScaledArt, TakesTheSmallestArtAtOrAboveTheDisplaysScaleAndScalesItFromThere) {
    struct Case {
        int dpi;
        int percent, captionBitmap;  // the art chosen
        int dpiUsed, artDpi;
        // This is dpiUsed / artDpi: at 120 dpi the 150 percent art gives 120 / 144, which turns 72
        // art pixels into 60.
        double factor;
        int artPixels, displayPixels;  // one measurement of that art on the display
    } cases[] = {
        {96, 100, IDB_TVX_CAPTION, 96, 96, 1.0, 19, 19},
        {72, 100, IDB_TVX_CAPTION, 72, 96, 0.75, 19, 14},         // 14.25
        {0, 100, IDB_TVX_CAPTION, 96, 96, 1.0, 48, 48},           // no DPI: as 96
        {-1, 100, IDB_TVX_CAPTION, 96, 96, 1.0, 48, 48},
        {97, 150, IDB_TVX_CAPTION_150, 97, 144, 97 / 144.0, 72, 49},  // 48.5: halves away from zero
        {120, 150, IDB_TVX_CAPTION_150, 120, 144, 120 / 144.0, 72, 60},
        {120, 150, IDB_TVX_CAPTION_150, 120, 144, 120 / 144.0, 29, 24},  // 24.17
        {120, 150, IDB_TVX_CAPTION_150, 120, 144, 120 / 144.0, 1, 1},
        {144, 150, IDB_TVX_CAPTION_150, 144, 144, 1.0, 29, 29},
        {145, 200, IDB_TVX_CAPTION_200, 145, 192, 145 / 192.0, 96, 73},  // 72.5
        {168, 200, IDB_TVX_CAPTION_200, 168, 192, 0.875, 96, 84},
        {168, 200, IDB_TVX_CAPTION_200, 168, 192, 0.875, 38, 33},  // 33.25
        {192, 200, IDB_TVX_CAPTION_200, 192, 192, 1.0, 38, 38},
        {240, 200, IDB_TVX_CAPTION_200, 240, 192, 1.25, 38, 48},  // 47.5
        {240, 200, IDB_TVX_CAPTION_200, 240, 192, 1.25, -38, -48},
        {288, 200, IDB_TVX_CAPTION_200, 288, 192, 1.5, 0, 0},
        {2000000000, 200, IDB_TVX_CAPTION_200, 2000000000, 192, 2000000000 / 192.0, 0, 0},
    };
    for (const Case& c : cases) {
        const ArtChoice choice = ChooseArt(c.dpi);
        // A null art has to end the test here, because the next checks dereference it.
        ASSERT_NE(nullptr, choice.art) << c.dpi;
        EXPECT_EQ(c.percent, choice.art->percent) << c.dpi;
        EXPECT_EQ(c.captionBitmap, choice.art->captionBitmap) << c.dpi;
        EXPECT_EQ(c.dpiUsed, choice.dpi) << c.dpi;
        EXPECT_EQ(c.artDpi, choice.ArtDpi()) << c.dpi;
        EXPECT_DOUBLE_EQ(c.factor, choice.Factor()) << c.dpi;
        // The message names the length too, since rows share a DPI: at 120, 72 becomes 60, 29
        // becomes 24 and 1 stays 1.
        EXPECT_EQ(c.displayPixels, choice.Scale(c.artPixels)) << c.dpi << " dpi, " << c.artPixels << " px";
    }
}

}  // namespace
}  // namespace tvx
