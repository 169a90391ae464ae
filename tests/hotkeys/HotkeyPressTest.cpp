// OnHotkeyPressed: which hotkey ids act, and what each action asks and launches.

#include "app/LaunchLimits.h"
#include "app/ProgramState.h"
#include "app/Publisher.h"
#include "hotkeys/Actions.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/HotkeyPress.h"
#include "hotkeys/RunningWindow.h"
#include "hotkeys/LaunchThread.h"
#include "hotkeys/RepeatGuard.h"
#include "support/Programs.h"
#include "support/Pump.h"
#include "support/Recorders.h"
#include "runtime/Handles.h"
#include "runtime/SystemError.h"
#include "runtime/Text.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace tvx {
namespace {

// wParam as the system delivers it: the 32-bit id sign-extended on x86-64.
WPARAM HotkeyParam(int32_t id) { return static_cast<WPARAM>(static_cast<INT_PTR>(id)); }

// The temporary folder, without its last backslash.
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = temp;
    if (folder.back() == L'\\') folder.pop_back();
    return folder;
}

// Stands for the main window: it shows the refusals the launch threads leave, as the real one does.
LRESULT CALLBACK MainWindowStandIn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kLaunchRefusedMessage) ShowLaunchRefusals();
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND CreateMainWindowStandIn() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &MainWindowStandIn;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TvxHotkeysMainWindow";
    ::RegisterClassW(&wc);  // once; later calls fail harmlessly
    return ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

class HotkeyPress : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramValues();
        window = CreateMainWindowStandIn();
        MainWindowHandle = window;
        store().SaveValue(L"103", L"C:\\Tools\\p.exe");
    }
    void TearDown() override {
        EXPECT_TRUE(test::WaitForLaunches());
        ::DestroyWindow(window);
        test::ResetProgramValues();
    }
    SettingsStore& store() { return scratch.store(); }
    // One whole press: the hotkey, then the key seen released (no key is down in the test), the
    // launch it handed to a launch thread done and a refusal it left shown.
    void Press(int32_t id) {
        OnHotkeyPressed(HotkeyParam(id), 0);
        EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000)) << "the press was never released";
        EXPECT_TRUE(test::WaitForLaunches()) << "a launch did not end";
    }
    // A new press while a box of an earlier one is open: the user let go of the key first, and the
    // box's own message loop saw it released.
    void PressAgain(int32_t id) {
        EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000)) << "the press was never released";
        Press(id);
    }

    HWND window = nullptr;
    test::ScratchStore scratch;
    test::RecordingMessageBoxes boxes;
    test::RecordingSystemActions actions;
};

TEST_F(HotkeyPress, OnlyEnabledTargetsOfTheIdTableAct) {
    SlotEnabled[3] = SlotEnabled[10] = SlotEnabled[19] = true;
    FixedEnabled[2] = true;
    store().SaveValue(L"110", L"ten.exe");
    store().SaveValue(L"119", L"nineteen.exe");
    struct Case {
        int32_t id;
        const wchar_t* launched;  // nullptr: nothing happens
    } cases[] = {
        {SlotHotkeyId(3), L"C:\\Tools\\p.exe"},
        {static_cast<int32_t>(0xFFFFB010), L"ten.exe"},
        {static_cast<int32_t>(0xFFFFB019), L"nineteen.exe"},
        {FixedHotkeyId(2), kDefaultWebAddress},
        {SlotHotkeyId(4), nullptr},                    // disabled slot
        {FixedHotkeyId(0), nullptr},                   // disabled shutdown
        {static_cast<int32_t>(0xFFFFB00A), nullptr},   // belongs to no hotkey
        {0x0000B000, nullptr},                         // not sign-extended: not slot 0
        {FixedHotkeyId(kSuspendHotkey), nullptr},      // disabled suspend hotkey
        {static_cast<int32_t>(0xFFFFB024), nullptr},
    };
    for (const Case& c : cases) {
        actions.shell.clear();
        Press(c.id);
        if (c.launched) {
            ASSERT_EQ(1u, actions.shell.size()) << std::hex << c.id;
            EXPECT_EQ(c.launched, actions.shell[0].file);
        } else {
            EXPECT_TRUE(actions.shell.empty()) << std::hex << c.id;
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(actions.exits.empty());
}

// The suspend hotkey acts in the tray program, which the press hands it to, and only while enabled.
TEST_F(HotkeyPress, TheSuspendHotkeyAsksForTheTogglesWorkOnlyWhileEnabled) {
    const WPARAM suspend = HotkeyParam(FixedHotkeyId(kSuspendHotkey));
    EXPECT_EQ(PressFollowUp::None, OnHotkeyPressed(suspend, 0));
    EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));
    FixedEnabled[kSuspendHotkey] = true;
    EXPECT_EQ(PressFollowUp::ToggleSuspension, OnHotkeyPressed(suspend, 0));
    EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(actions.shell.empty());
    EXPECT_TRUE(actions.exits.empty());
}

// A press that something in front takes (a key box capturing the combination) does not act; its
// key repeats are still one press, offered to nobody, until the key has been seen released.
std::vector<std::pair<UINT, UINT>> g_offered;
bool g_take = true;
bool RecordingTaker(UINT modifiers, UINT keyCode) {
    g_offered.push_back({modifiers, keyCode});
    return g_take;
}

TEST_F(HotkeyPress, APressTakenElsewhereDoesNotActAndItsRepeatsStayOnePress) {
    SlotEnabled[3] = true;
    g_offered.clear();
    g_take = true;
    const WPARAM slot3 = HotkeyParam(SlotHotkeyId(3));
    OnHotkeyPressed(slot3, MAKELPARAM(MOD_ALT, '3'), &RecordingTaker);
    g_take = false;
    OnHotkeyPressed(slot3, MAKELPARAM(MOD_ALT, '3'), &RecordingTaker);  // a key repeat
    EXPECT_EQ((std::vector<std::pair<UINT, UINT>>{{MOD_ALT, '3'}}), g_offered);
    EXPECT_TRUE(actions.shell.empty());

    ASSERT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));
    OnHotkeyPressed(slot3, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, 'K'), &RecordingTaker);  // a new press, not taken
    ASSERT_TRUE(test::WaitForLaunches());
    ASSERT_EQ(2u, g_offered.size());
    EXPECT_EQ((std::pair<UINT, UINT>{MOD_CONTROL | MOD_SHIFT, 'K'}), g_offered[1]);
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(L"C:\\Tools\\p.exe", actions.shell[0].file);
    EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));
}

