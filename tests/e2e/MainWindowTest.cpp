// The real program under Wine: the launch question, closing by the close box, hiding and showing
// from the tray icon, suspending from the tray menu.

#include "e2e/ExitQuestion.h"
#include "support/Tolvenix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace tvx {
namespace {

using test::AnswerMessageBox;
using test::CombinationTaken;
using test::Eventually;
using test::FileExists;

using MainWindowProgram = test::TolvenixTest;

TEST_F(MainWindowProgram, WithKjxwAHotkeyLaunchesOnlyAfterYes) {
    const test::MarkerCopy marker(L"e2e-ask-marker.exe");
    const std::wstring& log = marker.log();
    EnableCtrlQ(marker.path());
    store.SaveValue(L"Kjxw", L"1");

    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));  // registered before the window showed

    for (int answer : {IDNO, IDYES}) {
        test::PressKeys(MOD_CONTROL, 'Q');
        auto box = program.WaitForBox(10000);
        ASSERT_TRUE(box) << "no question for answer " << answer;
        EXPECT_EQ(L"快捷键启动", box->title);
        EXPECT_EQ(L"真的要以缺省方式启动\r\n" + marker.path() + L"吗？", box->text);
        ::Sleep(300);
        EXPECT_FALSE(FileExists(log)) << "launched before the answer";
        AnswerMessageBox(*box, answer);
    }
    EXPECT_TRUE(Eventually([&] { return FileExists(log); }, 10000)) << "Yes did not launch the program";

    EXPECT_EQ(0u, program.Stop());
}

TEST_F(MainWindowProgram, TheCloseBoxAsksNoKeepsItRunningYesEndsItAndFreesTheHotkeys) {
    EnableCtrlQ(L"");
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));  // registered before the window showed

    ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);  // what the close box sends
    ASSERT_NO_FATAL_FAILURE(test::DeclineExitQuestion(program.pid()));
    ::Sleep(300);
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));

    ASSERT_TRUE(program.CloseAndConfirm());
    ASSERT_TRUE(program.WaitForExit(15000));
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_TRUE(Eventually([] { return !CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
}

TEST_F(MainWindowProgram, AClickOnTheEmptyAreaHidesItAndTheIconsDoubleClickShowsIt) {
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ::SetForegroundWindow(main);

    // A real click between the picture and the introduction text.
    POINT at = {200, 20};
    ::ClientToScreen(main, &at);
    ASSERT_TRUE(Eventually([&] { return ::WindowFromPoint(at) == main; }, 5000)) << "the window is covered";
    INPUT click[3] = {};
    for (INPUT& input : click) {
        input.type = INPUT_MOUSE;
        input.mi.dx = ::MulDiv(at.x, 65536, ::GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = ::MulDiv(at.y, 65536, ::GetSystemMetrics(SM_CYSCREEN));
    }
    click[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    click[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    // The skinned frame clears the visible style for a moment while the default cursor handling
    // runs (so that handling draws no frame of its own): the window counts as hidden only when it
    // is still hidden a little later. A click that did not arrive is sent again (at most three times).
    auto staysHidden = [&] {
        if (!Eventually([&] { return !::IsWindowVisible(main); }, 2000)) return false;
        ::Sleep(300);
        return !::IsWindowVisible(main);
    };
    bool hidden = false;
    for (int attempt = 0; attempt < 3 && !hidden; ++attempt) {
        ::SendInput(3, click, sizeof(INPUT));
        hidden = staysHidden();
    }
    EXPECT_TRUE(hidden) << "the click did not hide the window";
    EXPECT_TRUE(program.Running());

    ::PostMessageW(main, test::kTrayCallback, test::kTrayIconId, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(main) != FALSE; }, 5000));
    EXPECT_TRUE(program.NoBoxFor(300));
}

TEST_F(MainWindowProgram, TheTrayMenusFirstItemSuspendsAndResumesEveryHotkey) {
    EnableCtrlQ(L"");
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));  // registered before the window showed

    for (bool suspend : {true, false}) {
        // A menu that has just opened does not always take keys yet (a lost Down leaves Enter with
        // nothing chosen): the user opens it and chooses again, once the first try shows no effect.
        bool toggled = false;
        for (int attempt = 0; attempt < 3 && !toggled; ++attempt) {
            HWND menu = program.OpenTrayMenu();
            ASSERT_NE(nullptr, menu) << "no tray menu";
            if (const char* hold = std::getenv("TVX_HOLD_MS")) ::Sleep(static_cast<DWORD>(std::atoi(hold)));  // screenshots
            ::Sleep(100);
            ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);  // the first item
            ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
            ASSERT_TRUE(Eventually([&] { return !::IsWindowVisible(menu); }, 3000)) << "the tray menu stayed open";
            // A probe holds the combination for an instant, and a registration at that instant
            // fails: let the program register again before probing.
            if (!suspend) ::Sleep(500);
            toggled = Eventually([&] { return CombinationTaken(MOD_CONTROL, 'Q') != suspend; }, 3000);
        }
        EXPECT_TRUE(toggled) << (suspend ? "still registered after suspending" : "not registered after resuming");
    }
    EXPECT_EQ(0u, program.Stop());
}

// The taskbar's own calls after the program asked for the keyboard's protocol, from real clicks on
// the icon: a left click ends with NIN_SELECT and does nothing, a right click ends with
// WM_CONTEXTMENU and opens the menu once, a double click opens the window. Under Wine the icon is
// drawn by "Shell_TrayWnd" itself, the newest at its right end.
void ClickTrayIcon(POINT at, DWORD down, DWORD up, int clicks = 1) {
    ::SetCursorPos(at.x, at.y);
    ::Sleep(200);
    for (int i = 0; i < clicks; ++i) {
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = down;
        in[1].mi.dwFlags = up;
        ::SendInput(2, in, sizeof(INPUT));
        if (i + 1 < clicks) ::Sleep(50);
    }
}

TEST_F(MainWindowProgram, ClicksOnTheTrayIconOpenTheMenuOnceAndTheWindowOnADoubleClick) {
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(Eventually([&] { return program.TrayIconShown(); }, 5000));
    HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    ASSERT_NE(nullptr, tray) << "no taskbar";
    RECT bar{};
    ::GetWindowRect(tray, &bar);
    const int icon = ::GetSystemMetrics(SM_CXSMICON);
    const POINT at{bar.right - 2 - icon / 2, (bar.top + bar.bottom) / 2};
    ::ShowWindow(main, SW_HIDE);
    ASSERT_TRUE(Eventually([&] { return !::IsWindowVisible(main); }, 5000));

    ClickTrayIcon(at, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ::Sleep(800);
    EXPECT_TRUE(program.Popups().empty()) << "a left click opened a menu";
    EXPECT_FALSE(::IsWindowVisible(main)) << "a left click opened the window";

    ClickTrayIcon(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(Eventually([&] { return !program.Popups().empty(); }, 5000)) << "no menu after a right click";
    ::Sleep(500);  // the WM_CONTEXTMENU that ends the click has come by now
    test::PressKeys(0, VK_ESCAPE);
    ASSERT_TRUE(Eventually([&] { return program.Popups().empty(); }, 5000)) << "Esc left the menu open";
    ::Sleep(800);
    EXPECT_TRUE(program.Popups().empty()) << "a second menu opened";
    EXPECT_FALSE(::IsWindowVisible(main));

    ClickTrayIcon(at, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2);
    EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(main) != FALSE; }, 5000)) << "a double click did not open it";
    EXPECT_TRUE(program.Popups().empty());
    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
