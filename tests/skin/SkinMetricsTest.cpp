// SkinMetrics: the 96-DPI table the skin is drawn with, and the same table for another DPI.

#include "skin/SkinMetrics.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

TEST(SkinMetrics, At96DpiTheTableIsTheSkinAsDrawn) {
    const SkinMetrics metrics = SkinMetricsForDpi(96);
    EXPECT_EQ(48, metrics.captionHeight);
    EXPECT_EQ(10, metrics.borderTile);
    EXPECT_EQ(19, metrics.buttonWidth);
    EXPECT_EQ(20, metrics.buttonHeight);
    EXPECT_EQ(90, metrics.leftPieceWidth);
    EXPECT_EQ(140, metrics.rightPieceX);
    EXPECT_EQ(101, metrics.rightPieceWidth);
    EXPECT_EQ(400, metrics.inactiveOffset);
    EXPECT_EQ(90, metrics.middleStart);
    EXPECT_EQ(52, metrics.middleTileWidth);
}

TEST(SkinMetrics, AnotherDpiScalesEveryLengthAndNoTileNumber) {
    const SkinMetrics base = SkinMetricsForDpi(96);
    const SkinMetrics doubled = SkinMetricsForDpi(192);
    EXPECT_EQ(2 * base.captionHeight, doubled.captionHeight);
    EXPECT_EQ(2 * base.borderTile, doubled.borderTile);
    EXPECT_EQ(2 * base.buttonSlot, doubled.buttonSlot);
    EXPECT_EQ(2 * base.menuBarTextGap, doubled.menuBarTextGap);
    EXPECT_EQ(2 * base.popupHighlightInset, doubled.popupHighlightInset);
    EXPECT_EQ(2 * base.systemMenuArea.right, doubled.systemMenuArea.right);
    EXPECT_EQ(base.rightEdgeTile, doubled.rightEdgeTile);
    EXPECT_EQ(base.bottomRightTile, doubled.bottomRightTile);
    EXPECT_EQ(72, SkinMetricsForDpi(144).captionHeight);
}

}  // namespace
}  // namespace tvx