TEST_F(HotkeyPress, LaunchUsesTheStoredShowModeAndAsksWithItsWord) {
    SlotEnabled[3] = true;
    store().SaveValue(L"Kjxw", L"1");
    struct Case {
        const wchar_t* stored;  // nullptr: no "ShowMode" stored
        int showCode;
        const wchar_t* question;
    } cases[] = {
        {nullptr, SW_SHOWDEFAULT, L"真的要以缺省方式启动\r\nC:\\Tools\\p.exe吗？"},  // first: nothing stored yet
        {L"0", SW_SHOWMAXIMIZED, L"真的要以最大化方式启动\r\nC:\\Tools\\p.exe吗？"},
        {L"1", SW_SHOWDEFAULT, L"真的要以缺省方式启动\r\nC:\\Tools\\p.exe吗？"},
        {L"2", SW_SHOWMINIMIZED, L"真的要以最小化方式启动\r\nC:\\Tools\\p.exe吗？"},
        {L"7", SW_SHOWDEFAULT, L"真的要以缺省方式启动\r\nC:\\Tools\\p.exe吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : L"(none)");
        boxes.shown.clear();
        actions.shell.clear();
        if (c.stored) store().SaveValue(L"ShowMode", c.stored);
        boxes.answers = {IDYES};
        Press(SlotHotkeyId(3));
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(c.question, boxes.shown[0].text);
        EXPECT_EQ(L"快捷键启动", boxes.shown[0].title);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.shown[0].style);
        ASSERT_EQ(1u, actions.shell.size());
        const test::ShellCall& call = actions.shell[0];
        EXPECT_EQ(window, call.owner);
        EXPECT_EQ(L"open", call.verb);
        EXPECT_EQ(L"C:\\Tools\\p.exe", call.file);
        EXPECT_FALSE(call.hasParameters);
        EXPECT_FALSE(call.hasDirectory);
        EXPECT_EQ(c.showCode, call.showCode);
    }
}

TEST_F(HotkeyPress, OnlyKjxwExactlyOneAsksAndNoLaunchesNothing) {
    SlotEnabled[3] = true;
    for (const wchar_t* silent : {L"0", L"01", L" 1", L"True", L"1 ", L""}) {
        boxes.shown.clear();
        actions.shell.clear();
        store().SaveValue(L"Kjxw", silent);
        Press(SlotHotkeyId(3));
        EXPECT_TRUE(boxes.shown.empty()) << silent;
        EXPECT_EQ(1u, actions.shell.size()) << silent;
    }
    store().SaveValue(L"Kjxw", L"1");
    boxes.shown.clear();
    actions.shell.clear();
    boxes.answers = {IDNO};
    Press(SlotHotkeyId(3));
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_TRUE(actions.shell.empty());
}

TEST_F(HotkeyPress, AShowModeThatIsNotANumberLaunchesNothingAndShowsNothing) {
    SlotEnabled[3] = true;
    store().SaveValue(L"Kjxw", L"1");
    for (const wchar_t* bad : {L"abc", L"", L"1.5"}) {
        store().SaveValue(L"ShowMode", bad);
        Press(SlotHotkeyId(3));
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(actions.shell.empty());
}

TEST_F(HotkeyPress, ShutdownAndRestartAskWithNoAsDefaultAndEndTheSessionPlannedOnlyOnYes) {
    FixedEnabled[0] = FixedEnabled[1] = true;
    boxes.answers = {IDNO, IDNO, IDYES, IDYES};
    Press(FixedHotkeyId(0));
    Press(FixedHotkeyId(1));
    EXPECT_TRUE(actions.exits.empty());
    Press(FixedHotkeyId(0));
    Press(FixedHotkeyId(1));
    // A shutdown powers the machine off (EWX_SHUTDOWN alone leaves it on); both are planned.
    const UINT shutdown = EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE, restart = EWX_REBOOT | EWX_FORCE;
    EXPECT_EQ((std::vector<UINT>{shutdown, restart}), actions.exits);
    const DWORD planned = SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;
    EXPECT_EQ((std::vector<DWORD>{planned, planned}), actions.exitReasons);
    EXPECT_EQ(0x80000000u, actions.exitReasons[0]);
    ASSERT_EQ(4u, boxes.shown.size());
    EXPECT_EQ(L"真的要关机吗？请确保你已经保存了所有应保存的数据！", boxes.shown[0].text);
    EXPECT_EQ(L"真的要重启吗？请确保你已经保存了所有应保存的数据！", boxes.shown[1].text);
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(L"快捷键关机", box.title);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2), box.style);
    }
    EXPECT_TRUE(actions.shell.empty());
}

TEST_F(HotkeyPress, AShutdownOrRestartTheSystemRefusesIsToldWithTheSystemsReason) {
    FixedEnabled[0] = FixedEnabled[1] = true;
    actions.endSessionError = ERROR_ACCESS_DENIED;
    boxes.answers = {IDYES, IDOK, IDYES, IDOK};
    Press(FixedHotkeyId(0));
    Press(FixedHotkeyId(1));
    ASSERT_EQ(2u, actions.exits.size());
    ASSERT_EQ(4u, boxes.shown.size());
    EXPECT_EQ(L"无法关机\r\n" + SystemErrorText(ERROR_ACCESS_DENIED), boxes.shown[1].text);
    EXPECT_EQ(L"无法重启\r\n" + SystemErrorText(ERROR_ACCESS_DENIED), boxes.shown[3].text);
    EXPECT_NE(std::wstring::npos, boxes.shown[1].text.find(L"（错误代码 5）"));
    EXPECT_EQ(L"快捷键关机", boxes.shown[1].title);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONERROR), boxes.shown[1].style);
}

