// What a user sees of the hotkeys in the real program under Wine: a held hotkey launches once, the
// launched program runs in its own folder or the slot's, with the slot's arguments, a running copy
// is brought to the front when the slot asks for that, a launch that fails is told, a combination
// another program holds is told at start, and a second start leaves the first copy alone and in front.

#include "app/SettingsKeys.h"
#include "app/SingleInstance.h"
#include "runtime/Handles.h"
#include "runtime/ScopeExit.h"
#include "support/Tolvenix.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

using test::Eventually;
using test::ReadFileBytes;

// The text of a marker log's field ("cwd=", "args=", "echo=") up to its line's end, in the first
// start (in the last with last).
std::string Field(const std::string& log, const std::string& name, bool last = false) {
    size_t at = last ? log.rfind(name) : log.find(name);
    if (at == std::string::npos) return "(none)";
    at += name.size();
    return log.substr(at, log.find_first_of("\r\n", at) - at);
}

// The windows of the marker programs started with "--window".
std::vector<HWND> MarkerWindows() {
    std::vector<HWND> windows;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"TvxMarkerWindow", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"TvxMarkerWindow", nullptr))
        windows.push_back(w);
    return windows;
}

size_t Starts(const std::wstring& log) {
    std::string text = ReadFileBytes(log);
    size_t count = 0;
    for (size_t at = text.find("started"); at != std::string::npos; at = text.find("started", at + 1)) ++count;
    return count;
}

class Hotkeys : public test::TolvenixTest {
protected:
    // Program slot n enabled with Ctrl and the key, launching path.
    void CtrlSlot(int n, wchar_t key, const std::wstring& path) {
        store.SaveValue(std::to_wstring(n), L"1");
        store.SaveValue(std::to_wstring(700 + n), L"1");  // Ctrl
        store.SaveValue(std::to_wstring(1000 + n), std::to_wstring(static_cast<int>(key)));
        store.SaveValue(std::to_wstring(100 + n), path);
    }
};

TEST_F(Hotkeys, AHeldHotkeyLaunchesOnceAndEachNewPressAgain) {
    const test::MarkerCopy marker(L"e2e-repeat-marker.exe");
    const std::wstring& log = marker.log();
    CtrlSlot(0, 'Q', marker.path());
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
    ASSERT_NE(nullptr, program.Start());

    test::HoldKeys(MOD_CONTROL, 'Q', 8);  // the key down and seven repeats
    ASSERT_TRUE(Eventually([&] { return Starts(log) >= 1; }, 15000)) << "the marker program was not started";
    ::Sleep(1500);  // every launch the repeats could have caused has happened by now
    EXPECT_EQ(1u, Starts(log)) << ReadFileBytes(log);

    test::PressKeys(MOD_CONTROL, 'Q');
    ::Sleep(300);
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return Starts(log) == 3; }, 15000)) << ReadFileBytes(log);
    ::Sleep(500);
    EXPECT_EQ(3u, Starts(log));

    EXPECT_EQ(0u, program.Stop());
}

TEST_F(Hotkeys, TheProgramStartsInItsOwnFolderAndAMissingOneIsTold) {
    // Tolvenix runs in the build's folder; the program lies in a folder of its own.
    const std::wstring folder = test::BinDir() + L"\\e2e-own-folder";
    const test::MarkerCopy marker(L"e2e-own-folder\\marker.exe");
    const std::wstring& log = marker.log();
    const std::wstring missing = folder + L"\\已删除的程序.exe";
    CtrlSlot(0, 'Q', marker.path());
    CtrlSlot(1, 'W', missing);
    ASSERT_NE(nullptr, program.Start());

    test::PressKeys(MOD_CONTROL, 'Q');
    ASSERT_TRUE(Eventually([&] { return Starts(log) == 1; }, 15000)) << "the marker program was not started";
    std::string line = ReadFileBytes(log);
    size_t cwd = line.find("cwd=");
    ASSERT_NE(std::string::npos, cwd) << line;
    std::string started = line.substr(cwd + 4, line.find_first_of("\r\n", cwd) - (cwd + 4));
    EXPECT_EQ(std::string(folder.begin(), folder.end()), started);  // the folder's path is ASCII

    test::PressKeys(MOD_CONTROL, 'W');
    auto box = program.WaitForBox(10000, L"快捷键启动");
    ASSERT_TRUE(box.has_value()) << "a launch of a missing file said nothing";
    EXPECT_NE(std::wstring::npos, box->text.find(missing)) << box->text;
    test::AnswerMessageBox(*box, IDOK);

    EXPECT_EQ(0u, program.Stop());
}

