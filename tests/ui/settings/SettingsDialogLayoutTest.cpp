/*
 * Checks the settings layout on two levels. The plain tests call the layout functions and compare
 * the numbers they return, with no window open. The fixture test opens the real dialog and
 * measures its windows, so it also catches controls that end up somewhere the numbers alone would
 * not show.
 */
#include "ui/settings/SettingsDialogLayout.h"

#include "ui/settings/SettingsDialogFixture.h"

#include <set>
#include <string>
#include <vector>

namespace tvx {
namespace {

using namespace test;
using namespace settings_layout;

TEST(SettingsDialogLayout, EachSlotHasOneRowOnTheSlotPages) {
    const struct {
        // The corners of both pages: slots count up on the first page and down on the second, so
        // row 0 there is slot 19 and row 9 is slot 10.
        int page, row, slot;
    } cases[] = {{kFirstSlotPage, 0, 0}, {kFirstSlotPage, 9, 9}, {kSecondSlotPage, 0, 19}, {kSecondSlotPage, 9, 10}};
    for (const auto& c : cases) EXPECT_EQ(c.slot, SlotOnRow(c.page, c.row)) << c.page << " " << c.row;

    std::set<int> shown;
    for (int page : {kFirstSlotPage, kSecondSlotPage})
        for (int row = 0; row < kRowsPerSlotPage; ++row) shown.insert(SlotOnRow(page, row));
    // The set drops duplicates, so kSlotCount different values running from 0 to kSlotCount - 1
    // leave no slot without a row.
    EXPECT_EQ(static_cast<size_t>(kSlotCount), shown.size());
    EXPECT_EQ(0, *shown.begin());
    EXPECT_EQ(kSlotCount - 1, *shown.rbegin());
}

// Direct children only, hidden ones included, since nothing here asks for visibility.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::string Describe(HWND control) {
    return std::to_string(::GetDlgCtrlID(control));
}

// The full-screen box leaves room above it for a fourth fixed row at the rows' spacing, and the
// web address sits below it.
TEST(SettingsDialogLayout, TheFullScreenBoxLeavesRoomForAFourthFixedRow) {
    const FixedRowLayout third = FixedRow(2), fourth = FixedRow(3);
    const GeneralPageLayout page = GeneralPage();
    EXPECT_EQ(FixedRowTop(2) - FixedRowTop(1), FixedRowTop(3) - FixedRowTop(2));
    EXPECT_LE(third.enable.bottom, fourth.enable.top);
    EXPECT_LE(fourth.modifier.top + kListFieldHeight, page.fullScreenYield.top);
    EXPECT_LE(fourth.enable.bottom, page.fullScreenYield.top);
    EXPECT_LE(page.fullScreenYield.bottom, page.webAddressLabel.top);
    const RECT area = PageArea();
    // Places are relative to the page, so the limit is the area's height: an area from 40 to 440
    // allows a bottom of 400.
    EXPECT_LE(page.webAddress.bottom, area.bottom - area.top);
}

// Every control lies inside its page, and no two controls of a page cover each other: what the
// layout gives fits the dialog as it is made.
TEST_F(OpenedSettingsDialog, EveryControlLiesInsideItsPageAndOverlapsNoOther) {
    Open();
    for (int p = 0; p < kPageCount; ++p) {
        HWND page = C(settings_ids::PageId(p));
        RECT area;
        ::GetClientRect(page, &area);
        const std::vector<HWND> controls = ChildrenOf(page);
        // Without this, a page with no children would pass the loops below unmeasured.
        EXPECT_GT(controls.size(), 10u) << p;
        std::vector<RECT> places;
        for (HWND control : controls) {
            // Screen coordinates at first; mapping both corners makes them comparable with the
            // page's client area.
            RECT r;
            ::GetWindowRect(control, &r);
            ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom)
                << "page " << p << ", control " << Describe(control);
            places.push_back(r);
        }
        for (size_t i = 0; i < places.size(); ++i)
            for (size_t j = i + 1; j < places.size(); ++j) {
                // Shared edges do not count as overlap: a control ending at 100 may touch one
                // starting at 100.
                RECT both;
                EXPECT_FALSE(::IntersectRect(&both, &places[i], &places[j]))
                    << "page " << p << ": " << Describe(controls[i]) << " and " << Describe(controls[j]);
            }
    }
    // The apply button sits above the strip, beside the tabs.
    RECT apply, lastTab, strip;
    ::GetWindowRect(C(settings_ids::kApply), &apply);
    ::GetWindowRect(C(settings_ids::PageId(0)), &strip);
    // Given in the tab control's client coordinates, so it is mapped to the screen to match the
    // other two.
    TabCtrl_GetItemRect(C(settings_ids::kTab), kPageCount - 1, &lastTab);
    ::MapWindowPoints(C(settings_ids::kTab), nullptr, reinterpret_cast<POINT*>(&lastTab), 2);
    EXPECT_LE(apply.bottom, strip.top);
    EXPECT_GE(apply.left, lastTab.right);
}

}  // namespace
}  // namespace tvx