TEST_F(HotkeyPress, EveryQuestionActsOnlyOnAnExplicitYesWithTheProgramStillRunning) {
    SlotEnabled[3] = true;
    FixedEnabled[0] = FixedEnabled[1] = true;
    store().SaveValue(L"Kjxw", L"1");
    // A box torn down without an answer (its owner destroyed, the session ending) returns 0 or
    // IDCANCEL; OK is no answer to a question either.
    for (int answer : {IDNO, 0, IDCANCEL, IDOK}) {
        for (int32_t id : {SlotHotkeyId(3), FixedHotkeyId(0), FixedHotkeyId(1)}) {
            boxes.answers = {answer};
            Press(id);
        }
    }
    EXPECT_EQ(12u, boxes.shown.size());
    EXPECT_TRUE(actions.shell.empty());
    EXPECT_TRUE(actions.exits.empty());

    // Yes, but the program ended while the question was open: nothing either.
    for (int32_t id : {SlotHotkeyId(3), FixedHotkeyId(0), FixedHotkeyId(1)}) {
        boxes.answers = {IDYES};
        boxes.duringShow = [] { MainWindowHandle = nullptr; };
        Press(id);
        MainWindowHandle = window;
    }
    EXPECT_TRUE(actions.shell.empty());
    EXPECT_TRUE(actions.exits.empty());
}

TEST_F(HotkeyPress, APressUnderItsOwnOpenQuestionRaisesItInsteadOfAskingAgain) {
    SlotEnabled[3] = SlotEnabled[4] = true;
    FixedEnabled[0] = true;
    store().SaveValue(L"Kjxw", L"1");
    store().SaveValue(L"104", L"C:\\Tools\\q.exe");
    for (int32_t id : {SlotHotkeyId(3), FixedHotkeyId(0)}) {
        SCOPED_TRACE(id);
        boxes.shown.clear();
        boxes.raised.clear();
        boxes.answers = {IDNO};
        boxes.duringShow = [&] { PressAgain(id); };
        Press(id);
        ASSERT_EQ(1u, boxes.shown.size());
        ASSERT_EQ(1u, boxes.raised.size());
        EXPECT_EQ(boxes.shown[0].text, boxes.raised[0].text);
        EXPECT_EQ(boxes.shown[0].title, boxes.raised[0].title);
        EXPECT_TRUE(actions.shell.empty());
        EXPECT_TRUE(actions.exits.empty());
    }
    // Another hotkey under the question asks its own; once a question is closed it asks again.
    boxes.shown.clear();
    boxes.raised.clear();
    boxes.answers = {IDYES, IDNO};
    boxes.duringShow = [&] { PressAgain(SlotHotkeyId(4)); };
    Press(SlotHotkeyId(3));
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_TRUE(boxes.raised.empty());
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(L"C:\\Tools\\q.exe", actions.shell[0].file);
    boxes.answers = {IDYES};
    Press(SlotHotkeyId(3));
    EXPECT_EQ(3u, boxes.shown.size());
    EXPECT_EQ(2u, actions.shell.size());
}

TEST_F(HotkeyPress, WebAddressOpensMaximisedAsStoredWithoutAQuestion) {
    FixedEnabled[2] = true;
    Press(FixedHotkeyId(2));
    store().SaveValue(L"TxtIetNr", L"www.example.org");
    Press(FixedHotkeyId(2));
    ASSERT_EQ(2u, actions.shell.size());
    EXPECT_EQ(kDefaultWebAddress, actions.shell[0].file);
    EXPECT_EQ(L"http://www.example.org", actions.shell[1].file);  // "www." gets "http://"
    for (const auto& call : actions.shell) {
        EXPECT_EQ(window, call.owner);
        EXPECT_EQ(L"open", call.verb);
        EXPECT_EQ(SW_SHOWMAXIMIZED, call.showCode);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HotkeyPress, ASlotStartsInTheFolderOfItsPathAndARefusedLaunchIsTold) {
    SlotEnabled[3] = true;
    const std::wstring folder = TempFolder();
    store().SaveValue(L"103", folder + L"\\gone.exe");
    actions.launchError = ERROR_FILE_NOT_FOUND;
    Press(SlotHotkeyId(3));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(folder, actions.shell[0].directory);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(folder + L"\\gone.exe")) << boxes.shown[0].text;
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"错误代码 2")) << boxes.shown[0].text;

    // A declined elevation prompt is the user's answer, not a failure; an empty path starts nothing.
    actions.launchError = ERROR_CANCELLED;
    Press(SlotHotkeyId(3));
    store().SaveValue(L"103", L"  ");
    Press(SlotHotkeyId(3));
    EXPECT_EQ(2u, actions.shell.size());
    EXPECT_EQ(1u, boxes.shown.size());
}

