#pragma once
// Where the controls of the settings dialog sit: every pixel measurement of the dialog is here,
// at 96 DPI (100 percent); the dialog scales them to its own DPI in one place (ScaledControls).
// Rectangles are in the client coordinates of the control's parent: the dialog for the tab strip,
// the pages and the apply button, a page for everything else. A drop-down list's rectangle reaches
// down to the bottom of its open list; its selection field is kListFieldHeight high.

#include "app/SettingsKeys.h"

#include <windows.h>

namespace tvx::settings_layout {

// The dialog's client area.
constexpr int kClientWidth = 644, kClientHeight = 404;

// The pages of the tab strip. Each slot page shows ten slots, one per row, the top row first.
constexpr int kGeneralPage = 0, kFirstSlotPage = 1, kSecondSlotPage = 2, kPageCount = 3;
constexpr int kRowsPerSlotPage = 10;

// The slot on a row of a slot page: slots 0 to 9 top down on the first, 19 down to 10 on the second.
constexpr int SlotOnRow(int page, int row) { return page == kFirstSlotPage ? row : kSlotCount - 1 - row; }
// The page and the row where a slot shows.
constexpr int PageOfSlot(int slot) { return slot < kRowsPerSlotPage ? kFirstSlotPage : kSecondSlotPage; }
constexpr int RowOfSlot(int slot) { return slot < kRowsPerSlotPage ? slot : kSlotCount - 1 - slot; }

// The number a slot's row shows on its check box, as the options dialog names the slot: slot n is n+1.
constexpr int SlotNumber(int slot) { return slot + 1; }

// The tab strip, and the height of its row of tabs, whose text is padded as given.
RECT TabStrip();
constexpr int kTabRowHeight = 25, kTabPaddingX = 6, kTabPaddingY = 3;
// The pages: the display area of the tab strip below its row of tabs.
RECT PageArea();
// The selection field of every drop-down list (the height the dialog's font gave it at 96 DPI).
constexpr int kListFieldHeight = 28;
// The apply button, at the right end of the tab row, above the strip.
RECT ApplyButton();
// The size of the program's icon on the apply button.
constexpr int kApplyIconSize = 16;
constexpr int kApplyIconMargin = 4;  // between the button's left edge and its icon
// How wide the tooltips of the marks and options buttons grow before they wrap.
constexpr int kTipMaxWidth = 420;

// The general page: the show mode, the question box, the four fixed hotkey rows, the full-screen
// box, the web address.
struct GeneralPageLayout {
    RECT showModeLead, showMode, showModeTail;
    RECT askBeforeLaunch;
    RECT fullScreenYield;
    RECT webAddressLabel, webAddress;
};
GeneralPageLayout GeneralPage();

// Fixed hotkey f's row on the general page.
int FixedRowTop(int f);
struct FixedRowLayout {
    RECT enable, modifier, plus, key, keyName, mark;
};
FixedRowLayout FixedRow(int f);

// A row of a slot page (row 0 at the top).
int SlotRowTop(int row);
struct SlotRowLayout {
    RECT enable, modifier, plus, key, icon, path, browse, options, mark;
};
SlotRowLayout SlotRow(int row);
// The row of a slot page at the height y96 of the page (at 96 DPI), the gaps between rows shared
// out to the rows on both sides; -1 above the first row and below the last.
int SlotRowAt(int y96);

}  // namespace tvx::settings_layout
