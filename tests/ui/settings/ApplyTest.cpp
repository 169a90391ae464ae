/*
 * Applies a set of dialog values through ApplySettings and checks what is written, which hotkey
 * groups are registered again and which boxes appear. Some tests pass recording writers, which
 * show the order of the writes and can refuse chosen keys; others write through StoreWriters into
 * a scratch store and read the result back. The change flags decide which group is registered
 * again, and the message boxes are recorded so that their order can be compared. The enable flags
 * are globals that an apply rewrites, so the fixture resets them around each test.
 */
#include "app/ProgramState.h"
#include "app/SettingsTransfer.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "ui/settings/DialogValues.h"
#include "ui/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tvx {
namespace {

using Writes = std::vector<std::pair<std::wstring, std::wstring>>;

class Apply : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramValues(); }
    void TearDown() override { test::ResetProgramValues(); }

    // Every value differs from its neighbours, so a swapped pair shows.
    static DialogValues Sample() {
        DialogValues v;
        v.showMode = 2;
        v.askBeforeLaunch = true;
        v.webAddress = L"http://example.test/";
        for (int n = 0; n < kSlotCount; ++n) {
            // The fields are enabled, path, modifier choice, key code and launch options. Slot 13,
            // for example, is disabled, with C:\p13.exe, choice 3 and key code 78.
            v.slots[n] = {n % 3 == 0, L"C:\\p" + std::to_wstring(n) + L".exe", n % 10, 65 + n, {}};
        }
        v.fixed[0] = {true, 1, L"121"};
        v.fixed[1] = {false, 4, L"17"};
        v.fixed[2] = {true, 9, L"123"};
        v.fixed[3] = {true, 2, L"80"};
        return v;
    }

    // Applies v with recorders in place of the store. A refused key is recorded before the writer
    // answers false, so the lists hold the attempts, not the successes. ApplySettings returns
    // false when a write was refused.
    bool Run(const DialogValues& v, const ChangeFlags& flags, std::set<std::wstring> refused = {}) {
        return ApplySettings(v, flags, registrar,
                             {[&, refused](const std::wstring& key, const std::wstring& value) {
                                  writes.emplace_back(key, value);
                                  return refused.count(key) == 0;
                              },
                              [&, refused](int n, const SlotOptions& options) {
                                  optionWrites.emplace_back(n, options);
                                  // A slot's options are written as one unit and refused under the
                                  // slot's Args key: "Args6" refuses those of slot 6.
                                  return refused.count(keys::SlotArgs(n)) == 0;
                              },
                              {}, {}},
                             nullptr);
    }

    test::RecordingMessageBoxes boxes;
    test::RecordingRegistrar registrar;
    Writes writes;
    std::vector<std::pair<int, SlotOptions>> optionWrites;
};

TEST_F(Apply, WritesAll96ValuesInOrderAndRewritesTheEnableArrays) {
    DialogValues v = Sample();
    SlotEnabled[1] = true;  // unchecked in the dialog: cleared by apply
    EXPECT_TRUE(Run(v, {}));

    // 1 for ShowMode, 20 slots with 3 values each, 20 key codes, 4 fixed hotkeys with 3 values
    // each and 3 closing values make 96.
    Writes expected = {{L"ShowMode", L"2"}};
    for (int n = 0; n < 20; ++n) {
        expected.push_back({std::to_wstring(n), n % 3 == 0 ? L"1" : L"0"});
        expected.push_back({std::to_wstring(100 + n), L"C:\\p" + std::to_wstring(n) + L".exe"});
        expected.push_back({std::to_wstring(700 + n), std::to_wstring(n % 10)});
    }
    // The key codes follow in a pass of their own, after the enable flag, path and modifier of the
    // last slot.
    for (int n = 0; n < 20; ++n) expected.push_back({std::to_wstring(1000 + n), std::to_wstring(65 + n)});
    expected.insert(expected.end(), {{L"5000", L"1"}, {L"6000", L"1"}, {L"7000", L"121"},
                                     {L"5001", L"0"}, {L"6001", L"4"}, {L"7001", L"17"},
                                     {L"5002", L"1"}, {L"6002", L"9"}, {L"7002", L"123"},
                                     {L"5003", L"1"}, {L"6003", L"2"}, {L"7003", L"80"},
                                     {L"TxtIetNr", L"http://example.test/"}, {L"Kjxw", L"1"},
                                     {L"FullScreenYield", L"0"}});
    ASSERT_EQ(96u, expected.size());
    EXPECT_EQ(expected, writes);
    // Then the options of every slot, each at its defaults here (which stores nothing).
    ASSERT_EQ(20u, optionWrites.size());
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(n, optionWrites[n].first);
        EXPECT_TRUE(optionWrites[n].second.IsDefault()) << n;
    }

    for (int n = 0; n < 20; ++n) EXPECT_EQ(n % 3 == 0, SlotEnabled[n]) << n;
    EXPECT_TRUE(FixedEnabled[0]);
    EXPECT_FALSE(FixedEnabled[1]);
    EXPECT_TRUE(FixedEnabled[2]);
    EXPECT_TRUE(FixedEnabled[kSuspendHotkey]);
}

