// The tray program in this process, with recording seams: its load (the window, the tray icon, the
// menus, the skin, the registrations), its unload however the program ends, the suspend toggle and
// the tray icon's return after a shell restart.

#include "LoadedProgram.h"

#include "hotkeys/HotkeyIds.h"
#include "hotkeys/RepeatGuard.h"
#include "skin/CaptionPainter.h"
#include "skin/FrameEngine.h"
#include "runtime/ScopeExit.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/main/TrayIcon.h"

#include <shellapi.h>

#include <utility>

namespace tvx {
namespace {

using test::IconAtUnload;
using test::MenuText;
using test::MenuTexts;
using test::TrayIconExists;
using TrayProgramTest = test::LoadedProgram;

TEST_F(TrayProgramTest, StartShowsTheWindowCentredWithItsTrayIconMenusAndSkin) {
    Start();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(hwnd, MainWindowHandle);
    EXPECT_FALSE(HotkeysSuspended);
    EXPECT_TRUE(program().trayIconAdded());
    EXPECT_TRUE(TrayIconExists(hwnd));

    wchar_t caption[64];
    ::GetWindowTextW(hwnd, caption, 64);
    EXPECT_STREQ(L"     Solmira－Praxilon", caption);
    LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    RECT outer;
    ::GetWindowRect(hwnd, &outer);
    EXPECT_EQ(370, outer.right - outer.left);
    EXPECT_GE(outer.bottom - outer.top, 273);
    EXPECT_NEAR(::GetSystemMetrics(SM_CXSCREEN) / 2, (outer.left + outer.right) / 2, 1);
    EXPECT_NEAR(::GetSystemMetrics(SM_CYSCREEN) / 2, (outer.top + outer.bottom) / 2, 1);

    ASSERT_NE(nullptr, window().skin());
    EXPECT_EQ(window().mainMenu(), window().skin()->Engine()->hMenu());  // the skin draws the menu bar
    EXPECT_EQ((std::vector<std::wstring>{L"设置(&S)", L"帮助(&B)"}), MenuTexts(window().mainMenu()));
    EXPECT_EQ((std::vector<std::wstring>{L"设置自启动", L"撤消自启动", L"-", L"清除设置", L"-", L"导出设置...",
                                         L"导入设置...", L"-", L"快捷键设置..."}),
              MenuTexts(::GetSubMenu(window().mainMenu(), 0)));
    EXPECT_EQ((std::vector<std::wstring>{L"帮助", L"-", L"关于..."}), MenuTexts(::GetSubMenu(window().mainMenu(), 1)));
    EXPECT_EQ((std::vector<std::wstring>{L"取消快捷键", L"-", L"设置自启动", L"撤消自启动", L"-", L"清除设置", L"-",
                                         L"导出设置...", L"导入设置...", L"-", L"快捷键设置", L"-", L"帮助", L"关于...",
                                         L"-", L"退出程序"}),
              MenuTexts(window().trayMenu()));
}

TEST_F(TrayProgramTest, StartReportsRegistrationFailuresInOrderAndGoesOn) {
    SlotEnabled[2] = true;
    FixedEnabled[1] = true;
    scratch.store().SaveValue(L"702", L"10");
    scratch.store().SaveValue(L"6001", L"-1");
    Start();
    EXPECT_EQ((std::vector<std::wstring>{L"注册快捷键时快捷键前缀非法", L"无法注册快捷键", L"关机热键注册错误",
                                         L"无法注册开关机与Internet快捷键"}),
              boxes.Texts());
    EXPECT_EQ(L"Tolvenix", boxes.shown[1].title);
    EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.shown[1].style);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_NE(nullptr, window().skin());  // the load went on to its last steps
}

TEST_F(TrayProgramTest, TheCloseBoxAsksNoKeepsItWithAHintYesUnloadsEverything) {
    SlotEnabled[0] = true;
    Start();
    boxes.answers = {IDNO};
    CloseBox();
    ASSERT_TRUE(::IsWindow(hwnd));
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(L"退出后将无法使用快捷键，真的要退出吗？", boxes.shown[0].text);
    EXPECT_EQ(L"退出程序", boxes.shown[0].title);
    EXPECT_EQ(0x24u, boxes.shown[0].style);
    EXPECT_EQ(L"你只要单击窗体的空白处即可隐藏窗体", boxes.shown[1].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.shown[1].style);

    api.calls.clear();
    boxes.shown.clear();
    boxes.answers = {IDYES};
    IconAtUnload icon(hwnd);
    CloseBox();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(23u, api.calls.size());  // every id of both groups unregistered
    for (const auto& call : api.calls) EXPECT_FALSE(call.reg);
    EXPECT_TRUE(icon.Removed());
    EXPECT_FALSE(TrayIconExists(hwnd));
    EXPECT_EQ(nullptr, MainWindowHandle);
    EXPECT_FALSE(MainWindowAlive());
    // Everything the window made is given back.
    EXPECT_EQ(gdiBefore, handle_count::Live(HandleKind::GdiObject));
    EXPECT_EQ(iconsBefore, handle_count::Live(HandleKind::Icon));
    EXPECT_EQ(menusBefore, handle_count::Live(HandleKind::Menu));
}

TEST_F(TrayProgramTest, ExitFromTheTrayMenuAsksOnceAndWindowsEndingAsksNothing) {
    Start();
    boxes.answers = {IDNO};
    program().RunCommand(kExitCommand);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(1u, boxes.shown.size());  // No: nothing else happens
    boxes.answers = {IDYES};
    {
        IconAtUnload icon(hwnd);
        program().RunCommand(kExitCommand);
        EXPECT_TRUE(icon.Removed());
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(2u, boxes.shown.size());

    boxes.shown.clear();
    Start();
    EXPECT_TRUE(::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0));
    {
        IconAtUnload icon(hwnd);
        ::SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
        EXPECT_TRUE(icon.Removed());
    }
    EXPECT_FALSE(::IsWindow(hwnd));

    Start();  // a close from outside (the task manager) does not ask either
    {
        IconAtUnload icon(hwnd);
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(icon.Removed());
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TrayProgramTest, TheToggleChangesTheTrayCaptionAndTheIconReturnsAfterAShellRestart) {
    SlotEnabled[0] = true;
    Start();
    program().RunCommand(kToggleHotkeysCommand);
    EXPECT_TRUE(HotkeysSuspended);
    EXPECT_EQ(L"恢复快捷键", MenuText(window().trayMenu(), 0));
    EXPECT_FALSE(program().trayIconActive());

    // The shell forgets the icon and announces a new taskbar.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd;
    data.uID = 11;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(TrayIconExists(hwnd));
    ::SendMessageW(hwnd, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(TrayIconExists(hwnd));

    program().RunCommand(kToggleHotkeysCommand);
    EXPECT_FALSE(HotkeysSuspended);
    EXPECT_EQ(L"取消快捷键", MenuText(window().trayMenu(), 0));
    EXPECT_TRUE(program().trayIconActive());
}

// A press of the suspend hotkey is the tray menu's toggle. It alone stays registered meanwhile,
// takes new settings at once while the others stay let go, and goes at the unload.
TEST_F(TrayProgramTest, TheSuspendHotkeyTogglesAsTheMenuDoesAndStaysRegisteredMeanwhile) {
    for (const wchar_t* name : {L"0", L"5003"}) scratch.store().SaveValue(name, L"1");
    scratch.store().SaveValue(L"6003", L"2");   // Ctrl
    scratch.store().SaveValue(L"7003", L"80");  // P
    LoadEnableFlags();
    Start();
    ASSERT_TRUE(HeldByThisProgram(MOD_CONTROL, 'P'));
    ASSERT_TRUE(HeldByThisProgram(MOD_ALT, '0'));
    const int suspend = FixedHotkeyId(kSuspendHotkey);
    auto press = [&](UINT key) {
        ::SendMessageW(hwnd, WM_HOTKEY, static_cast<WPARAM>(static_cast<INT_PTR>(suspend)), MAKELPARAM(MOD_CONTROL, key));
        EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));
    };

    api.calls.clear();
    press('P');
    EXPECT_TRUE(HotkeysSuspended);
    EXPECT_EQ(L"恢复快捷键", MenuText(window().trayMenu(), 0));
    EXPECT_FALSE(program().trayIconActive());
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '0'));
    EXPECT_TRUE(HeldByThisProgram(MOD_CONTROL, 'P'));
    for (const test::HotkeyCall& call : api.calls) EXPECT_NE(suspend, call.id);

    scratch.store().SaveValue(L"7003", L"81");  // Q, from an import
    program().TakeReplacedSettings();
    EXPECT_TRUE(HeldByThisProgram(MOD_CONTROL, 'Q'));
    EXPECT_FALSE(HeldByThisProgram(MOD_CONTROL, 'P'));
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '0'));
    EXPECT_TRUE(HotkeysSuspended);

    press('Q');
    EXPECT_FALSE(HotkeysSuspended);
    EXPECT_EQ(L"取消快捷键", MenuText(window().trayMenu(), 0));
    EXPECT_TRUE(program().trayIconActive());
    EXPECT_TRUE(HeldByThisProgram(MOD_ALT, '0'));
    EXPECT_TRUE(boxes.shown.empty());

    ::DestroyWindow(hwnd);
    EXPECT_FALSE(HeldByThisProgram(MOD_CONTROL, 'Q'));
}