TEST_F(HotkeyPress, ASlotsOptionsGoToTheLaunchAndItsQuestion) {
    SlotEnabled[3] = true;
    store().SaveValue(L"Kjxw", L"1");
    const std::wstring own = TempFolder();
    const std::wstring chosen = own + L"\\tvx start in";
    ::CreateDirectoryW(chosen.c_str(), nullptr);
    struct Case {
        std::wstring path;
        SlotOptions options;
        const wchar_t* verb;
        std::wstring directory;
        std::wstring questionLine;  // the question's second line
    } cases[] = {
        {own + L"\\p.exe", {L"--alpha \"two words\"", L"", false, false}, L"open", own,
         own + L"\\p.exe --alpha \"two words\"吗？"},
        {own + L"\\p.exe", {L"", chosen, true, false}, L"runas", chosen, own + L"\\p.exe吗？"},
        {own + L"\\p.exe", {L"", L"  ", false, false}, L"open", own, own + L"\\p.exe吗？"},  // blank: its own
        // A shortcut starts in the folder it names, whatever the slot says.
        {own + L"\\p.LNK", {L"-x", chosen, true, false}, L"runas", L"", own + L"\\p.LNK -x吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questionLine);
        boxes.shown.clear();
        actions.shell.clear();
        store().SaveValue(L"103", c.path);
        ASSERT_TRUE(WriteSlotOptions(store(), 3, c.options));
        boxes.answers = {IDYES};
        Press(SlotHotkeyId(3));
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(L"真的要以缺省方式启动\r\n" + c.questionLine, boxes.shown[0].text);
        ASSERT_EQ(1u, actions.shell.size());
        EXPECT_EQ(c.verb, actions.shell[0].verb);
        EXPECT_EQ(c.path, actions.shell[0].file);
        EXPECT_EQ(c.options.args, actions.shell[0].parameters);
        EXPECT_EQ(c.directory, actions.shell[0].directory);
    }

    // A start-in folder that is gone is told, not replaced by another.
    boxes.shown.clear();
    actions.shell.clear();
    ::RemoveDirectoryW(chosen.c_str());
    store().SaveValue(L"103", own + L"\\p.exe");
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"", chosen, false, false}));
    boxes.answers = {IDYES};
    Press(SlotHotkeyId(3));
    EXPECT_TRUE(actions.shell.empty());
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(L"快捷键启动", boxes.shown[1].title);
    EXPECT_NE(std::wstring::npos, boxes.shown[1].text.find(L"起始位置不存在：" + chosen)) << boxes.shown[1].text;
}

// What a refusal box says: what could not be done, the value's first 80 characters, the reason.
std::wstring RefusalText(const wchar_t* what, const std::wstring& value, const std::wstring& reason) {
    return std::wstring(what) + L"\r\n" + (value.size() > 80 ? value.substr(0, 80) + L"…" : value) + L"\r\n\r\n" +
           reason;
}

TEST_F(HotkeyPress, AValueLongerThanALaunchTakesIsToldBeforeAnyQuestionAndNothingStarts) {
    SlotEnabled[3] = true;
    store().SaveValue(L"Kjxw", L"1");
    auto pathOf = [](size_t length) { return L"C:\\" + std::wstring(length - 7, L'p') + L".exe"; };
    const std::wstring fits = L"C:\\Tools\\p.exe";
    struct Case {
        std::wstring path;
        SlotOptions options;
        std::wstring reason;
    } cases[] = {
        {pathOf(1119), {}, L"路径过长（1119 个字符，最多 259 个）"},
        {pathOf(32767), {}, L"路径过长（32767 个字符，最多 259 个）"},
        {pathOf(260), {}, L"路径过长（260 个字符，最多 259 个）"},
        // The long-path prefix does not lift the shell's limit.
        {L"\\\\?\\" + pathOf(1119), {}, L"路径过长（1123 个字符，最多 259 个）"},
        {fits, {std::wstring(32505, L'a'), L"", false, false}, L"参数过长（32505 个字符，最多 32504 个）"},
        {fits, {L"", L"D:\\" + std::wstring(256, L'd'), false, false}, L"起始位置过长（259 个字符，最多 258 个）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        boxes.shown.clear();
        store().SaveValue(L"103", c.path);
        ASSERT_TRUE(WriteSlotOptions(store(), 3, c.options));
        Press(SlotHotkeyId(3));
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(RefusalText(L"无法启动：", c.path, c.reason), boxes.shown[0].text);
        EXPECT_EQ(L"快捷键启动", boxes.shown[0].title);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONERROR), boxes.shown[0].style);
    }
    EXPECT_TRUE(actions.shell.empty());

    // Values of exactly the limits go on to the question and the launch.
    boxes.shown.clear();
    const SlotOptions longest{std::wstring(kArgumentsLimit.maxLength, L'a'), L"", false, false};
    store().SaveValue(L"103", pathOf(kPathLimit.maxLength));
    ASSERT_TRUE(WriteSlotOptions(store(), 3, longest));
    boxes.answers = {IDYES};
    Press(SlotHotkeyId(3));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.shown[0].style);
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(pathOf(kPathLimit.maxLength), actions.shell[0].file);
    EXPECT_EQ(longest.args, actions.shell[0].parameters);
}

TEST_F(HotkeyPress, TheWebHotkeyOpensWebAddressesOnlyAndTellsWhatItRefuses) {
    FixedEnabled[2] = true;
    const std::wstring site = L"http://example.org/";
    const std::wstring notWeb = L"上网热键只打开以 http:// 或 https:// 开头的网址";
    struct Case {
        std::wstring stored;
        std::wstring opened;  // empty: refused
        std::wstring reason;
    } cases[] = {
        {L"http://example.org/a?b=1", L"http://example.org/a?b=1", L""},
        {L"HTTPS://Example.org", L"HTTPS://Example.org", L""},
        {L"  https://example.org/  ", L"https://example.org/", L""},
        {L"www.example.org", L"http://www.example.org", L""},
        {site + std::wstring(2083 - site.size(), L'a'), site + std::wstring(2083 - site.size(), L'a'), L""},
        {site + std::wstring(4000 - site.size(), L'a'), L"", L"网址过长（4000 个字符，最多 2083 个）"},
        {L"file:///C:/windows/system32/notepad.exe", L"", notWeb},
        {L"Z:\\tools\\m3.exe", L"", notWeb},
        {L"C:\\Windows\\notepad.exe", L"", notWeb},
        {L"notepad", L"", notWeb},
        {L"javascript:alert(1)", L"", notWeb},
        {L"http:///etc/passwd", L"", notWeb},
        {L"www.", L"", notWeb},
        {L"", L"", L"未设置网址"},
        {L"   ", L"", L"未设置网址"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 60));
        boxes.shown.clear();
        actions.shell.clear();
        store().SaveValue(L"TxtIetNr", c.stored);
        Press(FixedHotkeyId(2));
        if (!c.opened.empty()) {
            ASSERT_EQ(1u, actions.shell.size());
            EXPECT_EQ(c.opened, actions.shell[0].file);
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        EXPECT_TRUE(actions.shell.empty());
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(RefusalText(L"无法打开网址：", TrimSpaces(c.stored), c.reason), boxes.shown[0].text);
        EXPECT_EQ(L"快捷键启动", boxes.shown[0].title);
    }
}