TEST_F(Hotkeys, TheSlotsArgumentsAndStartInFolderReachTheProgramAndTheQuestionNamesThem) {
    const std::wstring folder = test::BinDir() + L"\\e2e-args";
    const std::wstring startIn = test::BinDir() + L"\\e2e start in";
    ::CreateDirectoryW(startIn.c_str(), nullptr);
    const test::MarkerCopy marker(L"e2e-args\\marker.exe");
    const std::wstring& log = marker.log();
    CtrlSlot(0, 'Q', marker.path());
    store.SaveValue(keys::SlotArgs(0), L"--alpha \"two words\"");
    store.SaveValue(keys::SlotStartIn(0), startIn);
    store.SaveValue(L"Kjxw", L"1");
    ASSERT_NE(nullptr, program.Start());

    test::PressKeys(MOD_CONTROL, 'Q');
    auto question = program.WaitForBox(10000, L"快捷键启动");
    ASSERT_TRUE(question.has_value()) << "no launch question";
    EXPECT_EQ(L"真的要以缺省方式启动\r\n" + marker.path() + L" --alpha \"two words\"吗？", question->text);
    test::AnswerMessageBox(*question, IDYES);
    ASSERT_TRUE(Eventually([&] { return Starts(log) == 1; }, 15000)) << "the marker program was not started";
    std::string line = ReadFileBytes(log);
    EXPECT_EQ("--alpha \"two words\"", Field(line, "args=")) << line;
    EXPECT_EQ(std::string(startIn.begin(), startIn.end()), Field(line, "cwd=")) << line;  // ASCII path

    EXPECT_EQ(0u, program.Stop());
    ::RemoveDirectoryW(startIn.c_str());
}

TEST_F(Hotkeys, SwitchToItBringsTheRunningCopyToTheFrontAndWithoutItASecondCopyStarts) {
    const test::MarkerCopy marker(L"e2e-switch-marker.exe");
    const std::wstring& log = marker.log();
    CtrlSlot(0, 'Q', marker.path());
    store.SaveValue(keys::SlotArgs(0), L"--window");
    store.SaveValue(keys::SlotActivate(0), L"1");
    store.SaveValue(L"Kjxw", L"1");  // a running copy is not asked about
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);

    test::PressKeys(MOD_CONTROL, 'Q');
    auto question = program.WaitForBox(10000, L"快捷键启动");  // none runs yet: the normal launch
    ASSERT_TRUE(question.has_value());
    test::AnswerMessageBox(*question, IDYES);
    ASSERT_TRUE(Eventually([] { return MarkerWindows().size() == 1 && ::IsWindowVisible(MarkerWindows()[0]); }, 15000))
        << ReadFileBytes(log);
    HWND running = MarkerWindows()[0];
    ::ShowWindow(running, SW_MINIMIZE);
    ::SetForegroundWindow(main);
    ASSERT_TRUE(Eventually([&] { return ::IsIconic(running) && ::GetForegroundWindow() != running; }, 5000));

    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return !::IsIconic(running) && ::GetForegroundWindow() == running; }, 10000))
        << "iconic " << ::IsIconic(running) << ", foreground " << ::GetForegroundWindow();
    EXPECT_TRUE(program.NoBoxFor(1500));
    EXPECT_EQ(1u, Starts(log)) << ReadFileBytes(log);
    EXPECT_EQ(1u, MarkerWindows().size());

    // With the option off the same press starts a second copy.
    store.RemoveValue(keys::SlotActivate(0));
    test::PressKeys(MOD_CONTROL, 'Q');
    question = program.WaitForBox(10000, L"快捷键启动");
    ASSERT_TRUE(question.has_value());
    test::AnswerMessageBox(*question, IDYES);
    EXPECT_TRUE(Eventually([&] { return Starts(log) == 2 && MarkerWindows().size() == 2; }, 15000)) << ReadFileBytes(log);

    for (HWND w : MarkerWindows()) ::PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Eventually([] { return MarkerWindows().empty(); }, 10000)) << "a marker window stayed";
    EXPECT_EQ(0u, program.Stop());
}

