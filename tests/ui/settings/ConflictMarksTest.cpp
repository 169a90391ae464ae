#include "ui/settings/ConflictMarks.h"

#include "app/SettingsKeys.h"
#include "hotkeys/HotkeyIds.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tvx {
namespace {

using Combination = std::pair<UINT, UINT>;  // modifiers, key code
using Mark = ConflictMark;

HotkeyRowState On(int modifiers, int key) { return {true, modifiers, key}; }
HotkeyRowState Off(int modifiers, int key) { return {false, modifiers, key}; }

struct Holders {
    std::set<Combination> thisProgram;  // this program's own registrations
    std::set<Combination> refused;      // what the system refuses now, whoever holds it
    std::vector<Combination> tried;     // what was tried on the system, in order

    std::vector<Mark> Marks(const std::vector<HotkeyRowState>& rows) {
        return MarkConflicts(
            rows, [this](UINT m, UINT k) { return thisProgram.count({m, k}) > 0; },
            [this](UINT m, UINT k) {
                tried.push_back({m, k});
                return refused.count({m, k}) > 0;
            });
    }
};

TEST(MarkConflicts, MarksEachRowWhoseCombinationWillNotWork) {
    const Combination altK{MOD_ALT, 'K'}, alt1{MOD_ALT, '1'};
    struct Case {
        const char* what;
        std::vector<HotkeyRowState> rows;
        std::set<Combination> thisProgram, refused;
        std::vector<Mark> marks;
    };
    const Case cases[] = {
        {"nothing in the way", {On(MOD_ALT, '1'), On(MOD_CONTROL, 'K')}, {}, {}, {Mark::None, Mark::None}},
        {"another program holds it", {On(MOD_ALT, 'K'), On(MOD_ALT, 'L')}, {}, {altK}, {Mark::Taken, Mark::None}},
        {"this program's own registration does not count", {On(MOD_ALT, '1')}, {alt1}, {alt1}, {Mark::None}},
        {"nor does it hide a duplicate", {On(MOD_ALT, '1'), On(MOD_ALT, '1')}, {alt1}, {alt1},
         {Mark::Duplicate, Mark::Duplicate}},
        {"the same combination on two enabled rows", {On(MOD_ALT, '1'), On(MOD_ALT, '2'), On(MOD_ALT, '1')}, {}, {},
         {Mark::Duplicate, Mark::None, Mark::Duplicate}},
        {"the same key with other modifiers", {On(MOD_ALT, '1'), On(MOD_CONTROL, '1')}, {}, {}, {Mark::None, Mark::None}},
        {"a bare letter, digit or Space", {On(0, 'A'), On(0, 'Z'), On(0, '0'), On(0, '9'), On(0, VK_SPACE)}, {}, {},
         {Mark::BareKey, Mark::BareKey, Mark::BareKey, Mark::BareKey, Mark::BareKey}},
        {"a bare key of another kind", {On(0, VK_F7), On(0, VK_NUMPAD1), On(0, VK_OEM_5)}, {}, {},
         {Mark::None, Mark::None, Mark::None}},
        {"a letter with a modifier", {On(MOD_SHIFT, 'A')}, {}, {}, {Mark::None}},
        {"taken wins over duplicate", {On(MOD_ALT, 'K'), On(MOD_ALT, 'K')}, {}, {altK}, {Mark::Taken, Mark::Taken}},
        {"duplicate wins over bare", {On(0, 'A'), On(0, 'A')}, {}, {}, {Mark::Duplicate, Mark::Duplicate}},
        {"a disabled row is never marked and duplicates nothing",
         {Off(MOD_ALT, 'K'), Off(0, 'A'), Off(MOD_ALT, '1'), On(MOD_ALT, '1')}, {}, {altK},
         {Mark::None, Mark::None, Mark::None, Mark::None}},
        {"a row without a modifier choice or a key is never marked",
         {On(-1, 'A'), On(-1, 'A'), On(MOD_ALT, 0), On(MOD_ALT, 0)}, {}, {},
         {Mark::None, Mark::None, Mark::None, Mark::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Holders holders{c.thisProgram, c.refused, {}};
        EXPECT_EQ(c.marks, holders.Marks(c.rows));
    }
}

// The rows of both kinds compare by what their choices mean: Ctrl is choice 1 of a slot's list
// and choice 2 of a fixed hotkey's.
TEST(MarkConflicts, ASlotAndAFixedHotkeyOnOneCombinationAreDuplicates) {
    Holders holders;
    const int slotCtrl = SlotModifierFlagsOf(1), fixedCtrl = FixedModifierFlagsOf(2), fixedShift = FixedModifierFlagsOf(1);
    EXPECT_EQ((std::vector<Mark>{Mark::Duplicate, Mark::Duplicate}),
              holders.Marks({On(slotCtrl, VK_F10), On(fixedCtrl, VK_F10)}));
    EXPECT_EQ((std::vector<Mark>{Mark::None, Mark::None}), holders.Marks({On(slotCtrl, VK_F10), On(fixedShift, VK_F10)}));
}

// Trying a combination on the system registers it for a moment: only enabled rows that this
// program does not hold are tried, each once.
TEST(MarkConflicts, TriesOnTheSystemOnlyWhatCouldBeTaken) {
    Holders holders;
    holders.thisProgram = {{MOD_ALT, '1'}};
    holders.Marks({On(MOD_ALT, '1'), Off(MOD_ALT, '2'), On(-1, '3'), On(MOD_ALT, '4'), On(MOD_WIN, VK_F10)});
    EXPECT_EQ((std::vector<Combination>{{MOD_ALT, '4'}, {MOD_WIN, VK_F10}}), holders.tried);
}

// A Duplicate mark's tooltip names the other enabled rows with its combination: program rows by
// the number on their check box (slot n is n+1), fixed hotkeys by their label.
TEST(ConflictMarks, ADuplicateTipNamesTheOtherRows) {
    constexpr size_t kShutDown = kSlotCount, kWeb = kSlotCount + 2;
    const struct {
        const char* what;
        std::vector<std::pair<size_t, HotkeyRowState>> set;  // the rest are disabled
        size_t row;
        const wchar_t* names;
    } cases[] = {
        {"one other row", {{0, On(MOD_ALT, 'A')}, {6, On(MOD_ALT, 'A')}, {7, On(MOD_CONTROL, 'A')}}, 0,
         L"与第 7 行相同"},
        {"two rows, a disabled one left out",
         {{0, On(MOD_ALT, 'A')}, {6, On(MOD_ALT, 'A')}, {8, Off(MOD_ALT, 'A')}, {11, On(MOD_ALT, 'A')}}, 0,
         L"与第 7、12 行相同"},
        {"a fixed row", {{3, On(MOD_WIN, VK_F10)}, {kShutDown, On(MOD_WIN, VK_F10)}}, 3, L"与关机热键相同"},
        {"a program row, from the fixed row", {{3, On(MOD_WIN, VK_F10)}, {kShutDown, On(MOD_WIN, VK_F10)}}, kShutDown,
         L"与第 4 行相同"},
        {"rows and fixed rows", {{19, On(MOD_WIN, 'W')}, {kShutDown, On(MOD_WIN, 'W')}, {kWeb, On(MOD_WIN, 'W')}, {10, On(MOD_WIN, 'W')}},
         kWeb, L"与第 11、20 行、关机热键相同"},
    };
    for (const auto& c : cases) {
        std::vector<HotkeyRowState> rows(kSlotCount + kFixedCount, Off(MOD_ALT, 'Z'));
        for (const auto& [row, state] : c.set) rows[row] = state;
        EXPECT_EQ(std::wstring(MarkTip(Mark::Duplicate)) + L"\r\n" + c.names, DuplicateTip(rows, c.row)) << c.what;
    }
}

}  // namespace
}  // namespace tvx
