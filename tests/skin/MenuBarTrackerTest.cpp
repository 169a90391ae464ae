// Moving between the popups of the skinned menu bar while the system's menu loop runs. The loop
// runs on the test thread; a second thread plays the user.

#include "SkinFixture.h"
#include "skin/MenuBarTracker.h"
#include "support/Input.h"
#include "support/Pump.h"
#include "winmsg/MenuKeyHooks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tvx;
using namespace tvx::test;

namespace {

// Four titles; the first popup starts with a submenu, the second holds commands 201 and 202.
HMENU FourMenus(HMENU& nested) {
    HMENU menu = CreateMenu();
    HMENU first = CreatePopupMenu();
    nested = MakePopup({L"甲", L"乙"}, 111);
    AppendMenuW(first, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), L"子菜单");
    AppendMenuW(first, MF_STRING, 101, L"命令一");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(first), L"一(&1)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({L"二甲", L"二乙"}, 201)), L"二(&2)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({L"三甲"}, 301)), L"三(&3)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({L"四甲"}, 401)), L"四(&4)");
    return menu;
}

struct TrackingTest : ::testing::Test {
    HMENU nested = nullptr;
    MenuBarWindow form{FourMenus(nested)};

    HMENU Popup(int item) { return GetSubMenu(form.menu.get(), item - 1); }

    void SetUp() override {
        // The pointer rests away from the bar: over a title it would switch popups by itself.
        MoveMouseTo(900, 700);
        PumpFor(50);
    }

    bool WaitForPopups(int count) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (form.painter.popupCount.load() >= count) {
                Sleep(60);  // let the popup settle before the next input
                return true;
            }
            Sleep(10);
        }
        return false;
    }

    // Runs the tracker from item start while script plays the user; when the script is done the
    // user presses Esc until the loop has ended.
    int Track(int start, const std::function<void()>& script) {
        std::atomic<bool> finished{false};
        std::thread user([&] {
            script();
            for (int attempt = 0; attempt < 30 && !finished.load(); ++attempt) {
                TapKey(VK_ESCAPE);
                Sleep(100);
            }
        });
        const int result = form.bar.Tracker()->TrackPopup(start);
        finished = true;
        user.join();
        return result;
    }
};

TEST_F(TrackingTest, ArrowKeysMoveToTheNeighbourRoundTheEnds) {
    struct Case {
        int start;
        WORD key;
        int expected;
    };
    for (const Case testCase : {Case{2, VK_RIGHT, 3}, Case{4, VK_RIGHT, 1}, Case{1, VK_LEFT, 4}}) {
        form.painter.popups.clear();
        form.painter.popupCount = 0;
        Track(testCase.start, [&] {
            WaitForPopups(1);
            TapKey(testCase.key);
            WaitForPopups(2);
        });
        ASSERT_GE(form.painter.popups.size(), 2u) << "from " << testCase.start;
        EXPECT_EQ(form.painter.popups[0], Popup(testCase.start));
        EXPECT_EQ(form.painter.popups[1], Popup(testCase.expected)) << "from " << testCase.start;
        EXPECT_EQ(form.bar.Tracker()->InTracking(), false);
        EXPECT_EQ(menu_key_hooks::MenuFilterHookHandle(), nullptr) << "the filter goes with the popup";
        EXPECT_EQ(form.bar.HotItem(), -1);
    }
}

TEST_F(TrackingTest, ArrowsInsideSubmenusAreLeftToTheMenuLoop) {
    Track(1, [&] {
        WaitForPopups(1);
        TapKey(VK_DOWN);   // the submenu item
        Sleep(60);
        TapKey(VK_RIGHT);  // opens the submenu, not the next title
        WaitForPopups(2);
        TapKey(VK_LEFT);   // closes the submenu, not a move to title 4
        Sleep(200);
    });
    ASSERT_GE(form.painter.popups.size(), 2u);
    EXPECT_EQ(form.painter.popups[0], Popup(1));
    EXPECT_EQ(form.painter.popups[1], nested);
    for (HMENU popup : form.painter.popups) EXPECT_NE(popup, Popup(4));
}

TEST_F(TrackingTest, PointerOverAnotherTitleSwitchesAndAPressOnTheOpenTitleKeepsIt) {
    const POINT t1 = form.ItemCenterOnScreen(1), t2 = form.ItemCenterOnScreen(2);
    RECT last = form.ItemInWindow(4);
    bool stillOpen = false;
    int countAfterIdleMoves = -1;
    std::atomic<bool> done{false}, finished{false};
    std::thread user([&] {
        MoveMouseTo(t1.x, t1.y);
        Sleep(100);
        MouseButton(true);  // a click on the title opens its popup
        MouseButton(false);
        WaitForPopups(1);
        MoveMouseTo(100 + last.right + 30, t1.y);  // empty bar space
        Sleep(100);
        MoveMouseTo(t1.x + 1, t1.y);  // the open title itself
        Sleep(100);
        MouseButton(true);  // a press on the open title
        Sleep(60);
        MouseButton(false);
        Sleep(200);
        stillOpen = VisiblePopupWindow() != nullptr;
        countAfterIdleMoves = form.painter.popupCount.load();
        MoveMouseTo(t2.x, t2.y);
        WaitForPopups(2);
        done = true;
        // Esc until the test thread is out of the menu loop again.
        for (int attempt = 0; attempt < 50 && !finished.load(); ++attempt) {
            TapKey(VK_ESCAPE);
            Sleep(100);
        }
    });
    // The condition is only looked at between messages, never inside a menu loop.
    PumpUntil([&] {
        if (done.load()) finished = true;
        return finished.load();
    }, 20000);
    finished = true;
    user.join();
    PumpFor(50);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(countAfterIdleMoves, 1);
    ASSERT_GE(form.painter.popups.size(), 2u);
    EXPECT_EQ(form.painter.popups[0], Popup(1));
    EXPECT_EQ(form.painter.popups[1], Popup(2));
    EXPECT_FALSE(form.bar.Tracker()->InTracking());
}