// "Minimize" makes the hotkey show and hide the program: started, minimized, brought back. Windows
// gives the foreground to the window below a window minimized with SW_MINIMIZE; Wine leaves it on
// the minimized window, so only the minimizing is checked here, and that the next press, which then
// finds the program minimized, brings it back.
TEST_F(Hotkeys, WithMinimizeAPressMinimizesTheProgramInFrontAndTheNextBringsItBack) {
    const test::MarkerCopy marker(L"e2e-minimize-marker.exe");
    const std::wstring& log = marker.log();
    CtrlSlot(0, 'Q', marker.path());
    store.SaveValue(keys::SlotArgs(0), L"--window");
    store.SaveValue(keys::SlotActivate(0), L"1");
    store.SaveValue(keys::SlotMinimize(0), L"1");
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);

    test::PressKeys(MOD_CONTROL, 'Q');
    ASSERT_TRUE(Eventually([] { return MarkerWindows().size() == 1 && ::IsWindowVisible(MarkerWindows()[0]); }, 15000))
        << ReadFileBytes(log);
    HWND running = MarkerWindows()[0];
    ASSERT_TRUE(Eventually([&] { return ::GetForegroundWindow() == running; }, 5000))
        << "the started program is not in front: " << ::GetForegroundWindow();

    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return ::IsIconic(running) != FALSE; }, 10000)) << "the program was not minimized";

    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return !::IsIconic(running) && ::GetForegroundWindow() == running; }, 10000))
        << "iconic " << ::IsIconic(running) << ", foreground " << ::GetForegroundWindow();
    EXPECT_TRUE(program.NoBoxFor(500));
    EXPECT_EQ(1u, Starts(log)) << ReadFileBytes(log);
    EXPECT_EQ(1u, MarkerWindows().size());

    ::PostMessageW(running, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Eventually([] { return MarkerWindows().empty(); }, 10000)) << "the marker window stayed";
    EXPECT_EQ(0u, program.Stop());
}

TEST_F(Hotkeys, ACombinationHeldByAnotherProgramIsToldAtStartWhileTheOthersWork) {
    const test::MarkerCopy marker(L"e2e-taken-marker.exe");
    const std::wstring& log = marker.log();
    test::HeldCombination other(MOD_ALT, '3');
    ASSERT_TRUE(other.held());
    store.SaveValue(L"3", L"1");  // program hotkey 4: Alt+3 by default
    store.SaveValue(L"103", L"C:\\Tools\\notepad.exe");
    CtrlSlot(0, 'Q', marker.path());
    store.SaveValue(L"5000", L"1");  // shutdown: Win+F10, free

    program.Launch();
    auto box = program.WaitForBox(30000, L"Tolvenix");
    ASSERT_TRUE(box.has_value()) << "nothing told that Alt+3 could not be taken";
    EXPECT_NE(std::wstring::npos, box->text.find(L"程序快捷键 4（notepad.exe）：Alt+3")) << box->text;
    EXPECT_EQ(std::wstring::npos, box->text.find(L"程序快捷键 1")) << box->text;
    EXPECT_EQ(std::wstring::npos, box->text.find(L"关机热键")) << box->text;
    // The window is up behind the box, and the hotkeys that were taken already work.
    EXPECT_NE(nullptr, program.WaitForMainWindow(5000));
    EXPECT_TRUE(test::CombinationTaken(MOD_WIN, VK_F10));
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return Starts(log) == 1; }, 15000)) << "Ctrl+Q did not work while the box was open";
    test::AnswerMessageBox(*box, IDOK);

    EXPECT_EQ(0u, program.Stop());
}