// At a slow logon the shell refuses the first adds: they are tried again, with no box meanwhile,
// and the icon asks for the keyboard's protocol once it is there. It goes at the unload.
TEST_F(TrayProgramTest, AnAddThatFailsTwiceIsTriedAgainWithoutABoxAndTheIconGoesAtTheEnd) {
    test::RecordingNotifyIcons icons;
    icons.failAdds = 2;
    TrayProgram::SetTrayRetryDelays({50, 50, 50});
    const auto restore = ScopeExit([] { TrayProgram::SetTrayRetryDelays({}); });
    Start();
    EXPECT_FALSE(program().trayIconAdded());
    EXPECT_TRUE(program().trayIconRetrying());
    ASSERT_TRUE(test::PumpUntil([] { return program().trayIconAdded(); }, 5000));
    EXPECT_FALSE(program().trayIconRetrying());
    EXPECT_EQ(3u, icons.Count(NIM_ADD));
    EXPECT_TRUE(TrayIconExists(hwnd));
    ASSERT_FALSE(icons.calls.empty());
    EXPECT_EQ(static_cast<DWORD>(NIM_SETVERSION), icons.calls.back().message);
    EXPECT_EQ(static_cast<UINT>(NOTIFYICON_VERSION), icons.calls.back().version);
    test::PumpFor(200);  // no more tries once it is there
    EXPECT_EQ(3u, icons.Count(NIM_ADD));
    EXPECT_TRUE(boxes.shown.empty());
    {
        IconAtUnload unload(hwnd);
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(unload.Removed());
    }
}