TEST_F(TrackingTest, AChosenCommandArrivesAsWmCommand) {
    const int result = Track(2, [&] {
        WaitForPopups(1);
        TapKey(VK_DOWN);  // keys the tracker does not use reach the menu loop as they are
        Sleep(60);
        TapKey(VK_DOWN);
        Sleep(60);
        TapKey(VK_RETURN);
        Sleep(100);
    });
    EXPECT_NE(result, 0);
    ASSERT_TRUE(PumpUntil([&] { return !form.window.commands.empty(); }, 1000));
    EXPECT_EQ(form.window.commands, std::vector<WPARAM>{202});
    EXPECT_EQ(Snapshot(Popup(2))[1].type & MFT_OWNERDRAW, 0u) << "restored after the loop";
}

// Opened from the keyboard (Alt and a letter): the first item is highlighted; the first Esc closes
// the popup and leaves the title highlighted with the keys, Left and Right move that highlight,
// Enter opens the highlighted title's popup (again with its first item highlighted), and only the
// second Esc after a popup leaves the bar. No key reaches the window meanwhile.
TEST_F(TrackingTest, FromTheKeyboardTheFirstEscLeavesTheTitleAndTheSecondLeavesTheBar) {
    ASSERT_TRUE(Activate(form.window.hwnd));
    std::atomic<bool> firstHighlighted{false}, secondHighlighted{false}, finished{false};
    std::atomic<int> hotAfterEsc{0}, hotAfterRight{0}, popupsAfterEsc{-1};
    auto firstItemHighlighted = [](HMENU popup) { return (GetMenuState(popup, 0, MF_BYPOSITION) & MF_HILITE) != 0; };
    std::thread user([&] {
        WaitForPopups(1);
        firstHighlighted = firstItemHighlighted(Popup(2));
        TapKey(VK_ESCAPE);
        Sleep(300);
        hotAfterEsc = form.bar.HotItem();
        popupsAfterEsc = VisiblePopupWindow() ? 1 : 0;
        TapKey(VK_RIGHT);
        Sleep(200);
        hotAfterRight = form.bar.HotItem();
        TapKey(VK_RETURN);
        WaitForPopups(2);
        secondHighlighted = firstItemHighlighted(Popup(3));
        TapKey(VK_ESCAPE);
        Sleep(200);
        TapKey(VK_ESCAPE);
        for (int attempt = 0; attempt < 30 && !finished.load(); ++attempt) Sleep(100);
        for (int attempt = 0; attempt < 5 && !finished.load(); ++attempt) {  // only on a failure
            TapKey(VK_ESCAPE);
            Sleep(100);
        }
    });
    form.bar.PressItem(2, true);
    form.bar.Tracker()->TrackPopup(2, true);
    finished = true;
    user.join();
    EXPECT_TRUE(firstHighlighted) << "opened by a key, the first item is highlighted";
    EXPECT_EQ(0, popupsAfterEsc.load()) << "the first Esc closes the popup";
    EXPECT_EQ(2, hotAfterEsc.load()) << "and leaves its title highlighted";
    EXPECT_EQ(3, hotAfterRight.load());
    ASSERT_GE(form.painter.popups.size(), 2u);
    EXPECT_EQ(form.painter.popups[1], Popup(3)) << "Enter opens the highlighted title";
    EXPECT_TRUE(secondHighlighted);
    EXPECT_EQ(form.bar.HotItem(), -1) << "the second Esc leaves the bar";
    EXPECT_FALSE(firstItemHighlighted(Popup(2))) << "no highlight is left for the next opening";
    PumpFor(100);
    EXPECT_FALSE(form.window.SawKey(WM_KEYDOWN, VK_ESCAPE)) << "no Esc reached the window";
    EXPECT_FALSE(form.window.SawKey(WM_KEYDOWN, VK_RIGHT));
}

TEST_F(TrackingTest, NothingIsShownForAMissingItemOrASecondTracking) {
    EXPECT_EQ(form.bar.Tracker()->TrackPopup(9), 0);
    EXPECT_TRUE(form.painter.popups.empty());
    MenuBarTracker detached;
    EXPECT_EQ(detached.TrackPopup(1), 0);
}

}  // namespace
