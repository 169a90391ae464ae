// The real program under Wine with its launch question open: only Yes launches, a second press
// raises the open question, and an exit from the tray or the session's end under it ends the
// program cleanly without launching.

#include "support/Tolvenix.h"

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
        marker = test::FreshMarker(L"e2e-teardown-marker.exe");
        log = marker + L".log";
        store.SaveValue(L"0", L"1");
        store.SaveValue(L"700", L"1");    // Ctrl
        store.SaveValue(L"1000", L"81");  // Q
        store.SaveValue(L"100", marker);
        store.SaveValue(L"Kjxw", L"1");
        ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
    }
    void TearDown() override {
        TolvenixTest::TearDown();
        ::DeleteFileW(log.c_str());
        ::DeleteFileW(marker.c_str());
    }
    std::optional<test::ForeignBox> Ask() {
        test::PressKeys(MOD_CONTROL, 'Q');
        return program.WaitForBox(10000, kLaunchTitle);
    }

    std::wstring marker, log;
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
        EXPECT_FALSE(program.TrayIconShown()) << "the tray icon stayed";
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

}  // namespace
}  // namespace tvx
