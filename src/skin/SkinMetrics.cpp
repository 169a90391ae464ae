/*
 * Builds the skin's measurement table for one DPI by starting from the 96-DPI defaults and scaling
 * them in place.
 */
#include "skin/SkinMetrics.h"

#include <initializer_list>

namespace tvx {

SkinMetrics SkinMetricsForDpi(int dpi) {
    SkinMetrics metrics;
    // A zero or negative DPI gets the unscaled table, whose dpi field stays 96.
    if (dpi == 96 || dpi <= 0) return metrics;
    metrics.dpi = dpi;
    // Every length once; the DPI and the five tile numbers stay as they are.
    static_assert(sizeof(SkinMetrics) == 1 * sizeof(int) + 36 * sizeof(int) + 5 * sizeof(int) + sizeof(RECT),
                  "a length added to SkinMetrics is scaled here as well");
    // The loop writes through pointers, so a field listed twice would be scaled twice and one left
    // out would keep its 96-DPI size. MulDiv rounds to the nearest integer: at 144 DPI titleLeft
    // goes from 92 to 138, and titleTop from 11 to 17 (16.5 rounded up).
    for (int* length : {&metrics.captionHeight, &metrics.leftPieceWidth, &metrics.middleTileX,
                        &metrics.middleTileWidth, &metrics.rightPieceX, &metrics.rightPieceWidth,
                        &metrics.inactiveOffset, &metrics.buttonStripX, &metrics.closeImageX,
                        &metrics.buttonWidth, &metrics.buttonHeight, &metrics.middleStart, &metrics.buttonTop,
                        &metrics.buttonSlot, &metrics.closeSlotInset, &metrics.titleLeft, &metrics.titleTop,
                        &metrics.titleHeight, &metrics.titleRightInset, &metrics.menuBarLeft, &metrics.menuBarDrop,
                        &metrics.menuBarFirstText, &metrics.menuBarTextGap, &metrics.menuBarTextTop,
                        &metrics.menuBarItemPadding, &metrics.borderTile, &metrics.popupTextLeft,
                        &metrics.popupShortcutGap, &metrics.popupTextRight, &metrics.popupItemPadding,
                        &metrics.popupSeparatorHeight, &metrics.popupSeparatorThickness, &metrics.popupSeparatorInset,
                        &metrics.popupCheckInset, &metrics.popupCheckShift, &metrics.popupHighlightInset}) {
        *length = MulDiv(*length, dpi, 96);
    }
    // RECT holds LONG, which is a different type from int, so its edges need a loop of their own.
    for (LONG* edge : {&metrics.systemMenuArea.left, &metrics.systemMenuArea.top, &metrics.systemMenuArea.right,
                       &metrics.systemMenuArea.bottom}) {
        *edge = MulDiv(*edge, dpi, 96);
    }
    return metrics;
}

}  // namespace tvx
