// The menu bar drawn in the caption strip: geometry, looks, hover and Alt+letter.

#include "SkinFixture.h"
#include "skin/MenuBarTracker.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

using namespace tvx;
using namespace tvx::test;

namespace {

HMENU MainMenu() {
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({L"快捷键设置...", L"清除设置"}, 101)), L"设置(&S)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({L"帮助", L"关于"}, 201)), L"帮助(&B)");
    return menu;
}

constexpr COLORREF kNormalText = RGB(0, 0, 0);
constexpr COLORREF kOverText = RGB(255, 0, 0);

TEST(MenuBar, ItemGeometryOfTheMainMenu) {
    MenuBarWindow form(MainMenu());
    ASSERT_EQ(form.bar.ItemCount(), 2);
    const RECT r1 = form.ItemInWindow(1), r2 = form.ItemInWindow(2);
    // The item rectangle is the text rectangle grown by 2: the text starts at (90 + 8, 48 / 2 + 4).
    EXPECT_EQ(r1.left + 2, 98);
    EXPECT_EQ(r1.top + 2, 28);
    EXPECT_EQ(r2.left, r1.right + 7) << "texts 11 pixels apart, rectangles 7";
    EXPECT_EQ(r2.top, r1.top);

    HDC surface = form.painter.work.hdc();
    RECT text = r1;
    InflateRect(&text, -2, -2);
    const RECT ink = InkBox(surface, r1, kCaptionGround);
    ASSERT_FALSE(IsRectEmpty(&ink)) << "the first title is drawn";
    EXPECT_GE(ink.left, text.left);
    EXPECT_GE(ink.top, text.top);
    EXPECT_LE(ink.right, text.right);
    EXPECT_LE(ink.bottom, text.bottom);
    EXPECT_TRUE(HasColor(surface, text, kNormalText));
    EXPECT_FALSE(HasColor(surface, text, kOverText));

    RECT wr{};
    GetWindowRect(form.window.hwnd, &wr);
    const RECT sr = form.bar.ItemScreenRect(1);
    EXPECT_EQ(sr.left, wr.left + r1.left);
    EXPECT_EQ(sr.top, wr.top + r1.top);
    EXPECT_EQ(form.bar.ItemFromPoint(POINT{sr.left, sr.top}), 1);
    EXPECT_EQ(form.bar.ItemFromPoint(POINT{sr.left - 2, sr.top}), 0);
    EXPECT_EQ(form.bar.ItemSubMenu(2), GetSubMenu(form.menu.get(), 1));
    EXPECT_EQ(form.bar.ItemSubMenu(3), nullptr);
    const RECT none = form.bar.ItemScreenRect(0);
    EXPECT_TRUE(IsRectEmpty(&none)) << "no rectangle for an index that names no item";
}

TEST(MenuBar, HotAndPressedLooks) {
    MenuBarWindow form(MainMenu());
    HDC surface = form.painter.work.hdc();
    const RECT item = form.ItemInWindow(1);
    const int midY = (item.top + item.bottom) / 2;
    RECT inner = item;
    InflateRect(&inner, -1, -1);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(light, shadow);

    EXPECT_EQ(PixelAt(surface, item.left, midY), kCaptionGround) << "a plain item has no edge";
    const RECT normalInk = InkBox(surface, inner, kCaptionGround);

    form.bar.SetHotItem(1);  // repaints at once
    EXPECT_EQ(PixelAt(surface, item.left, midY), light) << "hot: raised";
    EXPECT_EQ(PixelAt(surface, item.right - 1, midY), shadow);
    EXPECT_TRUE(HasColor(surface, inner, kOverText));
    EXPECT_FALSE(HasColor(surface, inner, kNormalText));

    form.bar.PressItem(1, true);
    EXPECT_EQ(PixelAt(surface, item.left, midY), shadow) << "pressed under the pointer: sunken";
    EXPECT_EQ(PixelAt(surface, item.right - 1, midY), light);
    const RECT pressedInk = InkBox(surface, inner, kCaptionGround);
    EXPECT_EQ(pressedInk.left, normalInk.left + 1) << "the text moves down and right by one";
    EXPECT_EQ(pressedInk.top, normalInk.top + 1);

    form.bar.SetHotItem(0);
    EXPECT_EQ(PixelAt(surface, item.left, midY), light) << "pressed, pointer elsewhere: raised";
    EXPECT_TRUE(HasColor(surface, inner, kOverText));

    form.bar.PressItem(2, false);  // another item: item 1 stays pressed
    EXPECT_EQ(form.bar.PressedItem(), 1);
    form.bar.PressItem(1, false);
    EXPECT_EQ(form.bar.PressedItem(), -1);
    EXPECT_EQ(PixelAt(surface, item.left, midY), kCaptionGround);
}

