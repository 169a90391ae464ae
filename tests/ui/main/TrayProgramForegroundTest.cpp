// The tray program in this process as windows come to the front: with nothing held elsewhere and
// the full-screen option off it watches nothing; a combination another program holds is tried
// again (every 30 s, and at a change of the window in front) and named in the tray tip until it is
// taken; with the option on a full-screen program of another process in front has the hotkeys let
// go and taken back, independently of the user's suspend. The system's foreground event is stood
// in for by the message its hook posts (kForegroundChangedMessage).

#include "LoadedProgram.h"

#include "app/SettingsKeys.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/Registration.h"
#include "support/Input.h"

#include <optional>

namespace tvx {
namespace {

using TrayProgramForeground = test::LoadedProgram;

HWND FullScreenMarker() { return ::FindWindowW(L"TvxMarkerFullScreen", nullptr); }

size_t RegistrationsOf(const test::RecordingHotkeyApi& api, int id, size_t from = 0) {
    size_t count = 0;
    for (size_t i = from; i < api.calls.size(); ++i)
        if (api.calls[i].reg && api.calls[i].id == id) ++count;
    return count;
}

class FullScreenProgram {
public:
    FullScreenProgram() : marker_(L"ui-main-fullscreen.exe"), program_(marker_.path(), L"--fullscreen") {
        EXPECT_TRUE(program_.started());
        EXPECT_TRUE(test::Eventually([] { return FullScreenMarker() && ::GetForegroundWindow() == FullScreenMarker(); },
                                     10000))
            << "no full-screen window in front";
    }
    void Close() {
        ::PostMessageW(FullScreenMarker(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(program_.WaitForExit(10000));
    }

private:
    test::MarkerCopy marker_;
    test::RunningProgram program_;
};

class TrayProgramForegroundTest : public TrayProgramForeground {
protected:
    // What the hook posts at a change of the window in front, handled.
    void FrontChanged() {
        ::PostMessageW(hwnd, kForegroundChangedMessage, 0, 0);
        test::PumpFor(100);
    }
};

TEST_F(TrayProgramForegroundTest, WithNothingHeldElsewhereAndTheOptionOffNothingWatches) {
    SlotEnabled[0] = true;
    FixedEnabled[0] = true;
    Start();
    test::PumpFor(100);
    EXPECT_FALSE(program().foregroundHooked());
    EXPECT_EQ(0, program().reclaimInterval());
    EXPECT_EQ(std::wstring(kTrayTip), program().trayTip());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TrayProgramForegroundTest, ACombinationHeldElsewhereIsTriedAgainSilentlyUntilTakenThenNothingRuns) {
    SlotEnabled[0] = true;  // Alt+0
    FixedEnabled[0] = true;  // Win+F10
    api.refused = {{MOD_ALT, '0'}};
    Start();
    test::PumpFor(100);
    ASSERT_EQ(1u, boxes.shown.size());  // told once, at start
    EXPECT_TRUE(program().foregroundHooked());
    EXPECT_EQ(TrayProgram::kReclaimIntervalMs, program().reclaimInterval());
    EXPECT_EQ(30000, TrayProgram::kReclaimIntervalMs);
    EXPECT_EQ(L"Dorvalin\n已被其他程序占用：Alt+0", program().trayTip());

    // Still held: tried, nothing told.
    const size_t before = api.calls.size();
    FrontChanged();
    EXPECT_EQ(1u, RegistrationsOf(api, SlotHotkeyId(0), before));
    EXPECT_EQ(0u, RegistrationsOf(api, FixedHotkeyId(0), before));  // held already: left alone
    EXPECT_EQ(1u, boxes.shown.size());

    // The user suspends: nothing is tried meanwhile; the resume tells it as ever.
    program().ToggleHotkeys();
    EXPECT_FALSE(program().foregroundHooked());
    EXPECT_EQ(0, program().reclaimInterval());
    program().ToggleHotkeys();
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_TRUE(program().foregroundHooked());

    // The other program let go: the next change of the window in front takes it, silently.
    api.refused.clear();
    FrontChanged();
    EXPECT_TRUE(RefusedSlotHotkeys().empty());
    EXPECT_TRUE(HeldByThisProgram(MOD_ALT, '0'));
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_FALSE(program().foregroundHooked());
    EXPECT_EQ(0, program().reclaimInterval());
    EXPECT_EQ(std::wstring(kTrayTip), program().trayTip());
}

TEST_F(TrayProgramForegroundTest, TheOptionHooksTheWindowInFrontFromTheStartAnApplyOrAnImport) {
    scratch.store().SaveValue(L"FullScreenYield", L"1");
    Start();
    EXPECT_TRUE(program().fullScreenYield());
    EXPECT_TRUE(program().foregroundHooked());
    EXPECT_EQ(0, program().reclaimInterval());

    scratch.store().SaveValue(L"FullScreenYield", L"0");
    program().SettingsApplied();
    EXPECT_FALSE(program().foregroundHooked());
    scratch.store().SaveValue(L"FullScreenYield", L"1");
    program().TakeReplacedSettings();
    EXPECT_TRUE(program().foregroundHooked());
    scratch.store().RemoveValue(L"FullScreenYield");  // an imported file without it
    program().TakeReplacedSettings();
    EXPECT_FALSE(program().foregroundHooked());
}

TEST_F(TrayProgramForegroundTest, AFullScreenProgramInFrontHasTheHotkeysLetGoAndWhatWasTakenMeanwhileIsTold) {
    scratch.store().SaveValue(L"FullScreenYield", L"1");
    SlotEnabled[0] = true;   // Alt+0
    FixedEnabled[0] = true;  // Win+F10
    Start();
    FullScreenProgram game;
    FrontChanged();
    EXPECT_TRUE(program().steppedAside());
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '0'));
    EXPECT_FALSE(HeldByThisProgram(MOD_WIN, VK_F10));
    EXPECT_FALSE(HotkeysSuspended);  // the user's suspend is another thing
    EXPECT_EQ(0, program().reclaimInterval());

