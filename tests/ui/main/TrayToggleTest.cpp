// The suspend/resume item of the tray menu.

#include "app/ProgramState.h"
#include "hotkeys/HotkeyIds.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "ui/main/TrayIcon.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

// Keeps the last caption and icon state and counts the icon updates, so that a missing update can
// be told from one that repeats the same state. It starts with the look of a program whose hotkeys
// are active.
class View final : public ITrayToggleView {
public:
    void SetToggleCaption(const wchar_t* text) override { caption = text; }
    void UpdateTrayIcon(bool isActive) override {
        active = isActive;
        ++iconUpdates;
    }
    std::wstring caption = kSuspendCaption;
    bool active = true;
    int iconUpdates = 0;
};

class TrayToggle : public ::testing::Test {
protected:
    void SetUp() override {
        // The flags are globals, and two tests below end suspended, so they are reset on both
        // sides of a test. One hotkey of each group is enabled.
        test::ResetProgramValues();
        SlotEnabled[1] = true;
        FixedEnabled[0] = true;
    }
    void TearDown() override { test::ResetProgramValues(); }
    size_t Registered() const {
        size_t n = 0;
        // reg is a bool: a registration adds 1, an unregistration 0.
        for (const auto& call : api.calls) n += call.reg;
        return n;
    }

    test::ScratchStore scratch;
    test::RecordingHotkeyApi api;
    test::RecordingMessageBoxes boxes;
    test::GroupRegistrar registrar;
    View view;
};

TEST_F(TrayToggle, SuspendsThenResumesEveryHotkeyWithCaptionAndIcon) {
    ToggleHotkeys(registrar, view);
    EXPECT_TRUE(HotkeysSuspended);
    // Suspending unregisters by id whether or not the hotkey is enabled: two are enabled here, yet
    // 23 calls are made.
    EXPECT_EQ(23u, api.calls.size());
    EXPECT_EQ(0u, Registered());
    EXPECT_EQ(L"恢复快捷键", view.caption);
    EXPECT_FALSE(view.active);

    api.calls.clear();
    ToggleHotkeys(registrar, view);
    EXPECT_FALSE(HotkeysSuspended);
    // Nothing is stored, so the defaults apply: slot 1 is Alt (1) with '1' (49), fixed hotkey 0 is
    // Win (8) with F10 (121). Slots are registered first.
    EXPECT_EQ((std::vector<test::HotkeyCall>{{true, SlotHotkeyId(1), 1, 49}, {true, FixedHotkeyId(0), 8, 121}}),
              api.calls);
    EXPECT_EQ(L"取消快捷键", view.caption);
    EXPECT_TRUE(view.active);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TrayToggle, AResumeTellsWhatAnotherProgramHoldsAsTheStartDoes) {
    SlotEnabled[2] = true;
    ToggleHotkeys(registrar, view);
    // Slot 2 defaults to Alt+2. The box counts slots from 1 and so calls it number 3.
    api.refused = {{MOD_ALT, '2'}};
    ToggleHotkeys(registrar, view);
    EXPECT_EQ(L"取消快捷键", view.caption);  // what could be taken works: the resume went through
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"Tolvenix", boxes.shown[0].title);
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"程序快捷键 3：Alt+2")) << boxes.shown[0].text;
}

TEST_F(TrayToggle, AResumeThatFailsKeepsTheSuspendedLookWhileTheFlagIsAlreadyFalse) {
    ToggleHotkeys(registrar, view);
    // 700 + n holds the modifier choice of slot n. 12 is not a valid choice, so the resume fails
    // at the enabled slot 1.
    scratch.store().SaveValue(L"701", L"12");
    int updates = view.iconUpdates;
    ToggleHotkeys(registrar, view);
    EXPECT_FALSE(HotkeysSuspended);
    EXPECT_EQ(L"恢复快捷键", view.caption);
    EXPECT_FALSE(view.active);
    EXPECT_EQ(updates, view.iconUpdates);
    EXPECT_EQ((std::vector<std::wstring>{L"注册快捷键时快捷键前缀非法"}), boxes.Texts());

    // The next click suspends again, without touching caption or icon.
    api.calls.clear();
    ToggleHotkeys(registrar, view);
    EXPECT_TRUE(HotkeysSuspended);
    EXPECT_EQ(0u, Registered());
    EXPECT_EQ(23u, api.calls.size());
    EXPECT_EQ(L"恢复快捷键", view.caption);
}

TEST_F(TrayToggle, AClickUnderTheBoxOfARunningToggleDoesNothing) {
    ToggleHotkeys(registrar, view);  // suspended
    scratch.store().SaveValue(L"701", L"12");  // the resume's registration shows a box
    api.calls.clear();
    // Runs inside the box, while the outer toggle has not returned. The suspended flag is already
    // false by then, so a nested toggle that got through would suspend and add unregistrations to
    // the calls.
    boxes.duringShow = [&] { ToggleHotkeys(registrar, view); };
    ToggleHotkeys(registrar, view);
    EXPECT_FALSE(HotkeysSuspended);
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(api.calls.size(), Registered()) << "hotkeys were unregistered under the box";
    EXPECT_EQ(L"恢复快捷键", view.caption);

    // Once it has returned, a click toggles again.
    ToggleHotkeys(registrar, view);
    EXPECT_TRUE(HotkeysSuspended);
}

}  // namespace
}  // namespace tvx
