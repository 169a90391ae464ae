// What the real program does as windows come to the front under Wine: with "全屏程序在前台时暂不响应快捷键"
// on, a full-screen program in front has the hotkeys' keys (their combinations free, a press typed
// into it, nothing launched) until another window comes to the front; without it nothing changes.
// A combination another program held at start is taken once that program lets it go, silently.

#include "support/Input.h"
#include "support/Tolvenix.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace tvx {
namespace {

using test::CombinationTaken;
using test::Eventually;
using test::ReadFileBytes;

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The program takes the combination back within milliseconds of the event; a probe at that moment
// would make its registration fail, so the first probe comes a second later.
bool TakenAgain() {
    ::Sleep(1000);
    return Eventually([] { return CombinationTaken(MOD_CONTROL, 'Q'); }, 4000);
}

HWND FullScreenMarker() { return ::FindWindowW(L"TvxMarkerFullScreen", nullptr); }

bool CoversTheScreen(HWND window) {
    RECT r{};
    return window && ::GetWindowRect(window, &r) && r.left <= 0 && r.top <= 0 &&
           r.right >= ::GetSystemMetrics(SM_CXSCREEN) && r.bottom >= ::GetSystemMetrics(SM_CYSCREEN);
}

class Foreground : public test::TolvenixTest {
protected:
    // Slot 0 on Ctrl+Q launching the slot marker; the option as given.
    void Prepare(bool fullScreenYield) {
        EnableCtrlQ(slotMarker.path());
        store.SaveValue(L"FullScreenYield", fullScreenYield ? L"1" : L"0");
        ASSERT_TRUE(Eventually([] { return !CombinationTaken(MOD_CONTROL, 'Q'); }, 5000));
    }
    // A program in full screen in front (it records the keys it gets), started as the option asks.
    void StartFullScreen(const wchar_t* mode = L"--fullscreen") {
        game.emplace(gameMarker.path(), mode);
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(Eventually([] { return CoversTheScreen(FullScreenMarker()); }, 10000)) << "no full-screen window";
        ASSERT_TRUE(Eventually([] { return ::GetForegroundWindow() == FullScreenMarker(); }, 5000));
    }
    // The game ends and the user brings another window to the front (one of this process).
    void CloseFullScreen() {
        ::PostMessageW(FullScreenMarker(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(game->WaitForExit(10000));
        other_.reset(::CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 300,
                                       200, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(test::Activate(other_.get()));
    }
    // Windows tells the program of every new window in front (EVENT_SYSTEM_FOREGROUND); Wine tells
    // it of an activation through EVENT_OBJECT_FOCUS, but not of a process's first window shown
    // active. The program's hook posts this message, which looks at what is in front: the test
    // posts it in Wine's stead there.
    void ToldOfTheChange() { ::PostMessageW(program.main(), kForegroundChangedMessage, 0, 0); }
    size_t Launches() const { return Count(ReadFileBytes(slotMarker.log()), "started"); }
    size_t KeysInGame() const { return Count(ReadFileBytes(gameMarker.log()), "key=81 ctrl=1"); }

    const test::MarkerCopy slotMarker{L"e2e-foreground-slot.exe"};
    const test::MarkerCopy gameMarker{L"e2e-foreground-game.exe"};
    std::optional<test::RunningProgram> game;

private:
    struct DestroyWindowCall {
        void operator()(HWND w) const { ::DestroyWindow(w); }
    };
    std::unique_ptr<std::remove_pointer_t<HWND>, DestroyWindowCall> other_;
};

TEST_F(Foreground, AFullScreenProgramInFrontHasTheKeysUntilAnotherWindowComesToTheFront) {
    Prepare(true);
    ASSERT_NE(nullptr, program.Start());
    ASSERT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));

    StartFullScreen();
    ToldOfTheChange();
    // Let go: another program (this test) can take the combination, and a press reaches the game.
    EXPECT_TRUE(Eventually([] { return !CombinationTaken(MOD_CONTROL, 'Q'); }, 5000)) << "Ctrl+Q still held";
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return KeysInGame() == 1; }, 5000)) << ReadFileBytes(gameMarker.log());
    ::Sleep(500);
    EXPECT_EQ(0u, Launches());

    CloseFullScreen();
    EXPECT_TRUE(TakenAgain()) << "Ctrl+Q not taken again";
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return Launches() == 1; }, 15000)) << "the slot's program was not started";
    EXPECT_TRUE(program.Boxes().empty());
    EXPECT_EQ(0u, program.Stop());
}

TEST_F(Foreground, AProgramThatGoesFullScreenWhileInFrontGetsTheNextPressInsteadOfALaunch) {
    Prepare(true);
    ASSERT_NE(nullptr, program.Start());
    StartFullScreen(L"--fullscreen-later");

    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return KeysInGame() == 1; }, 5000)) << ReadFileBytes(gameMarker.log());
    EXPECT_TRUE(Eventually([] { return !CombinationTaken(MOD_CONTROL, 'Q'); }, 5000)) << "Ctrl+Q still held";
    ::Sleep(500);
    EXPECT_EQ(0u, Launches());
    CloseFullScreen();
    EXPECT_TRUE(TakenAgain()) << "Ctrl+Q not taken again";
    EXPECT_EQ(0u, program.Stop());
}

TEST_F(Foreground, WithoutTheOptionAFullScreenProgramChangesNothing) {
    Prepare(false);
    ASSERT_NE(nullptr, program.Start());
    StartFullScreen();
    ::Sleep(500);
    EXPECT_TRUE(CombinationTaken(MOD_CONTROL, 'Q'));
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return Launches() == 1; }, 15000)) << "the slot's program was not started";
    EXPECT_EQ(0u, KeysInGame());
    CloseFullScreen();
    EXPECT_EQ(0u, program.Stop());
}

// The tries run every 30 s; the test build shortens that through TVX_TEST_RECLAIM_MS (the program's
// own period is checked in ui_main).
TEST_F(Foreground, ACombinationHeldAtStartIsTakenSilentlyOnceItsHolderLetsItGo) {
    Prepare(false);
    std::optional<test::HeldCombination> other;
    other.emplace(MOD_CONTROL, 'Q');
    ASSERT_TRUE(other->held());
    program.Launch({L"TVX_TEST_RECLAIM_MS=500"});
    auto box = program.WaitForBox(30000, L"Tolvenix");
    ASSERT_TRUE(box.has_value()) << "nothing told that Ctrl+Q could not be taken";
    test::AnswerMessageBox(*box, IDOK);
    ASSERT_NE(nullptr, program.WaitForMainWindow(5000));
    // Tried again and again while held, and told no more.
    EXPECT_TRUE(program.NoBoxFor(1500));

    other.reset();
    EXPECT_TRUE(Eventually([] { return CombinationTaken(MOD_CONTROL, 'Q'); }, 5000)) << "Ctrl+Q not taken";
    EXPECT_TRUE(program.Boxes().empty());
    test::PressKeys(MOD_CONTROL, 'Q');
    EXPECT_TRUE(Eventually([&] { return Launches() == 1; }, 15000)) << "the slot's program was not started";
    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