TEST(MenuBar, ItemsWithoutPopupAreNeitherDrawnNorCounted) {
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 7, L"命令");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopup({L"a"}, 301)), L"设置(&S)");
    MenuBarWindow form(menu);
    ASSERT_EQ(form.bar.ItemCount(), 1);
    EXPECT_EQ(form.ItemInWindow(1).left + 2, 98) << "the first popup title takes the first place";
    EXPECT_EQ(form.bar.ItemSubMenu(1), GetSubMenu(menu, 1));

    HMENU commands = CreateMenu();
    AppendMenuW(commands, MF_STRING, 7, L"命令");
    MenuBarWindow none(commands);
    EXPECT_EQ(none.bar.ItemCount(), 0);
    const RECT strip{90, 24, 390, 48};
    const RECT ink = InkBox(none.painter.work.hdc(), strip, kCaptionGround);
    EXPECT_TRUE(IsRectEmpty(&ink));
}

TEST(MenuBar, HotItemFollowsThePointerAndClearsAfterItLeaves) {
    MenuBarWindow form(MainMenu());
    const POINT center = form.ItemCenterOnScreen(1);
    MoveMouseTo(center.x, center.y);
    ASSERT_TRUE(PumpUntil([&] { return form.bar.HotItem() == 1; }, 1000));
    EXPECT_EQ(form.bar.HoverInterval(), 50);
    MoveMouseTo(900, 700);  // off the window: no more mouse moves reach it
    const DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return form.bar.HotItem() == 0; }, 1000));
    EXPECT_LT(GetTickCount() - start, 300u);
    PumpUntil([&] { return form.bar.HoverInterval() == 0; }, 300);
    EXPECT_EQ(form.bar.HoverInterval(), 0) << "the timer stops with nothing hot or pressed";
}

// Closes the open popup from a thread timer inside the menu loop and remembers what was open.
struct PopupProbe {
    static PopupProbe* current;
    HMENU seen = nullptr;
    int pressed = 0;
    bool ownerDrawn = false;
    SkinMenuBar* bar = nullptr;
    UINT_PTR timer = 0;

    explicit PopupProbe(SkinMenuBar* menuBar) : bar(menuBar) {
        current = this;
        timer = SetTimer(nullptr, 0, 100, Tick);
    }
    ~PopupProbe() {
        KillTimer(nullptr, timer);
        current = nullptr;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        PopupProbe* probe = current;
        if (!probe) return;
        HWND popup = VisiblePopupWindow();
        if (!popup) return;
        probe->seen = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        probe->pressed = probe->bar->PressedItem();
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(probe->seen, 0, TRUE, &mii);
        probe->ownerDrawn = (mii.fType & MFT_OWNERDRAW) != 0;
        EndMenu();
    }
};
PopupProbe* PopupProbe::current = nullptr;

TEST(MenuBar, AltLetterOpensItsPopup) {
    MenuBarWindow form(MainMenu());
    HMENU first = GetSubMenu(form.menu.get(), 0);
    const auto before = Snapshot(first);
    {
        PopupProbe probe(&form.bar);
        EXPECT_TRUE(form.bar.HandleAltKey('S'));
        EXPECT_EQ(probe.seen, first);
        EXPECT_EQ(probe.pressed, 1);
        EXPECT_TRUE(probe.ownerDrawn) << "popups of the bar are owner-drawn while open";
    }
    EXPECT_EQ(form.bar.PressedItem(), -1);
    EXPECT_EQ(Snapshot(first), before) << "every item is put back after the loop";
    EXPECT_TRUE(form.bar.ItemRecords().empty());

    const size_t opened = form.painter.popups.size();
    EXPECT_FALSE(form.bar.HandleAltKey('X'));
    EXPECT_EQ(form.painter.popups.size(), opened);
}

TEST(MenuBar, AltLetterThroughTheKeyboardHook) {
    MenuBarWindow form(MainMenu());
    PopupProbe probe(&form.bar);
    SendKey(VK_MENU, false);
    SendKey('B', false);
    SendKey('B', true);
    SendKey(VK_MENU, true);
    ASSERT_TRUE(PumpUntil([&] { return probe.seen != nullptr; }, 3000));
    EXPECT_EQ(probe.seen, GetSubMenu(form.menu.get(), 1));
    PumpFor(50);
    EXPECT_FALSE(form.window.SawKey(WM_SYSKEYDOWN, 'B')) << "the used key never reaches the window";
}

}  // namespace
