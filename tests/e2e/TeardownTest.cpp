// The real program under Wine with a box open: under the launch question only Yes launches and a
// second press raises the open question; an exit from the tray or the session's end under any box
// ends the program cleanly, without launching anything.

#include "support/Tolvenix.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/settings/SettingsDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace tvx {
namespace {

using test::Eventually;
using test::FileExists;

constexpr wchar_t kLaunchTitle[] = L"快捷键启动";

class UnderTheLaunchQuestion : public test::TolvenixTest {
protected:
    void SetUp() override {
        TolvenixTest::SetUp();
        EnableCtrlQ(marker.path());
        store.SaveValue(L"Kjxw", L"1");
        ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
    }
    std::optional<test::ForeignBox> Ask() {
        test::PressKeys(MOD_CONTROL, 'Q');
        return program.WaitForBox(10000, kLaunchTitle);
    }

    const test::MarkerCopy marker{L"e2e-teardown-marker.exe"};
    const std::wstring& log = marker.log();
};

TEST_F(UnderTheLaunchQuestion, AnExitFromTheTrayOrTheSessionsEndLaunchesNothingAndEndsCleanly) {
    struct Case {
        const char* what;
        std::function<bool(test::Tolvenix&)> end;
    } cases[] = {
        {"exit from the tray menu", [](test::Tolvenix& p) { return p.ExitFromTray(); }},
        {"WM_ENDSESSION", [](test::Tolvenix& p) { return ::PostMessageW(p.main(), WM_ENDSESSION, TRUE, 0) != FALSE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND main = program.Start();
        ASSERT_NE(nullptr, main);
        auto q = Ask();
        ASSERT_TRUE(q) << "no launch question";
        DWORD start = ::GetTickCount();
        ASSERT_TRUE(c.end(program));
        ASSERT_TRUE(program.WaitForExit(5000)) << "still running";
        DWORD took = ::GetTickCount() - start;
        std::printf("[ figures  ] %s under the launch question: exit code %lu after %lu ms\n", c.what,
                    static_cast<unsigned long>(program.ExitCode().value_or(~0u)), static_cast<unsigned long>(took));
        EXPECT_EQ(0u, program.ExitCode());
        EXPECT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
        ::Sleep(500);
        EXPECT_FALSE(FileExists(log)) << "launched without a Yes";
    }
}

TEST_F(UnderTheLaunchQuestion, ASecondPressRaisesTheOpenQuestionAndNoLaunchesNothing) {
    ASSERT_NE(nullptr, program.Start());
    auto question = Ask();
    ASSERT_TRUE(question) << "no launch question";
    ::SetForegroundWindow(program.main());  // the user went elsewhere
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return ::GetForegroundWindow() == question->hwnd; }, 5000))
        << "the open question did not come to the front";
    ::Sleep(500);
    EXPECT_EQ(1u, program.Boxes().size()) << "a second question opened";
    test::AnswerMessageBox(*question, IDNO);
    EXPECT_TRUE(program.NoBoxFor(1000));
    EXPECT_FALSE(FileExists(log)) << "No launched the program";
    EXPECT_EQ(0u, program.Stop());
}

// The boxes other than the launch question (the bulletin's has its own test).
using UnderAnyBox = test::TolvenixTest;

// Enter on the shutdown question is No: the box closes and the session goes on (an end of the
// session would end the program, and under Wine every process of the desktop with it).
TEST_F(UnderAnyBox, EnterOnTheShutdownQuestionAnswersNo) {
    store.SaveValue(L"5000", L"1");  // shutdown on Win+F10
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_WIN, VK_F10); }, 5000));
    ASSERT_NE(nullptr, program.Start());
    test::PressKeys(MOD_WIN, VK_F10);
    auto box = program.WaitForBox(10000, L"快捷键关机");
    ASSERT_TRUE(box) << "no shutdown question";
    ASSERT_TRUE(Eventually([&] { return ::GetForegroundWindow() == box->hwnd; }, 5000)) << "the question has no focus";
    test::PressKeys(0, VK_RETURN);
    ASSERT_TRUE(Eventually([&] { return !::IsWindow(box->hwnd); }, 5000)) << "Enter did not close the question";
    EXPECT_TRUE(program.NoBoxFor(1000)) << "a box followed the answer";
    EXPECT_TRUE(program.Running()) << "the program ended: the session was ended";
    EXPECT_TRUE(::IsWindow(program.main()));
    EXPECT_EQ(0u, program.Stop());
}

