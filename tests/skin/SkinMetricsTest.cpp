// SkinMetrics: the table the skin is drawn with, against the art it cuts and at every DPI.

#include "skin/ScaledArt.h"
#include "skin/SkinArt.h"
#include "skin/SkinMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx {
namespace {

// At the DPI each scale of the art is drawn for, the table scaled from 96 DPI cuts that art where its
// generator put the pieces: the painter loads that art unstretched there, so a piece the table and
// the art place apart shows as a seam or a cut-off button.
TEST(SkinMetrics, AtEachArtsOwnDpiTheTableFindsThatArtsPieces) {
    for (const SkinArtGeometry& art : kSkinArt) {
        const int dpi = kArtBaseDpi * art.percent / 100;
        ASSERT_EQ(&art, ChooseArt(dpi).art) << dpi;
        const SkinMetrics m = SkinMetricsForDpi(dpi);
        const std::string at = std::to_string(art.percent) + " %";
        const struct {
            const char* what;
            int inArt, inTable;
        } pieces[] = {
            {"caption height", art.captionHeight, m.captionHeight},
            {"left piece's width", art.leftEnd, m.leftPieceWidth},
            {"first middle tile", art.leftEnd, m.middleStart},
            {"middle tile's column", art.middleTileX, m.middleTileX},
            {"middle tile's width", art.middleTileWidth, m.middleTileWidth},
            {"right piece's column", art.rightStart, m.rightPieceX},
            {"right piece's end", art.rightEnd + 1, m.rightPieceX + m.rightPieceWidth},
            {"inactive copy", art.inactiveOffset, m.inactiveOffset},
            {"button strip", art.buttonStripX, m.buttonStripX},
            {"close image", art.closeImageX, m.closeImageX},
            {"button width", art.buttonWidth, m.buttonWidth},
            {"button height", art.buttonHeight, m.buttonHeight},
            {"button top", art.buttonTop, m.buttonTop},
            {"button slot", art.buttonSlot, m.buttonSlot},
            {"close slot's inset", art.buttonRightInset, m.closeSlotInset},
            {"border tile", art.borderTile, m.borderTile},
            {"system menu's left", art.systemMenu.left, static_cast<int>(m.systemMenuArea.left)},
            {"system menu's top", art.systemMenu.top, static_cast<int>(m.systemMenuArea.top)},
            {"system menu's right", art.systemMenu.right, static_cast<int>(m.systemMenuArea.right)},
            {"system menu's bottom", art.systemMenu.bottom, static_cast<int>(m.systemMenuArea.bottom)},
        };
        for (const auto& piece : pieces) EXPECT_EQ(piece.inArt, piece.inTable) << at << ": " << piece.what;
    }
}

// At any DPI the frame's pieces meet and fit their bitmap, and a larger DPI never makes a length
// smaller or a tile number different.
TEST(SkinMetrics, AtEveryDpiThePiecesMeetAndGrowWithTheDpi) {
    const SkinMetrics base = SkinMetricsForDpi(96);
    SkinMetrics previous = SkinMetricsForDpi(72);
    for (int dpi = 72; dpi <= 288; dpi += 12) {
        const SkinMetrics m = SkinMetricsForDpi(dpi);
        EXPECT_EQ(dpi, m.dpi);
        // The middle tile lies between the two pieces' columns, the pressed button images within the
        // strip's height, the inactive copy after the button strip, the badge in the left piece.
        EXPECT_LE(m.leftPieceWidth, m.middleTileX) << dpi;
        EXPECT_LE(m.middleTileX + m.middleTileWidth, m.rightPieceX + m.rightPieceWidth) << dpi;
        EXPECT_LE(2 * m.buttonHeight, m.captionHeight) << dpi;
        EXPECT_LE(m.buttonStripX + 4 * m.buttonWidth, m.inactiveOffset) << dpi;
        EXPECT_LE(m.closeImageX + m.buttonWidth, m.inactiveOffset) << dpi;
        EXPECT_LT(m.systemMenuArea.right, m.leftPieceWidth) << dpi;
        EXPECT_LE(m.titleTop + m.titleHeight, m.captionHeight) << dpi;
        if (dpi > 72) {
            EXPECT_GE(m.captionHeight, previous.captionHeight) << dpi;
            EXPECT_GE(m.borderTile, previous.borderTile) << dpi;
            EXPECT_GE(m.buttonSlot, previous.buttonSlot) << dpi;
            EXPECT_GE(m.menuBarTextGap, previous.menuBarTextGap) << dpi;
            EXPECT_GE(m.popupItemPadding, previous.popupItemPadding) << dpi;
            EXPECT_GE(m.systemMenuArea.right, previous.systemMenuArea.right) << dpi;
        }
        EXPECT_EQ(base.leftEdgeTile, m.leftEdgeTile) << dpi;
        EXPECT_EQ(base.rightEdgeTile, m.rightEdgeTile) << dpi;
        EXPECT_EQ(base.bottomLeftTile, m.bottomLeftTile) << dpi;
        EXPECT_EQ(base.bottomTile, m.bottomTile) << dpi;
        EXPECT_EQ(base.bottomRightTile, m.bottomRightTile) << dpi;
        previous = m;
    }
}

}  // namespace
}  // namespace tvx
