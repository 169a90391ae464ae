#include "app/ProgramState.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/Registration.h"
#include "support/Recorders.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

using test::HotkeyCall;

TEST(HotkeyIds, ReadLikeDecimalSlotNumbersAndAreSignExtended) {
    EXPECT_EQ(static_cast<int32_t>(0xFFFFB000), SlotHotkeyId(0));
    EXPECT_EQ(-20480, SlotHotkeyId(0));
    EXPECT_EQ(static_cast<int32_t>(0xFFFFB009), SlotHotkeyId(9));
    EXPECT_EQ(static_cast<int32_t>(0xFFFFB010), SlotHotkeyId(10));
    EXPECT_EQ(static_cast<int32_t>(0xFFFFB019), SlotHotkeyId(19));
    EXPECT_EQ(static_cast<int32_t>(0xFFFFB020), FixedHotkeyId(0));
    EXPECT_EQ(-20448 + 2, FixedHotkeyId(2));
    for (int n = 0; n < 20; ++n) EXPECT_NE(static_cast<int32_t>(0xFFFFB00A), SlotHotkeyId(n));
}

TEST(HotkeyIds, ClassifyMapsIdsBackAndIgnoresEverythingElse) {
    for (int n = 0; n < 20; ++n) {
        HotkeyTarget t = ClassifyHotkeyId(SlotHotkeyId(n));
        EXPECT_EQ(HotkeyTarget::Slot, t.kind);
        EXPECT_EQ(n, t.index);
    }
    for (int f = 0; f < 4; ++f) EXPECT_EQ(f, ClassifyHotkeyId(FixedHotkeyId(f)).index);
    EXPECT_EQ(static_cast<int32_t>(0xFFFFB023), FixedHotkeyId(kSuspendHotkey));
    for (int32_t id : {static_cast<int32_t>(0xFFFFB00A), 0x0000B000, static_cast<int32_t>(0xFFFFB01F),
                       static_cast<int32_t>(0xFFFFB024), 0})
        EXPECT_EQ(HotkeyTarget::None, ClassifyHotkeyId(id).kind) << std::hex << id;
}

TEST(HotkeyIds, ModifierMapsDifferBetweenTheLists) {
    const int slot[] = {1, 2, 4, 8, 5, 3, 9, 10, 12, 0};
    const int fixed[] = {1, 4, 2, 8, 3, 5, 9, 10, 12, 0};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(slot[c], SlotModifierFlagsOf(c)) << c;
        EXPECT_EQ(fixed[c], FixedModifierFlagsOf(c)) << c;
    }
    for (int c : {-1, 10, 100}) {
        EXPECT_EQ(-1, SlotModifierFlagsOf(c));
        EXPECT_EQ(-1, FixedModifierFlagsOf(c));
    }
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramValues(); }
    void TearDown() override { test::ResetProgramValues(); }
    SettingsStore& store() { return scratch.store(); }

    test::ScratchStore scratch;
    test::RecordingHotkeyApi api;
    test::RecordingMessageBoxes boxes;
};

TEST_F(Registration, EnabledSlotsWithDefaultsRegisterAltDigitAndAltKeypadInTwoPasses) {
    SlotEnabled[0] = SlotEnabled[9] = SlotEnabled[10] = SlotEnabled[19] = true;
    EXPECT_TRUE(RegisterSlotHotkeys());
    std::vector<HotkeyCall> expected = {{true, SlotHotkeyId(0), 1, 48},
                                        {true, SlotHotkeyId(9), 1, 57},
                                        {true, static_cast<int>(0xFFFFB010), 1, 96},
                                        {true, static_cast<int>(0xFFFFB019), 1, 105}};
    EXPECT_EQ(expected, api.calls);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Registration, StoredChoicesAndKeysAreReadAtEachRegistration) {
    SlotEnabled[2] = SlotEnabled[12] = true;
    store().SaveValue(L"702", L"1");   // Ctrl
    store().SaveValue(L"1002", L"65");
    store().SaveValue(L"712", L"4");   // Alt+Shift
    store().SaveValue(L"1012", L"112");
    store().SaveValue(L"703", L"77");  // slot 3 is disabled: never read
    EXPECT_TRUE(RegisterSlotHotkeys());
    std::vector<HotkeyCall> expected = {{true, SlotHotkeyId(2), 2, 65}, {true, static_cast<int>(0xFFFFB012), 5, 112}};
    EXPECT_EQ(expected, api.calls);
    EXPECT_TRUE(boxes.shown.empty());

    api.calls.clear();
    store().SaveValue(L"702", L"9");  // no modifier at all
    EXPECT_TRUE(RegisterSlotHotkeys());
    EXPECT_EQ((HotkeyCall{true, SlotHotkeyId(2), 0, 65}), api.calls.at(0));
}

