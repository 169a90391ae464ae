// Nothing the skin creates outlives what it was created for.

#include "SkinFixture.h"
#include "support/Pump.h"
#include "winmsg/MenuKeyHooks.h"

#include <gtest/gtest.h>

#include <array>

using namespace tvx;
using namespace tvx::test;

namespace {

// One live count per handle kind, indexed by the kind's value, so comparing two results finds a
// leak in one kind even if another kind dropped by as much.
std::array<long, static_cast<int>(HandleKind::Count)> LiveCounts() {
    std::array<long, static_cast<int>(HandleKind::Count)> out{};
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k) out[k] = handle_count::Live(static_cast<HandleKind>(k));
    return out;
}

TEST(SkinLeaks, ThousandEngineAttachDetachCycles) {
    TestWindow window;
    TestModifier modifier(window.hwnd);
    const auto proc = GetWindowLongPtrW(window.hwnd, GWLP_WNDPROC);
    // Taken with the window and modifier already made, so their handles are in both counts.
    const auto before = LiveCounts();
    FrameEngine engine;
    for (int i = 0; i < 1000; ++i) {
        engine.Attach(&modifier);
        // Paints the frame on ten of the cycles (0, 100, up to 900), so handles made for drawing
        // are covered too; wParam 1 asks for the whole frame.
        if (i % 100 == 0) SendMessageW(window.hwnd, WM_NCPAINT, 1, 0);
        engine.Detach();
    }
    // The engine is still alive here, so Detach itself must have released everything, not the
    // destructor.
    EXPECT_EQ(LiveCounts(), before);
    EXPECT_EQ(GetWindowLongPtrW(window.hwnd, GWLP_WNDPROC), proc);
    EXPECT_EQ(GetPropW(window.hwnd, FrameEngine::kImplementationProperty), nullptr);
    EXPECT_EQ(menu_key_hooks::KeyboardHookHandle(), nullptr);
}

TEST(SkinLeaks, ThousandPopupConversionsAndRestores) {
    TestWindow window;
    SkinMenuBar bar;
    bar.Attach(window.hwnd);
    HMENU p = CreatePopupMenu();
    AppendMenuW(p, MF_STRING | MF_CHECKED, 1, L"甲(&A)\tCtrl+A");
    AppendMenuW(p, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(p, MF_STRING | MF_GRAYED, 2, L"乙");
    const auto menuBefore = Snapshot(p);
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    bar.OwnerDrawPopup(p);  // the bar's drawing surface is made once and kept
    bar.RestoreOwnerDraw();
    // The baseline comes after one full conversion and restore, so what the bar makes once and
    // keeps is not taken for a leak.
    const auto before = LiveCounts();
    for (int i = 0; i < 1000; ++i) {
        bar.OwnerDrawPopup(p);
        // Plays the system's part for a menu that is never shown: the item data is read back after
        // each conversion and handed over in the measure and draw structures, as a real menu would
        // do.
        for (int pos = 0; pos < 3; ++pos) {
            MENUITEMINFOW mii{};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_DATA;
            GetMenuItemInfoW(p, static_cast<UINT>(pos), TRUE, &mii);
            MEASUREITEMSTRUCT m{};
            m.CtlType = ODT_MENU;
            m.itemID = GetMenuItemID(p, pos);
            m.itemData = mii.dwItemData;
            bar.MeasureItem(0, reinterpret_cast<LPARAM>(&m));
            DRAWITEMSTRUCT d{};
            d.CtlType = ODT_MENU;
            d.itemID = m.itemID;
            // For a menu item, hwndItem carries the menu's handle, not a window's.
            d.hwndItem = reinterpret_cast<HWND>(p);
            d.hDC = dc.get();
            d.rcItem = RECT{0, 0, 120, 20};
            d.itemData = mii.dwItemData;
            bar.DrawItem(0, reinterpret_cast<LPARAM>(&d));
        }
        bar.RestoreOwnerDraw();
    }
    EXPECT_EQ(LiveCounts(), before);
    EXPECT_EQ(Snapshot(p), menuBefore);
    bar.Detach();
    // The popup belongs to no window's menu, so nothing else would destroy it.
    DestroyMenu(p);
}

}  // namespace