// What a press must not hand to the shell is refused in a box, and the program and its hotkeys go
// on: slot paths of 1,119 and 32,767 characters, and on the web-address hotkey an address of 4,000
// characters, a file: address and a program's path.
TEST_F(Hotkeys, WhatAPressMustNotHandToTheShellIsRefusedAndTheProgramGoesOn) {
    const test::MarkerCopy markerCopy{L"e2e-refused-marker.exe"};
    const std::wstring& marker = markerCopy.path();
    const std::wstring& log = markerCopy.log();
    const auto closeNotepads = ScopeExit([] {
        for (HWND w; (w = ::FindWindowW(L"Notepad", nullptr)) != nullptr;) ::SendMessageW(w, WM_CLOSE, 0, 0);
    });
    const std::wstring longPath = L"C:\\" + std::wstring(1112, L'a') + L".exe";
    const std::wstring longestPath = L"C:\\" + std::wstring(32760, L'b') + L".exe";
    const std::wstring longAddress = L"http://127.0.0.1:1/" + std::wstring(4000 - 19, L'c');
    CtrlSlot(0, 'Q', longPath);
    CtrlSlot(1, 'W', longestPath);
    CtrlSlot(2, 'R', marker);
    store.SaveValue(keys::FixedEnable(2), L"1");
    store.SaveValue(keys::FixedModifier(2), L"2");  // Ctrl
    store.SaveValue(keys::FixedKey(2), L"69");      // E
    // The previous test's copy may hold its combinations for a moment after its end.
    for (UINT key : {'Q', 'W', 'R', 'E'})
        ASSERT_TRUE(Eventually([key] { return !test::CombinationTaken(MOD_CONTROL, key); }, 5000));
    ASSERT_NE(nullptr, program.Start());

    const std::wstring notWeb = L"上网热键只打开以 http:// 或 https:// 开头的网址";
    struct Case {
        wchar_t key;
        std::wstring webAddress;  // stored before a press of the web-address hotkey
        std::wstring named, reason;
    } cases[] = {
        {'Q', L"", longPath, L"路径过长（1119 个字符，最多 259 个）"},
        {'W', L"", longestPath, L"路径过长（32767 个字符，最多 259 个）"},
        {'E', longAddress, longAddress, L"网址过长（4000 个字符，最多 2083 个）"},
        {'E', L"file:///C:/windows/system32/notepad.exe", L"file:///C:/windows/system32/notepad.exe", notWeb},
        {'E', marker, marker, notWeb},
    };
    for (const Case& c : cases) {
        const std::wstring traced = c.named.substr(0, 40);
        SCOPED_TRACE(std::string(traced.begin(), traced.end()));
        if (!c.webAddress.empty()) store.SaveValue(keys::kWebAddress, c.webAddress);
        test::PressKeys(MOD_CONTROL, c.key);
        auto box = program.WaitForBox(10000, L"快捷键启动");
        ASSERT_TRUE(box.has_value()) << "no refusal box; the program " << (program.Running() ? "runs" : "has ended");
        EXPECT_NE(std::wstring::npos, box->text.find(c.named.substr(0, 80))) << box->text;
        EXPECT_NE(std::wstring::npos, box->text.find(c.reason)) << box->text;
        test::AnswerMessageBox(*box, IDOK);
        ASSERT_TRUE(program.Running());
    }
    ::Sleep(1000);
    EXPECT_EQ(nullptr, ::FindWindowW(L"Notepad", nullptr)) << "the web-address hotkey started Notepad";
    EXPECT_FALSE(test::FileExists(log)) << "the web-address hotkey started a program";

    test::PressKeys(MOD_CONTROL, 'R');
    EXPECT_TRUE(Eventually([&] { return Starts(log) == 1; }, 15000)) << "the hotkeys stopped working";
    EXPECT_EQ(0u, program.Stop());
    ::DeleteFileW(log.c_str());
    ::DeleteFileW(marker.c_str());
}

// The variable as Windows has it for new programs: under HKCU\Environment, announced to every
// top-level window with WM_SETTINGCHANGE "Environment", as the system's dialog does.
void SetUserVariable(const wchar_t* name, const wchar_t* value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_SET_VALUE,
                                               nullptr, &key, nullptr));
    if (value)
        ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>((::lstrlenW(value) + 1) * sizeof(wchar_t)));
    else
        ::RegDeleteValueW(key, name);
    ::RegCloseKey(key);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                          SMTO_ABORTIFHUNG, 5000, &result);
}

