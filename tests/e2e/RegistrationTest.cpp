// The real program under Wine: exactly the enabled combinations are taken while it runs, a pressed
// combination reaches its window, and everything is free again after it ends.

#include "support/Tolvenix.h"

#include <gtest/gtest.h>


namespace tvx {
namespace {

using test::CombinationTaken;
using test::Eventually;

using RealProgram = test::TolvenixTest;

TEST_F(RealProgram, TakesExactlyTheEnabledCombinationsAndFreesThemAtTheEnd) {
    struct Combination {
        UINT modifiers, key;
        bool enabled;
    };
    // Slot 0: Ctrl+Q; slot 12: defaults (Alt + keypad 2); slot 5: disabled (Alt+5 stays free);
    // fixed 1 (restart): defaults (Win+F11); fixed 2: Alt+Ctrl+W, disabled.
    store.SaveValue(L"0", L"1");
    store.SaveValue(L"700", L"1");
    store.SaveValue(L"1000", L"81");
    store.SaveValue(L"12", L"1");
    store.SaveValue(L"5", L"0");
    store.SaveValue(L"5001", L"1");
    store.SaveValue(L"5002", L"0");
    store.SaveValue(L"6002", L"4");
    store.SaveValue(L"7002", L"87");
    const Combination combinations[] = {{MOD_CONTROL, 'Q', true},
                                        {MOD_ALT, VK_NUMPAD2, true},
                                        {MOD_ALT, '5', false},
                                        {MOD_WIN, VK_F11, true},
                                        {MOD_ALT | MOD_CONTROL, 'W', false},
                                        {MOD_WIN, VK_F10, false}};
    // A program of an earlier test gives its hotkeys back a moment after it ends.
    for (const auto& c : combinations)
        ASSERT_TRUE(Eventually([&] { return !CombinationTaken(c.modifiers, c.key); }, 5000)) << c.key << " taken before start";

    // The window shows at the end of start-up, after every registration. Probing earlier would
    // race with it: a probe that holds a combination for a moment makes the program's own
    // registration fail.
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    for (const auto& c : combinations)
        EXPECT_EQ(c.enabled, CombinationTaken(c.modifiers, c.key)) << "key " << c.key << " mods " << c.modifiers;
    // Closing from outside (as the task manager does) unloads without a question.
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.WaitForExit(15000));
    EXPECT_EQ(0u, program.ExitCode());
    // Released a moment after the owner ends.
    for (const auto& c : combinations)
        EXPECT_TRUE(Eventually([&] { return !CombinationTaken(c.modifiers, c.key); }, 5000)) << c.key << " still taken";
}

TEST_F(RealProgram, APressedHotkeyLaunchesTheSlotsProgram) {
    const test::MarkerCopy marker(L"e2e-slot0-marker.exe");
    const std::wstring& log = marker.log();
    EnableCtrlQ(marker.path());
    store.SaveValue(L"ShowMode", L"2");

    ASSERT_NE(nullptr, program.Start());
    ASSERT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));

    test::PressKeys(MOD_CONTROL, 'Q');
    ASSERT_TRUE(Eventually([&] { return test::FileExists(log); }, 15000))
        << "the marker program was not started";
    EXPECT_TRUE(Eventually([&] { return test::ReadFileBytes(log).find("started show=2") != std::string::npos; }, 5000)) << test::ReadFileBytes(log);

    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