// An add that never succeeds ends in the box and the window, as a failed add at start did; the
// icon is still taken away at the end (the shell may have shown it late).
TEST_F(TrayProgramTest, AnAddThatNeverSucceedsShowsTheBoxAndTheWindowAndIsRemovedAtTheEnd) {
    test::RecordingNotifyIcons icons;
    icons.failAdds = 1000;
    TrayProgram::SetTrayRetryDelays({30, 30});
    const auto restore = ScopeExit([] { TrayProgram::SetTrayRetryDelays({}); });
    Start();
    EXPECT_TRUE(boxes.shown.empty()) << "a box while the add was still tried";
    ::ShowWindow(hwnd, SW_HIDE);
    ASSERT_TRUE(test::PumpUntil([&] { return !boxes.shown.empty(); }, 5000));
    EXPECT_EQ(L"无法向任务栏加入图标", boxes.shown[0].text);
    EXPECT_EQ(3u, icons.Count(NIM_ADD));
    EXPECT_FALSE(program().trayIconRetrying());
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(1u, icons.Count(NIM_DELETE));
}

int g_trayIconSize = 16;
int TestTrayIconSize() { return g_trayIconSize; }

// "TaskbarCreated" also comes when the taskbar's DPI changes: the icon is added again at the small-
// icon size of that moment (16, 24 and 32 pixels at 96, 144 and 192 DPI), not the start's.
TEST_F(TrayProgramTest, ANewTaskbarGetsTheIconAtItsCurrentSize) {
    test::RecordingNotifyIcons icons;
    SetTrayIconSizeQuery(&TestTrayIconSize);
    const auto restore = ScopeExit([] { SetTrayIconSizeQuery(nullptr); });
    g_trayIconSize = 16;
    Start();
    for (const auto& [dpi, size] : {std::pair{144, 24}, std::pair{192, 32}, std::pair{96, 16}}) {
        SCOPED_TRACE(dpi);
        g_trayIconSize = size;
        ::SendMessageW(hwnd, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
        ASSERT_EQ(static_cast<DWORD>(NIM_SETVERSION), icons.calls.back().message) << "the icon is not there";
        // The add, or where the shell still has the icon, its change.
        const auto& add = icons.calls[icons.calls.size() - 2];
        EXPECT_EQ(size, add.iconSize);
        EXPECT_EQ(window().trayIcon(), add.icon);
        EXPECT_TRUE(TrayIconExists(hwnd));
    }
    // The suspended image follows the size too.
    program().RunCommand(kToggleHotkeysCommand);
    ASSERT_EQ(static_cast<DWORD>(NIM_MODIFY), icons.calls.back().message);
    EXPECT_EQ(16, icons.calls.back().iconSize);
    EXPECT_EQ(window().suspendedIcon(), icons.calls.back().icon);
    program().RunCommand(kToggleHotkeysCommand);
}

}  // namespace
}  // namespace tvx