TEST_F(Hotkeys, AVariableTheUserSetsReachesTheNextLaunchOnceWindowsAnnouncesIt) {
    const test::MarkerCopy marker(L"e2e-environment-marker.exe");
    const std::wstring& log = marker.log();
    const auto cleanUp = ScopeExit([] { SetUserVariable(L"TVX_MARKER_ECHO", nullptr); });
    SetUserVariable(L"TVX_MARKER_ECHO", nullptr);
    CtrlSlot(0, 'Q', marker.path());
    ASSERT_NE(nullptr, program.Start());

    const struct {
        const wchar_t* value;  // nullptr: removed
        const char* seen;
    } steps[] = {{L"set by the user", "set by the user"}, {L"changed again", "changed again"}, {nullptr, "(unset)"}};
    size_t starts = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.seen);
        SetUserVariable(L"TVX_MARKER_ECHO", step.value);
        test::PressKeys(MOD_CONTROL, 'Q');
        ASSERT_TRUE(Eventually([&] { return Starts(log) == starts + 1; }, 15000)) << "the marker was not started";
        ++starts;
        ::Sleep(200);  // its lines are written whole by now
        EXPECT_EQ(step.seen, Field(ReadFileBytes(log), "echo=", true));
    }
    EXPECT_EQ(0u, program.Stop());
}

TEST_F(Hotkeys, VariablesInASlotLaunchTheExpandedProgramInTheExpandedFolderWithTheExpandedArguments) {
    const std::wstring startIn = test::BinDir() + L"\\e2e expanded start in";
    ::CreateDirectoryW(startIn.c_str(), nullptr);
    const auto removeFolder = ScopeExit([&] { ::RemoveDirectoryW(startIn.c_str()); });
    const test::MarkerCopy marker(L"e2e-expanded-marker.exe");
    const std::wstring& log = marker.log();
    CtrlSlot(0, 'Q', L"%TVX_E2E_BIN%\\e2e-expanded-marker.exe");
    store.SaveValue(keys::SlotArgs(0), L"--word \"%TVX_E2E_WORD%\"");
    store.SaveValue(keys::SlotStartIn(0), L"%TVX_E2E_BIN%\\e2e expanded start in");
    CtrlSlot(1, 'W', L"%TVX_E2E_UNKNOWN%\\e2e-expanded-marker.exe");
    ASSERT_NE(nullptr, program.Start({L"TVX_E2E_BIN=" + test::BinDir(), L"TVX_E2E_WORD=two words"}));

    test::PressKeys(MOD_CONTROL, 'Q');
    ASSERT_TRUE(Eventually([&] { return Starts(log) == 1; }, 15000)) << "the expanded program was not started";
    ::Sleep(200);
    const std::string line = ReadFileBytes(log);
    EXPECT_EQ("--word \"two words\"", Field(line, "args=")) << line;
    EXPECT_EQ(std::string(startIn.begin(), startIn.end()), Field(line, "cwd=")) << line;  // ASCII path

    // An unknown name stays as written, and the box names the path so.
    test::PressKeys(MOD_CONTROL, 'W');
    auto box = program.WaitForBox(10000, L"快捷键启动");
    ASSERT_TRUE(box.has_value()) << "a path with an unknown variable said nothing";
    EXPECT_NE(std::wstring::npos, box->text.find(L"%TVX_E2E_UNKNOWN%\\e2e-expanded-marker.exe")) << box->text;
    test::AnswerMessageBox(*box, IDOK);
    EXPECT_EQ(1u, Starts(log));
    EXPECT_EQ(0u, program.Stop());
}