TEST_F(HotkeyPress, ARefusedLaunchNamesThePathWhereTheSystemsReasonHasAPlaceForIt) {
    SlotEnabled[3] = true;
    const std::wstring path = L"C:\\Tools\\坏 程序.exe";
    store().SaveValue(L"103", path);
    actions.launchError = ERROR_BAD_EXE_FORMAT;
    Press(SlotHotkeyId(3));
    ASSERT_EQ(1u, boxes.shown.size());
    const std::wstring& text = boxes.shown[0].text;
    EXPECT_EQ(std::wstring::npos, text.find(L"%1")) << text;
    // On the box's first line, and in the reason.
    EXPECT_NE(text.find(path), text.rfind(path)) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"（错误代码 193）")) << text;
}

// Which call starts each kind of path: an existing .exe named by its full path directly
// (CreateProcessW), everything the shell does more for through the shell, with the same verb,
// arguments, folder and window state either way.
TEST_F(HotkeyPress, EachKindOfPathStartsThroughItsCall) {
    SlotEnabled[3] = true;
    test::ScratchFolder folder;
    const std::wstring dir = folder.path();
    for (const wchar_t* name : {L"p.exe", L"Upper.EXE", L"doc.txt", L"run.bat", L"s.lnk", L"z.exe", L"tvx-app-paths.exe"})
        test::WriteFileBytes(folder / name, "MZ");
    // A file marked as downloaded: its Zone.Identifier stream (under Wine a file of that name).
    test::WriteFileBytes(folder / L"z.exe:Zone.Identifier", "[ZoneTransfer]\r\nZoneId=3\r\n");
    ::CreateDirectoryW((folder / L"folder.exe").c_str(), nullptr);
    const std::wstring appPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tvx-app-paths.exe";
    HKEY created = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, appPaths.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                               &created, nullptr));
    ::RegCloseKey(created);
    const std::wstring startIn = folder / L"folder.exe";
    struct Case {
        std::wstring path;
        SlotOptions options;
        bool direct;
        const wchar_t* verb;
        std::wstring directory;
    } cases[] = {
        {folder / L"p.exe", {}, true, L"open", dir},
        {folder / L"p.exe", {L"--alpha \"two words\"", startIn, false, false}, true, L"open", startIn},
        {folder / L"Upper.EXE", {}, true, L"open", dir},
        {folder / L"p.exe", {L"-x", L"", true, false}, false, L"runas", dir},        // as administrator
        {folder / L"missing.exe", {}, false, L"open", dir},                          // the shell tells why not
        {folder / L"folder.exe", {}, false, L"open", dir},                           // a folder
        {folder / L"doc.txt", {}, false, L"open", dir},                              // a document
        {folder / L"run.bat", {}, false, L"open", dir},                              // a script
        {folder / L"s.lnk", {L"-x", startIn, false, false}, false, L"open", L""},    // a shortcut starts where it says
        {folder / L"z.exe", {}, false, L"open", dir},                                // downloaded: the zone check
        {folder / L"tvx-app-paths.exe", {}, false, L"open", dir},                    // an App Paths entry of its own
        {L"p.exe", {}, false, L"open", L""},                                         // a bare name: found by the shell
        {L"notepad", {}, false, L"open", L""},
        {L"https://example.org/", {}, false, L"open", L""},                           // a web address
        {dir + L"/p.exe", {}, false, L"open", dir},                                  // not as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        actions.shell.clear();
        store().SaveValue(L"103", c.path);
        ASSERT_TRUE(WriteSlotOptions(store(), 3, c.options));
        Press(SlotHotkeyId(3));
        ASSERT_EQ(1u, actions.shell.size());
        const test::ShellCall& call = actions.shell[0];
        EXPECT_EQ(c.direct, call.direct);
        EXPECT_EQ(c.verb, call.verb);
        EXPECT_EQ(c.path, call.file);
        EXPECT_EQ(c.options.args, call.parameters);
        EXPECT_EQ(c.directory, call.directory);
        EXPECT_EQ(SW_SHOWDEFAULT, call.showCode);
        EXPECT_EQ(c.direct ? nullptr : window, call.owner);
    }
    EXPECT_TRUE(boxes.shown.empty());

    // A program that asks to run as administrator goes to the shell, which asks for the elevation;
    // any other refusal of the direct start is told as the shell's is.
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"-x", L"", false, false}));
    store().SaveValue(L"103", folder / L"p.exe");
    actions.shell.clear();
    actions.startError = kErrorElevationRequired;
    Press(SlotHotkeyId(3));
    ASSERT_EQ(2u, actions.shell.size());
    EXPECT_TRUE(actions.shell[0].direct);
    EXPECT_FALSE(actions.shell[1].direct);
    EXPECT_EQ(L"open", actions.shell[1].verb);
    EXPECT_EQ(L"-x", actions.shell[1].parameters);
    EXPECT_EQ(dir, actions.shell[1].directory);
    EXPECT_TRUE(boxes.shown.empty());
    actions.startError = ERROR_BAD_EXE_FORMAT;
    Press(SlotHotkeyId(3));
    EXPECT_EQ(3u, actions.shell.size());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"快捷键启动", boxes.shown[0].title);
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"错误代码 193")) << boxes.shown[0].text;

    ::RemoveDirectoryW(startIn.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, appPaths.c_str());
}