    // Another program takes Alt+0 meanwhile; back from full screen, that one is told, as at a resume.
    api.refused = {{MOD_ALT, '0'}};
    game.Close();
    ASSERT_TRUE(test::Activate(hwnd));
    FrontChanged();
    EXPECT_FALSE(program().steppedAside());
    EXPECT_TRUE(HeldByThisProgram(MOD_WIN, VK_F10));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"程序快捷键 1：Alt+0")) << boxes.shown[0].text;
    EXPECT_EQ(TrayProgram::kReclaimIntervalMs, program().reclaimInterval());

    // A second time in and out of full screen tells nothing new.
    {
        FullScreenProgram again;
        FrontChanged();
        EXPECT_TRUE(program().steppedAside());
        again.Close();
    }
    ASSERT_TRUE(test::Activate(hwnd));
    FrontChanged();
    EXPECT_FALSE(program().steppedAside());
    EXPECT_EQ(1u, boxes.shown.size());
}

TEST_F(TrayProgramForegroundTest, BackFromFullScreenWhileTheUserSuspendedRegistersNothing) {
    scratch.store().SaveValue(L"FullScreenYield", L"1");
    SlotEnabled[0] = true;
    Start();
    FullScreenProgram game;
    FrontChanged();
    ASSERT_TRUE(program().steppedAside());
    program().ToggleHotkeys();  // the user suspends meanwhile
    ASSERT_TRUE(HotkeysSuspended);
    game.Close();
    ASSERT_TRUE(test::Activate(hwnd));
    const size_t before = api.calls.size();
    FrontChanged();
    EXPECT_EQ(0u, RegistrationsOf(api, SlotHotkeyId(0), before));
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '0'));
    EXPECT_TRUE(program().foregroundHooked());  // the option's hooks stay
    program().ToggleHotkeys();  // the resume takes them
    EXPECT_TRUE(HeldByThisProgram(MOD_ALT, '0'));
}

// The suspend hotkey is the user's way back while the others step aside: pressed with a program in
// front that went full screen unheard, it suspends, and is neither sent on nor let go.
TEST_F(TrayProgramForegroundTest, TheSuspendHotkeyPressedInFrontOfAFullScreenProgramSuspends) {
    scratch.store().SaveValue(L"FullScreenYield", L"1");
    for (const wchar_t* name : {L"0", L"5003"}) scratch.store().SaveValue(name, L"1");
    scratch.store().SaveValue(L"6003", L"2");   // Ctrl
    scratch.store().SaveValue(L"7003", L"80");  // P
    LoadEnableFlags();
    Start();
    FullScreenProgram game;  // no FrontChanged: the program has not heard of it
    ::SendMessageW(hwnd, WM_HOTKEY, static_cast<WPARAM>(static_cast<INT_PTR>(FixedHotkeyId(kSuspendHotkey))),
                   MAKELPARAM(MOD_CONTROL, 'P'));
    EXPECT_TRUE(HotkeysSuspended);
    EXPECT_FALSE(program().steppedAside());
    EXPECT_TRUE(HeldByThisProgram(MOD_CONTROL, 'P'));
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '0'));
    game.Close();
}

}  // namespace
}  // namespace tvx