TEST_F(Registration, AnInvalidChoiceStopsThePassWithOneMessage) {
    for (const wchar_t* bad : {L"-1", L"10"}) {
        api.calls.clear();
        boxes.shown.clear();
        SlotEnabled.fill(true);
        store().SaveValue(L"703", bad);
        EXPECT_FALSE(RegisterSlotHotkeys()) << bad;
        ASSERT_EQ(3u, api.calls.size()) << bad;  // slots 0 to 2 stay registered
        EXPECT_EQ(SlotHotkeyId(2), api.calls.back().id);
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(L"注册快捷键时快捷键前缀非法", boxes.shown[0].text);
        EXPECT_EQ(L"", boxes.shown[0].title);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.shown[0].style);
    }
}

TEST_F(Registration, AValueThatIsNotANumberStopsWithoutAMessage) {
    SlotEnabled[0] = SlotEnabled[1] = true;
    store().SaveValue(L"1001", L"A");
    EXPECT_FALSE(RegisterSlotHotkeys());
    EXPECT_EQ(1u, api.calls.size());
    store().SaveValue(L"1001", L"66");
    store().SaveValue(L"700", L"Ctrl");
    api.calls.clear();
    EXPECT_FALSE(RegisterSlotHotkeys());
    EXPECT_TRUE(api.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Registration, FixedHotkeysDefaultToWinF10ToF12) {
    FixedEnabled.fill(true);
    EXPECT_TRUE(RegisterFixedHotkeys());
    std::vector<HotkeyCall> expected = {{true, FixedHotkeyId(0), 8, 121},
                                        {true, FixedHotkeyId(1), 8, 122},
                                        {true, FixedHotkeyId(2), 8, 123}};
    EXPECT_EQ(expected, api.calls);
}

TEST_F(Registration, FixedChoiceOneIsShiftAndAnInvalidChoiceHasItsOwnMessage) {
    FixedEnabled[1] = FixedEnabled[2] = true;
    store().SaveValue(L"6001", L"1");
    store().SaveValue(L"6002", L"4");
    EXPECT_TRUE(RegisterFixedHotkeys());
    EXPECT_EQ((std::vector<HotkeyCall>{{true, FixedHotkeyId(1), 4, 122}, {true, FixedHotkeyId(2), 3, 123}}), api.calls);

    api.calls.clear();
    store().SaveValue(L"6001", L"12");
    EXPECT_FALSE(RegisterFixedHotkeys());
    EXPECT_TRUE(api.calls.empty());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"关机热键注册错误", boxes.shown[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.shown[0].style);
}

TEST_F(Registration, DisabledHotkeysWithInvalidChoicesAreSkippedSilently) {
    store().SaveValue(L"703", L"-1");
    store().SaveValue(L"6000", L"-1");
    EXPECT_TRUE(RegisterSlotHotkeys());
    EXPECT_TRUE(RegisterFixedHotkeys());
    EXPECT_TRUE(api.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Registration, CombinationsHeldElsewhereAreListedAndTheOthersStillRegister) {
    SlotEnabled[2] = SlotEnabled[3] = SlotEnabled[4] = SlotEnabled[5] = true;
    FixedEnabled[0] = FixedEnabled[1] = true;
    store().SaveValue(L"103", L"C:\\Program Files\\Editor\\notepad.exe");
    store().SaveValue(L"705", L"5");  // Alt+Ctrl
    store().SaveValue(L"1005", L"75");
    api.refused = {{MOD_ALT, '3'}, {MOD_ALT | MOD_CONTROL, 'K'}, {MOD_WIN, VK_F10}};
    EXPECT_TRUE(RegisterSlotHotkeys());
    EXPECT_TRUE(RegisterFixedHotkeys());
    EXPECT_EQ(6u, api.calls.size());
    EXPECT_TRUE(HeldByThisProgram(MOD_ALT, '2'));
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '3'));
    EXPECT_TRUE(HeldByThisProgram(MOD_WIN, VK_F11));
    EXPECT_EQ(L"程序快捷键 4（notepad.exe）：Alt+3\r\n程序快捷键 6：Alt+Ctrl+K", RefusedHotkeyLines(RefusedSlotHotkeys()));
    EXPECT_EQ(L"关机热键：Win+F10", RefusedHotkeyLines(RefusedFixedHotkeys()));

    ReportRefusedHotkeys();
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"Tolvenix", boxes.shown[0].title);
    for (const wchar_t* line : {L"程序快捷键 4（notepad.exe）：Alt+3", L"程序快捷键 6：Alt+Ctrl+K", L"关机热键：Win+F10"})
        EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(line)) << line;

    // Released, nothing is held or refused any more; with everything taken nothing is told.
    UnregisterSlotHotkeys();
    UnregisterFixedHotkeys();
    EXPECT_FALSE(HeldByThisProgram(MOD_ALT, '2'));
    api.refused.clear();
    EXPECT_TRUE(RegisterSlotHotkeys());
    EXPECT_TRUE(RegisterFixedHotkeys());
    ReportRefusedHotkeys();
    EXPECT_EQ(1u, boxes.shown.size());
}

