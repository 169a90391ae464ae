#include "ui/settings/SettingsDialogLayout.h"

namespace tvx::settings_layout {
namespace {

// The left edge and the width of a control in its row.
struct Column {
    int left, width;
};

RECT At(Column column, int top, int height) { return {column.left, top, column.left + column.width, top + height}; }

// Text boxes, key boxes, buttons and check boxes of the rows are one box high; the labels and the
// marks are lower, and sit a little further down so that their text lines up with the boxes' text.
// A label holds one line of the dialog's font with a pixel to spare: at 200 percent the line is
// one pixel more than twice its height at 100.
constexpr int kBoxHeight = 24;
constexpr int kLabelHeight = 21, kLabelDrop = 4;
constexpr int kListDropHeight = 260;

// The tab strip leaves a margin around it, wider at the top, where the apply button sits.
constexpr int kTabMargin = 8, kTabTop = 10;
constexpr int kApplyTop = 4, kApplyWidth = 124, kApplyHeight = 30;
// The pages lie inside the strip's border, below its row of tabs.
constexpr int kPageInset = 4, kPageInsetTop = 4;

// The general page.
// The full-screen box comes after the four fixed hotkeys' rows, then the web address.
constexpr int kShowModeTop = 14, kShowModeLabelTop = 19, kAskTop = 56, kFullScreenYieldTop = 260,
              kWebAddressLabelTop = 298, kWebAddressTop = 322;
constexpr Column kShowModeLead{12, 206}, kShowMode{220, 100}, kShowModeTail{326, 90};
constexpr int kShowModeDropHeight = 200;
constexpr Column kAsk{12, 300}, kFullScreenYield{12, 300}, kWebAddressLabel{12, 200}, kWebAddress{12, 548};

// The enable boxes hold the rows' captions, the longest being "(4).暂停/恢复热键".
constexpr int kFixedRowFirstTop = 100, kFixedRowPitch = 40;
constexpr Column kFixedEnable{12, 160}, kFixedModifier{180, 112}, kFixedPlus{294, 16}, kFixedKey{312, 64},
    kFixedKeyName{384, 100}, kFixedMark{488, 100};

// The slot pages. The enable box is a check box with the row's number ("1" to "20"), centred on its
// row: wide enough for the box, "20" and the focus rectangle around it (40 px at 96 DPI), with room
// to spare. The path box gives up the width the number takes, and the program's icon left of it
// (a small icon with two pixels around it) the width the icon takes; the columns right of it stay put.
constexpr int kSlotRowFirstTop = 12, kSlotRowPitch = 33;
constexpr int kSlotEnableHeight = 22, kSlotEnableDrop = 1;
constexpr Column kSlotEnable{8, 42}, kSlotModifier{54, 112}, kSlotPlus{168, 16}, kSlotKey{186, 96},
    kSlotIcon{288, 20}, kSlotPath{310, 134}, kSlotBrowse{448, 34}, kSlotOptions{486, 48}, kSlotMark{538, 80};

}  // namespace

RECT TabStrip() { return {kTabMargin, kTabTop, kClientWidth - kTabMargin, kClientHeight - kTabMargin}; }

RECT PageArea() {
    const RECT strip = TabStrip();
    return {strip.left + kPageInset, strip.top + kTabRowHeight + kPageInsetTop, strip.right - kPageInset,
            strip.bottom - kPageInset};
}

RECT ApplyButton() {
    const int right = kClientWidth - kTabMargin;
    return {right - kApplyWidth, kApplyTop, right, kApplyTop + kApplyHeight};
}

GeneralPageLayout GeneralPage() {
    GeneralPageLayout page;
    page.showModeLead = At(kShowModeLead, kShowModeLabelTop, kLabelHeight);
    page.showMode = At(kShowMode, kShowModeTop, kShowModeDropHeight);
    page.showModeTail = At(kShowModeTail, kShowModeLabelTop, kLabelHeight);
    page.askBeforeLaunch = At(kAsk, kAskTop, kBoxHeight);
    page.fullScreenYield = At(kFullScreenYield, kFullScreenYieldTop, kBoxHeight);
    page.webAddressLabel = At(kWebAddressLabel, kWebAddressLabelTop, kLabelHeight);
    page.webAddress = At(kWebAddress, kWebAddressTop, kBoxHeight);
    return page;
}

int FixedRowTop(int f) { return kFixedRowFirstTop + kFixedRowPitch * f; }

FixedRowLayout FixedRow(int f) {
    const int top = FixedRowTop(f), labelTop = top + kLabelDrop;
    FixedRowLayout row;
    row.enable = At(kFixedEnable, top, kBoxHeight);
    row.modifier = At(kFixedModifier, top, kListDropHeight);
    row.plus = At(kFixedPlus, labelTop, kLabelHeight);
    row.key = At(kFixedKey, top, kBoxHeight);
    row.keyName = At(kFixedKeyName, labelTop, kLabelHeight);
    row.mark = At(kFixedMark, labelTop, kLabelHeight);
    return row;
}

int SlotRowTop(int row) { return kSlotRowFirstTop + kSlotRowPitch * row; }

SlotRowLayout SlotRow(int row) {
    const int top = SlotRowTop(row), labelTop = top + kLabelDrop;
    SlotRowLayout layout;
    layout.enable = At(kSlotEnable, top + kSlotEnableDrop, kSlotEnableHeight);
    layout.modifier = At(kSlotModifier, top, kListDropHeight);
    layout.plus = At(kSlotPlus, labelTop, kLabelHeight);
    layout.key = At(kSlotKey, top, kBoxHeight);
    layout.icon = At(kSlotIcon, top, kBoxHeight);
    layout.path = At(kSlotPath, top, kBoxHeight);
    layout.browse = At(kSlotBrowse, top, kBoxHeight);
    layout.options = At(kSlotOptions, top, kBoxHeight);
    layout.mark = At(kSlotMark, labelTop, kLabelHeight);
    return layout;
}

int SlotRowAt(int y96) {
    // Each row reaches half the gap between two rows up and down.
    const int gap = kSlotRowPitch - kBoxHeight;
    if (y96 < kSlotRowFirstTop - gap / 2) return -1;
    const int row = (y96 - (kSlotRowFirstTop - gap / 2)) / kSlotRowPitch;
    return row < kRowsPerSlotPage ? row : -1;
}

}  // namespace tvx::settings_layout