TEST_F(Apply, WritesIntoTheProgramsStore) {
    test::ScratchStore scratch;
    DialogValues v = Sample();
    v.slots[4].path = L"";  // an empty path is still written
    v.fullScreenYield = true;
    EXPECT_TRUE(ApplySettings(v, {}, registrar, StoreWriters(), nullptr));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"FullScreenYield", L""));
    // The fallback "missing" tells a stored empty path from a value that was never written.
    EXPECT_EQ(L"", scratch.store().GetValue(L"104", L"missing"));
    EXPECT_EQ(L"84", scratch.store().GetValue(L"1019", L""));
    EXPECT_EQ(L"17", scratch.store().GetValue(L"7001", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"Kjxw", L""));
}

// "设置完毕" with the program killed after any one of its writes: the next start reads the set before
// it or the one it wrote, never a mix. The gate refuses every write from that one on.
TEST_F(Apply, AnApplyCutShortAfterAnyWriteGivesTheNextStartTheOldSetOrTheNew) {
    DialogValues old = Sample();
    // Slot 2 loses its options in the new set and slot 9 has them replaced, so a mix would also
    // show in options that have to be removed.
    old.slots[2].options = {L"-old", L"", true, false};
    old.slots[9].options = {L"", L"D:\\Work", false, true};
    DialogValues wanted = Sample();
    wanted.showMode = 0;
    wanted.webAddress = L"http://new.test/";
    for (int n = 0; n < kSlotCount; ++n) wanted.slots[n].path = L"D:\\new" + std::to_wstring(n) + L".exe";
    wanted.slots[9].options = {L"--new", L"", false, false};
    wanted.askBeforeLaunch = false;
    wanted.fullScreenYield = true;

    auto apply = [&](const DialogValues& v) { return ApplySettings(v, {}, registrar, StoreWriters(), nullptr); };
    SettingValues oldSet, newSet;
    {
        test::ScratchStore whole;
        ASSERT_TRUE(apply(old));
        oldSet = whole.Values();
        // Applied over the old set, as in the loop below, so that newSet is what a complete apply
        // leaves in a store that already held the old values.
        ASSERT_TRUE(apply(wanted));
        newSet = whole.Values();
    }
    ASSERT_NE(oldSet, newSet);
    // Has no upper bound: the loop ends with the first round in which the gate refused nothing.
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE(testing::Message() << "cut after " << allowed << " writes");
        test::ScratchStore killed;
        ASSERT_TRUE(apply(old));
        int writes = 0;
        // Lets the first `allowed` writes through and refuses the rest without counting them. With
        // allowed at 2, writes goes to 1, then 2, and stays there.
        killed.store().SetWriteGate([&] { return writes < allowed && ++writes; });
        const bool applied = apply(wanted);
        // The gate has to be lifted before the next start is played, or the writes that complete a
        // recorded set would be refused as well.
        killed.store().SetWriteGate(nullptr);
        if (allowed == 0) {  // not even the record of the set was made: nothing is written
            EXPECT_FALSE(applied);
            EXPECT_EQ(kApplyNotSavedText, boxes.Texts().back());
        }
        FinishPendingSettings(killed.store());
        const SettingValues now = killed.Values();
        EXPECT_TRUE(now == oldSet || now == newSet) << WriteSettingsFile(now);
        // Fewer writes than allowed means none was refused. If an apply needs N writes, the round
        // with N completes too but leaves writes equal to allowed, so the round with N + 1 is the
        // one that ends the loop.
        if (writes < allowed) {  // the apply ran to its end
            EXPECT_TRUE(applied);
            EXPECT_EQ(newSet, now);
            break;
        }
    }
}

// One row of the table below: the change flags (slot key, slot enable, fixed), what the registrar
// answers, and the registrar calls and box texts expected in order.
struct Sequence {
    const char* name;
    ChangeFlags flags;
    bool unRegHk;  // result of UnregisterSlotHotkeys
    bool regPowIe;
    std::vector<std::wstring> calls;
    std::vector<std::wstring> texts;
};

