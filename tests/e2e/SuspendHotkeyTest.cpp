// The suspend hotkey in the real program under Wine: a press lets go of every other hotkey, so that
// another program can take their combinations, and shows the suspended tray icon; the next press
// takes them again. The suspend hotkey itself stays registered meanwhile.

#include "support/Tolvenix.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvx {
namespace {

using test::CombinationTaken;
using test::Eventually;

// The pixels of the newest icon of the taskbar (its right end), as the screen shows them.
std::vector<COLORREF> NewestTrayIconPixels() {
    std::vector<COLORREF> pixels;
    HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray) return pixels;
    RECT bar{};
    ::GetWindowRect(tray, &bar);
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    const int left = bar.right - 2 - size, top = (bar.top + bar.bottom - size) / 2;
    HDC screen = ::GetDC(nullptr);
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) pixels.push_back(::GetPixel(screen, x, y));
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

using SuspendHotkey = test::TolvenixTest;

TEST_F(SuspendHotkey, APressSuspendsTheOtherHotkeysWithTheTrayIconAndTheNextResumesThem) {
    struct Combination {
        UINT modifiers, key;
    };
    const Combination others[] = {{MOD_CONTROL, 'Q'}, {MOD_WIN, VK_F11}};
    const Combination suspend{MOD_CONTROL, 'P'};
    EnableCtrlQ(L"");
    store.SaveValue(L"5001", L"1");  // restart: Win+F11
    store.SaveValue(L"5003", L"1");
    store.SaveValue(L"6003", L"2");   // Ctrl
    store.SaveValue(L"7003", L"80");  // P
    for (const auto& c : {others[0], others[1], suspend})
        ASSERT_TRUE(Eventually([&] { return !CombinationTaken(c.modifiers, c.key); }, 5000)) << c.key << " taken before start";
    ASSERT_NE(nullptr, program.Start());
    ASSERT_TRUE(Eventually([&] { return program.TrayIconShown(); }, 5000));
    for (const auto& c : {others[0], others[1], suspend}) ASSERT_TRUE(CombinationTaken(c.modifiers, c.key)) << c.key;
    const std::vector<COLORREF> active = NewestTrayIconPixels();
    ASSERT_FALSE(active.empty()) << "no taskbar";

    test::PressKeys(suspend.modifiers, suspend.key);
    for (const auto& c : others)
        EXPECT_TRUE(Eventually([&] { return !CombinationTaken(c.modifiers, c.key); }, 5000)) << c.key << " still taken";
    EXPECT_TRUE(CombinationTaken(suspend.modifiers, suspend.key)) << "the suspend hotkey was let go";
    EXPECT_TRUE(Eventually([&] { return NewestTrayIconPixels() != active; }, 5000)) << "the tray icon did not change";
    {
        // Another program may have the combinations now.
        test::HeldCombination other(MOD_CONTROL, 'Q');
        EXPECT_TRUE(other.held());
    }

    test::PressKeys(suspend.modifiers, suspend.key);
    // A probe holds the combination for an instant, and a registration at that instant fails: let
    // the program register again before probing.
    ::Sleep(500);
    for (const auto& c : others)
        EXPECT_TRUE(Eventually([&] { return CombinationTaken(c.modifiers, c.key); }, 5000)) << c.key << " not taken again";
    EXPECT_TRUE(Eventually([&] { return NewestTrayIconPixels() == active; }, 5000)) << "the tray icon did not come back";
    EXPECT_TRUE(program.NoBoxFor(500));
    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