// Suspending releases the groups; the suspend hotkey has to stay to bring them back, so the fixed
// group's release leaves it and its registration keeps it in line with its settings.
TEST_F(Registration, TheSuspendHotkeyOutlastsTheGroupsReleaseAndFollowsItsSettings) {
    const int suspend = FixedHotkeyId(kSuspendHotkey);
    FixedEnabled[0] = FixedEnabled[kSuspendHotkey] = true;
    EXPECT_TRUE(RegisterFixedHotkeys());  // enabled, but no key yet: nothing to register
    EXPECT_EQ((std::vector<HotkeyCall>{{true, FixedHotkeyId(0), MOD_WIN, VK_F10}}), api.calls);

    store().SaveValue(L"6003", L"2");   // Ctrl
    store().SaveValue(L"7003", L"80");  // P
    UnregisterFixedHotkeys();
    api.calls.clear();
    EXPECT_TRUE(RegisterFixedHotkeys());
    EXPECT_EQ((std::vector<HotkeyCall>{{true, FixedHotkeyId(0), MOD_WIN, VK_F10}, {true, suspend, MOD_CONTROL, 'P'}}),
              api.calls);

    api.calls.clear();
    UnregisterFixedHotkeys();
    EXPECT_EQ(3u, api.calls.size());
    for (const HotkeyCall& call : api.calls) EXPECT_NE(suspend, call.id);
    EXPECT_TRUE(HeldByThisProgram(MOD_CONTROL, 'P'));
    EXPECT_FALSE(HeldByThisProgram(MOD_WIN, VK_F10));

    // Taken again with the same combination it is left as it is; a new one replaces it.
    api.calls.clear();
    EXPECT_TRUE(RegisterFixedHotkeys());
    EXPECT_EQ((std::vector<HotkeyCall>{{true, FixedHotkeyId(0), MOD_WIN, VK_F10}}), api.calls);
    store().SaveValue(L"7003", L"81");
    api.calls.clear();
    EXPECT_TRUE(RegisterSuspendHotkey());
    EXPECT_EQ((std::vector<HotkeyCall>{{false, suspend, 0, 0}, {true, suspend, MOD_CONTROL, 'Q'}}), api.calls);

    // Refused, it is told with the others; switched off, it is released.
    UnregisterSuspendHotkey();
    api.refused = {{MOD_CONTROL, 'Q'}};
    EXPECT_TRUE(RegisterFixedHotkeys());
    EXPECT_EQ(L"暂停/恢复热键：Ctrl+Q", RefusedHotkeyLines(RefusedFixedHotkeys()));
    api.refused.clear();
    EXPECT_TRUE(RegisterSuspendHotkey());
    EXPECT_TRUE(RefusedFixedHotkeys().empty());
    EXPECT_TRUE(HeldByThisProgram(MOD_CONTROL, 'Q'));
    FixedEnabled[kSuspendHotkey] = false;
    api.calls.clear();
    EXPECT_TRUE(RegisterSuspendHotkey());
    EXPECT_EQ((std::vector<HotkeyCall>{{false, suspend, 0, 0}}), api.calls);
    EXPECT_FALSE(HeldByThisProgram(MOD_CONTROL, 'Q'));
}

TEST_F(Registration, UnregisteringCoversEveryIdOfTheGroupInOrder) {
    EXPECT_TRUE(UnregisterSlotHotkeys());
    ASSERT_EQ(20u, api.calls.size());
    for (int n = 0; n < 20; ++n) EXPECT_EQ((HotkeyCall{false, SlotHotkeyId(n), 0, 0}), api.calls[n]);
    api.calls.clear();
    EXPECT_TRUE(UnregisterFixedHotkeys());
    EXPECT_EQ((std::vector<HotkeyCall>{{false, static_cast<int>(0xFFFFB020), 0, 0},
                                       {false, static_cast<int>(0xFFFFB021), 0, 0},
                                       {false, static_cast<int>(0xFFFFB022), 0, 0}}),
              api.calls);
}

}  // namespace
}  // namespace tvx