TEST_F(UnderAnyBox, AnExitFromTheTrayEndsTheProgramCleanly) {
    store.SaveValue(L"5000", L"1");  // shutdown on Win+F10
    const struct {
        const char* what;
        std::function<HWND(test::Tolvenix&)> open;  // opens the box and returns it
    } cases[] = {
        {"the shutdown question",
         [](test::Tolvenix& p) {
             test::PressKeys(MOD_WIN, VK_F10);
             auto box = p.WaitForBox(10000, L"快捷键关机");
             return box ? box->hwnd : nullptr;
         }},
        {"the about box",
         [](test::Tolvenix& p) {
             ::PostMessageW(p.main(), WM_COMMAND, kAboutCommand, 0);
             HWND about = nullptr;
             Eventually([&] {
                 auto open = p.process().Windows(L"#32770");
                 about = open.empty() || !::IsWindowVisible(open.front()) ? nullptr : open.front();
                 return about != nullptr;
             }, 10000);
             return about;
         }},
        {"a message of the settings dialog",
         [](test::Tolvenix& p) {
             ::PostMessageW(p.main(), WM_COMMAND, kOpenSettingsCommand, 0);
             HWND dialog = p.process().WaitForWindow(kSettingsDialogClass, 10000);
             if (!dialog || !Eventually([&] { return ::IsWindowVisible(dialog) != FALSE; }, 5000)) return HWND();
             ::PostMessageW(::GetDlgItem(dialog, settings_ids::kApply), BM_CLICK, 0, 0);
             auto box = p.WaitForBox(10000);
             return box ? box->hwnd : nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_WIN, VK_F10); }, 5000));
        ASSERT_NE(nullptr, program.Start());
        ASSERT_NE(nullptr, c.open(program)) << "the box did not open";
        DWORD start = ::GetTickCount();
        ASSERT_TRUE(program.ExitFromTray());
        ASSERT_TRUE(program.WaitForExit(5000)) << "still running";
        std::printf("[ figures  ] exit from the tray under %s: exit code %lu after %lu ms\n", c.what,
                    static_cast<unsigned long>(program.ExitCode().value_or(~0u)),
                    static_cast<unsigned long>(::GetTickCount() - start));
        EXPECT_EQ(0u, program.ExitCode());
    }
}

// The session ends as the system ends it: WM_QUERYENDSESSION, then WM_ENDSESSION with TRUE, both
// sent (the sender waits for the answers). A menu's loop that runs meanwhile takes the program's
// quit message for its own; the program must end all the same, so that the next start shows its
// window instead of finding a copy without a window.
TEST_F(UnderAnyBox, TheSessionsEndWithAMenuOpenEndsTheProcess) {
    const auto visiblePopup = [] {
        HWND w = nullptr;
        while ((w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) != nullptr)
            if (::IsWindowVisible(w)) return w;
        return HWND{};
    };
    const struct {
        const char* what;
        std::function<bool(test::Tolvenix&)> open;
    } cases[] = {
        {"the tray menu", [](test::Tolvenix& p) { return p.OpenTrayMenu() != nullptr; }},
        {"a popup of the menu bar",
         [&](test::Tolvenix& p) {
             Eventually([&] {
                 if (::GetForegroundWindow() == p.main()) return true;
                 ::SetForegroundWindow(p.main());
                 return false;
             }, 5000);
             test::PressKeys(MOD_ALT, 'S');
             return Eventually([&] { return visiblePopup() != nullptr; }, 5000);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(nullptr, program.Start());
        ASSERT_TRUE(c.open(program)) << "the menu did not open";
        DWORD_PTR answer = 0;
        const DWORD start = ::GetTickCount();
        ::SendMessageTimeoutW(program.main(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
        EXPECT_EQ(TRUE, static_cast<BOOL>(answer));
        ::SendMessageTimeoutW(program.main(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &answer);
        ASSERT_TRUE(program.WaitForExit(5000)) << "the process outlived the session's end";
        std::printf("[ figures  ] session end with %s open: exit code %lu after %lu ms\n", c.what,
                    static_cast<unsigned long>(program.ExitCode().value_or(~0u)),
                    static_cast<unsigned long>(::GetTickCount() - start));
        EXPECT_EQ(0u, program.ExitCode());
        // Whatever is left of the menu goes with the process; the next start is a whole program.
        Eventually([&] { return visiblePopup() == nullptr; }, 5000);
    }
    EXPECT_NE(nullptr, program.Start()) << "a new start showed no window";
}

}  // namespace
}  // namespace tvx