// A launch that takes 5 s (the test build waits so long before it starts the slow program, as a
// path on a share that does not answer would): meanwhile another hotkey starts its program and the
// tray menu opens.
TEST_F(Hotkeys, ASlowLaunchLeavesTheOtherHotkeysAndTheTrayMenuWorking) {
    const test::MarkerCopy slow(L"e2e-slow-marker.exe");
    const test::MarkerCopy quick(L"e2e-quick-marker.exe");
    CtrlSlot(0, 'Q', slow.path());
    CtrlSlot(1, 'W', quick.path());
    ASSERT_NE(nullptr, program.Start({L"TVX_TEST_SLOW_LAUNCH_PATH=" + slow.path(), L"TVX_TEST_SLOW_LAUNCH_MS=5000"}));

    test::PressKeys(MOD_CONTROL, 'Q');
    const DWORD pressed = ::GetTickCount();
    test::PressKeys(MOD_CONTROL, 'W');
    ASSERT_TRUE(Eventually([&] { return Starts(quick.log()) == 1; }, 4000)) << "the other hotkey waited";
    HWND menu = program.OpenTrayMenu();
    ASSERT_NE(nullptr, menu) << "the tray menu did not open";
    EXPECT_LT(::GetTickCount() - pressed, 4500u) << "the hotkey and the menu took the slow launch's time";
    EXPECT_FALSE(test::FileExists(slow.log())) << "the slow launch was not slow";
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(Eventually([&] { return !::IsWindowVisible(menu); }, 5000));

    EXPECT_TRUE(Eventually([&] { return Starts(slow.log()) == 1; }, 15000)) << "the slow program never started";
    EXPECT_GE(::GetTickCount() - pressed, 4900u);
    EXPECT_EQ(0u, program.Stop());
}

// The program's end waits for no launch: exited during a slow one, it ends at once, with no box.
TEST_F(Hotkeys, AnExitDuringASlowLaunchEndsAtOnceAndShowsNothing) {
    const test::MarkerCopy slow(L"e2e-abandoned-marker.exe");
    CtrlSlot(0, 'Q', slow.path());
    ASSERT_NE(nullptr, program.Start({L"TVX_TEST_SLOW_LAUNCH_PATH=" + slow.path(), L"TVX_TEST_SLOW_LAUNCH_MS=8000"}));

    test::PressKeys(MOD_CONTROL, 'Q');
    ::Sleep(300);
    const DWORD asked = ::GetTickCount();
    ASSERT_TRUE(program.ExitFromTray());
    ASSERT_TRUE(program.WaitForExit(5000)) << "the end waited for the launch";
    EXPECT_LT(::GetTickCount() - asked, 5000u);
    EXPECT_EQ(0u, program.ExitCode());
}

// A running copy whose mutex this start may not open (one started as administrator, seen from the
// normal level; here the test holds such a mutex and no window answers): the start counts it as a
// copy, tries to show it, says that it cannot and ends.
TEST_F(Hotkeys, ASecondStartThatMayNotOpenTheRunningCopysMutexSaysItCannotReachItAndEnds) {
    ASSERT_TRUE(test::NoTolvenixRunning(15000));
    const UniqueKernelHandle held = test::CreateUnopenableMutex(kOneCopyMutexName);
    ASSERT_TRUE(held);

    program.Launch();
    auto box = program.WaitForBox(20000, L"Tolvenix");
    ASSERT_TRUE(box.has_value()) << "the start said nothing";
    EXPECT_EQ(L"Tolvenix 已在运行，但无法显示它的窗口（它可能以管理员身份运行）。", box->text);
    EXPECT_TRUE(program.process().Windows(kMainWindowClass).empty()) << "it started as a first copy";
    test::AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(program.WaitForExit(10000));
    EXPECT_EQ(0u, program.ExitCode());
}

TEST_F(Hotkeys, ASecondStartShowsTheFirstCopyAndEnds) {
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ::ShowWindow(main, SW_HIDE);  // as the window's own "隐藏" does
    ASSERT_TRUE(Eventually([&] { return !::IsWindowVisible(main); }, 5000));

    test::RunningProgram second(test::BinDir() + L"\\Tolvenix.exe");
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.WaitForExit(15000)) << "the second start kept running";
    EXPECT_EQ(0u, second.ExitCode());
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(main) != FALSE; }, 5000)) << "the first copy stayed hidden";
    EXPECT_TRUE(Eventually([&] { return ::GetForegroundWindow() == main; }, 5000));
    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