TEST_F(Apply, ReRegistersEachGroupByItsOwnFlagsWithTheMessagesInOrder) {
    const std::wstring slots = kReRegisterSlotsText, fixed = kReRegisterFixedText, failed = kReRegisterFailedText,
                       ok = kReRegisterDoneText, done = kApplyDoneText;
    // Either slot flag re-registers the slots once, and both together still do so once. A failed
    // unregistration skips that group's registration, while a failure in one group does not keep
    // the closing box from appearing.
    const Sequence cases[] = {
        {"nothing changed", {}, true, true, {}, {done}},
        {"slot key", {true, false, false}, true, true, {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}, {slots, ok, done}},
        {"slot enable", {false, true, false}, true, true, {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}, {slots, ok, done}},
        {"fixed only", {false, false, true}, true, true, {L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}, {fixed, ok, done}},
        {"both groups", {true, true, true}, true, true,
         {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys", L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}, {slots, ok, fixed, ok, done}},
        {"UnregisterSlotHotkeys fails", {true, false, false}, false, true, {L"UnregisterSlotHotkeys"}, {slots, failed, done}},
        {"RegisterFixedHotkeys fails, slots still done", {false, true, true}, true, false,
         {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys", L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}, {slots, ok, fixed, failed, done}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        registrar.calls.clear();
        boxes.shown.clear();
        registrar.unRegHk = c.unRegHk;
        registrar.regPowIe = c.regPowIe;
        // True even in the rows where a registration fails: the result tells whether the values
        // were written.
        EXPECT_TRUE(Run(Sample(), c.flags));
        EXPECT_EQ(c.calls, registrar.calls);
        EXPECT_EQ(c.texts, boxes.Texts());
        for (const auto& box : boxes.shown) {
            EXPECT_EQ(UINT(MB_OK | MB_ICONINFORMATION), box.style);
            EXPECT_EQ(box.text == done ? L"成功" : L"【Solmira工作室】", box.title);
        }
    }
}

TEST_F(Apply, AGroupWithACombinationHeldElsewhereReportsFailureWithTheList) {
    test::ScratchStore scratch;
    test::RecordingHotkeyApi api;
    test::GroupRegistrar real;
    api.refused = {{MOD_ALT, 'A'}};
    DialogValues v;
    // Modifier choice 0 of a slot is Alt, so this is the refused Alt+A, while slot 1 gets Alt+B
    // and must not be listed.
    v.slots[0] = {true, L"C:\\Tools\\Editor.exe", 0, 'A', {}};
    v.slots[1] = {true, L"", 0, 'B', {}};
    v.fixed[1] = {true, 3, L"122"};
    EXPECT_TRUE(ApplySettings(v, {true, false, true}, real, StoreWriters(), nullptr));
    const std::vector<std::wstring> texts = boxes.Texts();
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ(kReRegisterSlotsText, texts[0]);
    // Position 0: the box opens with the failure text, and the list of combinations follows it.
    EXPECT_EQ(0u, texts[1].find(kReRegisterFailedText)) << texts[1];
    EXPECT_NE(std::wstring::npos, texts[1].find(L"程序快捷键 1（Editor.exe）：Alt+A")) << texts[1];
    EXPECT_EQ(std::wstring::npos, texts[1].find(L"程序快捷键 2"));
    EXPECT_EQ(kReRegisterFixedText, texts[2]);
    EXPECT_EQ(kReRegisterDoneText, texts[3]);  // every fixed hotkey was taken
    EXPECT_EQ(kApplyDoneText, texts[4]);
    // Alt+B and the fixed hotkey were taken, so they are given back while the recording api still
    // exists.
    UnregisterSlotHotkeys();
    UnregisterFixedHotkeys();
}

TEST_F(Apply, AFailedWriteIsReportedByNameAndEverythingElseIsStillWritten) {
    EXPECT_FALSE(Run(Sample(), {true, false, false}, {L"103", L"Kjxw", L"Args6"}));
    // Still 96, because the two refused values count as attempts. Args6 is not among them, since
    // options go to optionWrites.
    EXPECT_EQ(96u, writes.size());
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}), registrar.calls);
    // The two boxes of the slot registration, then the report, which takes the place of the
    // closing success box.
    ASSERT_EQ(3u, boxes.shown.size());
    const test::ShownBox& report = boxes.shown.back();
    EXPECT_EQ(std::wstring::npos, report.text.find(kApplyDoneText));
    // The report names a value by its label and its key: 103 is the path of slot 3, which is shown
    // as number 4.
    EXPECT_NE(std::wstring::npos, report.text.find(L"“快捷键4的程序路径”（103）")) << report.text;
    EXPECT_NE(std::wstring::npos, report.text.find(L"（Kjxw）"));
    EXPECT_EQ(std::wstring::npos, report.text.find(L"（104）"));
    EXPECT_NE(std::wstring::npos, report.text.find(L"“快捷键7的启动选项”")) << report.text;
    EXPECT_EQ(20u, optionWrites.size());
    EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), report.style);
    EXPECT_TRUE(SlotEnabled[3]);  // the in-memory state follows the dialog all the same
}

}  // namespace
}  // namespace tvx