TEST_F(HotkeyPress, SwitchToItRaisesARunningCopyOrMinimizesItInFrontAndLaunchesOnlyWhenNoneRuns) {
    // This test program is the slot's program; a window of its own stands for the running copy.
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    SlotEnabled[3] = true;
    store().SaveValue(L"Kjxw", L"1");
    store().SaveValue(L"103", self);
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"", L"", false, true}));

    boxes.answers = {IDNO};
    Press(SlotHotkeyId(3));  // no window: the normal launch, question first
    EXPECT_EQ(1u, boxes.shown.size());

    HWND running = ::CreateWindowExW(0, L"STATIC", L"running", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100, nullptr,
                                     nullptr, nullptr, nullptr);
    ::ShowWindow(running, SW_SHOWMINIMIZED);
    Press(SlotHotkeyId(3));
    EXPECT_EQ(1u, boxes.shown.size()) << "a running copy was asked about";
    EXPECT_TRUE(actions.shell.empty());
    EXPECT_TRUE(test::PumpUntil([&] { return !::IsIconic(running) && ::GetForegroundWindow() == running; }, 3000));

    // With "minimize" a press while it is in front minimizes it, the next brings it back (which
    // window takes the foreground meanwhile is seen end to end, with another program's window below).
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"", L"", false, true, true}));
    Press(SlotHotkeyId(3));
    EXPECT_TRUE(test::PumpUntil([&] { return ::IsIconic(running) != FALSE; }, 3000));
    Press(SlotHotkeyId(3));
    EXPECT_TRUE(test::PumpUntil([&] { return !::IsIconic(running) && ::GetForegroundWindow() == running; }, 3000));
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_TRUE(actions.shell.empty());

    // Without the option the press starts another copy.
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {}));
    boxes.answers = {IDYES};
    Press(SlotHotkeyId(3));
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(1u, actions.shell.size());
    ::DestroyWindow(running);
}

// A slot's path, arguments and start-in folder stand for their %NAME% values at the press, before the
// limits and the checks; the stored values keep the names, an unknown name stays as written and the
// web address is taken as it stands.
TEST_F(HotkeyPress, VariablesInASlotAreExpandedBeforeItsChecksAndTheStoredValuesKeepThem) {
    SlotEnabled[3] = true;
    FixedEnabled[2] = true;
    test::ScratchFolder folder;
    test::WriteFileBytes(folder / L"p.exe", "MZ");
    ::CreateDirectoryW((folder / L"start in").c_str(), nullptr);
    const std::wstring longFolder = L"C:\\" + std::wstring(300, L'x');
    ::SetEnvironmentVariableW(L"TVX_TEST_DIR", folder.path().c_str());
    ::SetEnvironmentVariableW(L"TVX_TEST_WORD", L"two words");
    ::SetEnvironmentVariableW(L"TVX_TEST_LONG", longFolder.c_str());
    ::SetEnvironmentVariableW(L"TVX_TEST_UNSET", nullptr);
    struct Case {
        std::wstring path;
        SlotOptions options;
        std::wstring file, parameters, directory;  // the call; file empty: nothing starts
        std::wstring told;                         // in the box, when one is shown
    } cases[] = {
        {L"%TVX_TEST_DIR%\\p.exe", {L"--word \"%TVX_TEST_WORD%\"", L"%tvx_test_dir%\\start in", false, false},
         folder / L"p.exe", L"--word \"two words\"", folder / L"start in", L""},
        {L"%TVX_TEST_UNSET%\\p.exe", {L"%TVX_TEST_UNSET%", L"", false, false}, L"%TVX_TEST_UNSET%\\p.exe",
         L"%TVX_TEST_UNSET%", L"", L"无法启动：\r\n%TVX_TEST_UNSET%\\p.exe\r\n"},
        {L"%TVX_TEST_LONG%\\p.exe", {}, L"", L"", L"", L"路径过长（309 个字符，最多 259 个）"},
        {L"%TVX_TEST_DIR%\\p.exe", {L"", L"%TVX_TEST_DIR%\\gone", false, false}, L"", L"", L"",
         L"起始位置不存在：" + (folder / L"gone")},
    };
    actions.launchError = ERROR_FILE_NOT_FOUND;  // the shell's answer for the unknown name
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.shown.clear();
        actions.shell.clear();
        store().SaveValue(L"103", c.path);
        ASSERT_TRUE(WriteSlotOptions(store(), 3, c.options));
        Press(SlotHotkeyId(3));
        if (c.file.empty()) {
            EXPECT_TRUE(actions.shell.empty());
        } else {
            ASSERT_EQ(1u, actions.shell.size());
            EXPECT_EQ(c.file, actions.shell[0].file);
            EXPECT_EQ(c.parameters, actions.shell[0].parameters);
            EXPECT_EQ(c.directory, actions.shell[0].directory);
        }
        if (c.told.empty()) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(1u, boxes.shown.size());
            EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(c.told)) << boxes.shown[0].text;
        }
        EXPECT_EQ(c.path, store().GetValue(L"103", L""));
        EXPECT_EQ(c.options, ReadSlotOptions(store(), 3));
    }

    // The question names what starts.
    store().SaveValue(L"Kjxw", L"1");
    store().SaveValue(L"103", L"%TVX_TEST_DIR%\\p.exe");
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"%TVX_TEST_WORD%", L"", false, false}));
    boxes.shown.clear();
    boxes.answers = {IDNO};
    Press(SlotHotkeyId(3));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"真的要以缺省方式启动\r\n" + (folder / L"p.exe") + L" two words吗？", boxes.shown[0].text);

    actions.shell.clear();
    store().SaveValue(L"TxtIetNr", L"http://example.org/%TVX_TEST_WORD%");
    Press(FixedHotkeyId(2));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(L"http://example.org/%TVX_TEST_WORD%", actions.shell[0].file);
    for (const wchar_t* name : {L"TVX_TEST_DIR", L"TVX_TEST_WORD", L"TVX_TEST_LONG"}) ::SetEnvironmentVariableW(name, nullptr);
}

// The launch runs on a thread of its own: the press returns at once, another press meanwhile starts
// its program, the shell is called with COM ready on that thread, and a refusal is shown by the main
// thread in its box.
TEST_F(HotkeyPress, ALaunchRunsOnAThreadOfItsOwnWhileThePressesGoOn) {
    SlotEnabled[3] = SlotEnabled[4] = true;
    store().SaveValue(L"104", L"C:\\Tools\\q.exe");
    const UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const DWORD mainThread = ::GetCurrentThreadId();
    std::vector<HRESULT> apartments;  // CoGetApartmentType on each launch thread, in the call
    std::mutex apartmentsLock;
    std::atomic<int> entered{0};  // launches inside the call, each holding its thread
    actions.duringLaunch = [&] {
        ++entered;
        APTTYPE type{};
        APTTYPEQUALIFIER qualifier{};
        const HRESULT apartment = ::CoGetApartmentType(&type, &qualifier);
        {
            const std::lock_guard<std::mutex> held(apartmentsLock);
            apartments.push_back(SUCCEEDED(apartment) && (type == APTTYPE_STA || type == APTTYPE_MAINSTA) ? S_OK
                                                                                                         : E_FAIL);
        }
        ::WaitForSingleObject(release.get(), 10000);
    };
    actions.launchErrors = {ERROR_ACCESS_DENIED, 0};
    DWORD boxThread = 0;
    boxes.duringShow = [&] { boxThread = ::GetCurrentThreadId(); };

    OnHotkeyPressed(HotkeyParam(SlotHotkeyId(3)), 0);  // its launch waits for release
    EXPECT_EQ(1, LaunchThreadsRunning());
    ASSERT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));
    // The second press comes while the first launch holds its thread, and both are inside the call
    // before either is let go: a pool thread that had not yet begun the first launch could
    // otherwise run both in turn.
    ASSERT_TRUE(test::PumpUntil([&] { return entered == 1; }, 10000));
    OnHotkeyPressed(HotkeyParam(SlotHotkeyId(4)), 0);
    EXPECT_EQ(2, LaunchThreadsRunning());
    ASSERT_TRUE(test::PumpUntil([&] { return entered == 2; }, 10000));
    ::SetEvent(release.get());
    ASSERT_TRUE(test::WaitForLaunches());

    ASSERT_EQ(2u, actions.shell.size());
    EXPECT_NE(mainThread, actions.shell[0].thread);
    EXPECT_NE(mainThread, actions.shell[1].thread);
    EXPECT_NE(actions.shell[0].thread, actions.shell[1].thread);
    EXPECT_EQ((std::vector<HRESULT>{S_OK, S_OK}), apartments);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"快捷键启动", boxes.shown[0].title);
    EXPECT_EQ(mainThread, boxThread);
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"错误代码 5")) << boxes.shown[0].text;
}

// A refusal that a launch leaves after the program began to end (its main window gone) is never
// shown, not even by the next main window.
TEST_F(HotkeyPress, ARefusalLeftOnceTheMainWindowWentIsNeverShown) {
    SlotEnabled[3] = true;
    const UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    actions.duringLaunch = [&] { ::WaitForSingleObject(release.get(), 10000); };
    actions.launchError = ERROR_ACCESS_DENIED;
    OnHotkeyPressed(HotkeyParam(SlotHotkeyId(3)), 0);
    ::DestroyWindow(window);  // the unload
    MainWindowHandle = nullptr;
    ::SetEvent(release.get());
    ASSERT_TRUE(test::WaitForLaunches());
    ASSERT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000));

    window = CreateMainWindowStandIn();  // the next load
    MainWindowHandle = window;
    actions.duringLaunch = nullptr;
    actions.launchError = ERROR_BAD_EXE_FORMAT;
    Press(SlotHotkeyId(3));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"错误代码 193")) << boxes.shown[0].text;
}

TEST(ShellLevel, OnlyAnElevatedProgramUnderAShellThatIsNotStartsThroughTheShellUnlessAskedForTheAdministrator) {
    struct Case {
        bool process;
        std::optional<bool> shell;
        bool runAs;
        bool throughShell;
    } cases[] = {
        {true, false, false, true},     {true, false, true, false},  {true, true, false, false},
        {true, std::nullopt, false, false}, {false, false, false, false}, {false, true, false, false},
        {false, std::nullopt, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.throughShell, StartsAtShellLevel(Elevation{c.process, c.shell}, c.runAs))
            << c.process << " " << (c.shell ? *c.shell ? "1" : "0" : "-") << " " << c.runAs;
}

// Run elevated under a shell that is not, a slot starts through the shell's process with everything
// it would have had; where that fails, as it would have started otherwise. "以管理员身份运行" and
// a shell that runs elevated too keep the way of today.
TEST_F(HotkeyPress, AnElevatedProgramStartsTheSlotsProgramAtTheShellsLevel) {
    SlotEnabled[3] = true;
    test::ScratchFolder folder;
    test::WriteFileBytes(folder / L"p.exe", "MZ");
    store().SaveValue(L"103", folder / L"p.exe");
    store().SaveValue(L"ShowMode", L"2");
    actions.elevation = Elevation{true, false};
    ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"-x", L"", false, false}));
    Press(SlotHotkeyId(3));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_TRUE(actions.shell[0].atShellLevel);
    EXPECT_EQ(folder / L"p.exe", actions.shell[0].file);
    EXPECT_EQ(L"-x", actions.shell[0].parameters);
    EXPECT_EQ(folder.path(), actions.shell[0].directory);
    EXPECT_EQ(SW_SHOWMINIMIZED, actions.shell[0].showCode);

    actions.shell.clear();
    actions.shellLevelStarts = false;
    Press(SlotHotkeyId(3));
    ASSERT_EQ(2u, actions.shell.size());
    EXPECT_TRUE(actions.shell[0].atShellLevel);
    EXPECT_TRUE(actions.shell[1].direct);
    EXPECT_EQ(L"-x", actions.shell[1].parameters);

    for (const Elevation& elevation : {Elevation{true, true}, Elevation{true, std::nullopt}, Elevation{true, false}}) {
        const bool runAs = elevation.shell == false;  // the last case asks for the administrator
        actions.elevation = elevation;
        actions.shell.clear();
        ASSERT_TRUE(WriteSlotOptions(store(), 3, {L"-x", L"", runAs, false}));
        Press(SlotHotkeyId(3));
        ASSERT_EQ(1u, actions.shell.size());
        EXPECT_FALSE(actions.shell[0].atShellLevel);
        EXPECT_EQ(runAs ? L"runas" : L"open", actions.shell[0].verb);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(WorkingFolder, IsTheStartInFolderOrTheFolderOfThePathExceptForShortcuts) {
    struct Case {
        const wchar_t* path;
        const wchar_t* startIn;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Tools\\p.exe", L"", L"C:\\Tools"},
        {L"C:\\p.exe", L"", L"C:\\"},
        {L"\\\\server\\share\\a.bat", L"", L"\\\\server\\share"},
        {L"C:\\Links\\Editor.LNK", L"", L""},  // a shortcut starts where it says
        {L"notepad.exe", L"", L""},
        {L"", L"", L""},
        {L"C:\\Tools\\p.exe", L" D:\\工作 目录 ", L"D:\\工作 目录"},
        {L"notepad", L"D:\\Work", L"D:\\Work"},
        {L"C:\\Tools\\p.exe", L"   ", L"C:\\Tools"},
        {L"C:\\Links\\Editor.lnk", L"D:\\Work", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, WorkingFolderOf(c.path, c.startIn)) << c.path << L" / " << c.startIn;
}

// Repeated WM_HOTKEY while the key is down are one press; a press after a seen release is another.
bool g_keyDown = false;
TEST(RepeatGuard, AHeldHotkeyActsOnceAndEachNewPressActsAgain) {
    RepeatGuard guard([](UINT) { return g_keyDown; });
    g_keyDown = true;
    EXPECT_TRUE(guard.Admit(1, 'Q', 1000));
    EXPECT_FALSE(guard.Admit(1, 'Q', 1030));
    EXPECT_TRUE(guard.Admit(2, 'W', 1040));  // another hotkey is not held back
    EXPECT_TRUE(guard.Poll(1050));
    EXPECT_FALSE(guard.Admit(1, 'Q', 1060));
    // Repeats still queued when the key went up are not new presses until the release is seen.
    g_keyDown = false;
    EXPECT_FALSE(guard.Admit(1, 'Q', 1090));
    EXPECT_FALSE(guard.Poll(1100));
    // Nor after it, when they were posted before it: a pump that ran the poll ahead of them.
    EXPECT_FALSE(guard.Admit(1, 'Q', 1095));
    EXPECT_TRUE(guard.Admit(1, 'Q', 1200));
    EXPECT_FALSE(guard.Admit(1, 'Q', 1230));
    EXPECT_FALSE(guard.Poll(1300));
    // The tick count wraps after 49.7 days: the order of times still holds across it.
    g_keyDown = true;
    EXPECT_TRUE(guard.Admit(3, 'E', 0xFFFFFFF0u));
    g_keyDown = false;
    EXPECT_FALSE(guard.Poll(0xFFFFFFFAu));
    EXPECT_FALSE(guard.Admit(3, 'E', 0xFFFFFFF5u));
    EXPECT_TRUE(guard.Admit(3, 'E', 0x10u));
}

// A hotkey used rarely (shut down, restart) meets any time since its last release: each press is
// admitted, and a held key's repeats are still dropped. Times are those of the tick counter, which
// wraps after 49.7 days; the clock is the one that does not.
ULONGLONG g_clock = 0;
TEST(RepeatGuard, APressIsAdmittedHowEverLongAgoTheLastReleaseWas) {
    constexpr ULONGLONG kDay = 24ull * 60 * 60 * 1000;
    const struct {
        const char* what;
        ULONGLONG releasedAt, later;
    } cases[] = {
        {"24 days", 1100, 24 * kDay},
        {"25 days: over 2^31 ms", 1100, 25 * kDay},
        {"40 days", 1100, 40 * kDay},
        {"50 days: past the wrap", 1100, 50 * kDay},
        {"5 ms short of 2^32 ms: the tick count just before the release's", 1100, (1ull << 32) - 5},
        {"released before the wrap, pressed after it", 0xFFFFFF00u, 0x200},
        {"released before the wrap, pressed 25 days later", 0xFFFFFF00u, 25 * kDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RepeatGuard guard([](UINT) { return g_keyDown; }, [] { return g_clock; });
        auto at = [](ULONGLONG t) {
            g_clock = t;
            return static_cast<DWORD>(t);
        };
        g_keyDown = true;
        ASSERT_TRUE(guard.Admit(1, 'Q', at(c.releasedAt - 100)));
        g_keyDown = false;
        ASSERT_FALSE(guard.Poll(at(c.releasedAt)));

        const ULONGLONG press = c.releasedAt + c.later;
        g_keyDown = true;
        EXPECT_TRUE(guard.Admit(1, 'Q', at(press)));
        EXPECT_FALSE(guard.Admit(1, 'Q', at(press + 30)));
        EXPECT_TRUE(guard.Poll(at(press + 40)));
        EXPECT_FALSE(guard.Admit(1, 'Q', at(press + 60)));
        g_keyDown = false;
        EXPECT_FALSE(guard.Poll(at(press + 100)));
        // Handled after the poll, posted before it.
        EXPECT_FALSE(guard.Admit(1, 'Q', static_cast<DWORD>(press + 90))) << "a repeat posted before the release";
        EXPECT_TRUE(guard.Admit(1, 'Q', at(press + 200)));
    }
}

}  // namespace
}  // namespace tvx
