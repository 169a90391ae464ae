/*
 * Checks the names, defaults and text forms under which settings are kept in the current user's
 * registry, and how they are read back. Each test that touches the registry makes its own
 * ScratchStore, then writes through its SettingsStore or puts raw data beside it. SlotPath and
 * LoadEnableFlags take no store yet see what the scratch store saved, so the ScratchStore has to
 * exist before they are called. LoadEnableFlags leaves its result in the program-wide arrays
 * SlotEnabled and FixedEnabled, which outlive a single test. Key names are spelled out as
 * literals, so renaming a key, which would orphan values already saved, fails here.
 */
#include "app/ProgramState.h"
#include "runtime/Handles.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/SettingsTransfer.h"
#include "runtime/Text.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

using test::ScratchStore;

struct KeyRow {
    std::wstring key;
    std::wstring expectedName;
};

// A numbered key is a base plus the index: modifier of slot 3 is 700 + 3, key of slot 19 is 1000 +
// 19. Minimize puts the index after a word instead.
TEST(SettingsKeys, NamesAreTheDecimalTextOfTheirNumbers) {
    const KeyRow rows[] = {
        {keys::SlotEnable(0), L"0"},        {keys::SlotEnable(19), L"19"},     {keys::SlotPath(0), L"100"},
        {keys::SlotPath(19), L"119"},       {keys::SlotModifier(3), L"703"},   {keys::SlotKey(3), L"1003"},
        {keys::SlotKey(19), L"1019"},       {keys::FixedEnable(2), L"5002"},   {keys::FixedModifier(1), L"6001"},
        {keys::FixedKey(0), L"7000"},       {keys::kShowMode, L"ShowMode"},    {keys::kAskBeforeLaunch, L"Kjxw"},
        {keys::kWebAddress, L"TxtIetNr"},   {keys::FixedEnable(3), L"5003"},   {keys::FixedModifier(3), L"6003"},
        {keys::FixedKey(3), L"7003"},       {keys::SlotMinimize(7), L"Minimize7"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.expectedName, row.key);
}

// The numbers are Windows virtual-key codes: slots 0 to 9 get 48 to 57, slots 10 to 19 get 96 to
// 105 (slot 12 is 98), and the first three fixed hotkeys get F10 to F12.
TEST(SettingsKeys, DefaultKeyCodesAreDigitsKeypadAndFunctionKeys) {
    for (int n = 0; n < 10; ++n) EXPECT_EQ(48 + n, defaults::SlotKeyCode(n)) << n;
    for (int n = 10; n < 20; ++n) EXPECT_EQ(96 + (n - 10), defaults::SlotKeyCode(n)) << n;
    EXPECT_EQ(L"121", defaults::FixedKey(0));
    EXPECT_EQ(L"122", defaults::FixedKey(1));
    EXPECT_EQ(L"123", defaults::FixedKey(2));
    EXPECT_EQ(L"0", defaults::FixedKey(kSuspendHotkey));  // no key until the user gives it one
}

// A modifier is kept as an index into one of these lists, so the same number means different keys:
// 1 is Ctrl for a slot but Shift for a fixed hotkey. Reordering either list would change what a
// saved index means.
TEST(SettingsKeys, TheTwoModifierListsHoldTheSameEntriesInTheirOwnOrder) {
    EXPECT_STREQ(L"Ctrl", kSlotModifierNames[1]);
    EXPECT_STREQ(L"Shift", kFixedModifierNames[1]);
    EXPECT_STREQ(L"Alt+Shift", kSlotModifierNames[4]);
    EXPECT_STREQ(L"Alt+Ctrl", kFixedModifierNames[4]);
    EXPECT_STREQ(L"无", kSlotModifierNames[9]);
    EXPECT_STREQ(L"Win", kFixedModifierNames[std::stoi(defaults::kFixedModifier)]);
    EXPECT_STREQ(L"Alt", kSlotModifierNames[std::stoi(defaults::kSlotModifier)]);
    // Compares by content, since the entries are pointers and equal literals need not share an
    // address.
    for (const wchar_t* name : kSlotModifierNames)
        EXPECT_NE(std::find_if(kFixedModifierNames.begin(), kFixedModifierNames.end(),
                               [&](const wchar_t* other) { return std::wstring(name) == other; }),
                  kFixedModifierNames.end())
            << name;
}

// The whole text has to be one number that fits an int: 2147483647 passes and one more gives no
// value, as does trailing text. No value is distinct from 0, so a caller can tell bad text from a
// real zero.
TEST(ParseInt, AcceptsPlainDecimalWithBlanksAndSignOnly) {
    struct Case {
        const wchar_t* text;
        std::optional<int> value;
    } cases[] = {{L"0", 0},           {L"121", 121},         {L" 7 ", 7},           {L"-1", -1},
                 {L"+3", 3},          {L"", std::nullopt},   {L"  ", std::nullopt}, {L"1a", std::nullopt},
                 {L"0x10", std::nullopt}, {L"1.5", std::nullopt}, {L"-", std::nullopt},
                 {L"2147483647", 2147483647}, {L"2147483648", std::nullopt}, {L"-2147483648", INT_MIN},
                 {L"99999999999999999999", std::nullopt}, {L"True", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(c.value, ParseInt(c.text)) << c.text;
}

TEST(SettingsStore, MissingKeysGiveTheDefaultAndSavedValuesComeBack) {
    ScratchStore scratch;
    SettingsStore& store = scratch.store();
    EXPECT_EQ(L"dflt", store.GetValue(L"100", L"dflt"));  // no section at all
    ASSERT_TRUE(store.SaveValue(L"100", L"C:\\程序\\工具 1\\hk.exe"));
    ASSERT_TRUE(store.SaveValue(L"700", L"5"));
    EXPECT_EQ(L"C:\\程序\\工具 1\\hk.exe", store.GetValue(L"100", L""));
    EXPECT_EQ(L"5", store.GetValue(L"700", L"0"));
    EXPECT_EQ(L"0", store.GetValue(L"701", L"0"));  // section present, key missing
    ASSERT_TRUE(store.SaveValue(L"700", L""));
    EXPECT_EQ(L"", store.GetValue(L"700", L"0"));  // an empty value is a value, not a missing key
}

TEST(SettingsStore, ValuesAreStrings) {
    ScratchStore scratch;
    ASSERT_TRUE(scratch.store().SaveValue(L"ShowMode", L"2"));
    HKEY opened = nullptr;
    // Goes to the registry directly, because GetValue returns only text and could not show the
    // stored type.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, scratch.store().SectionPath().c_str(), 0, KEY_READ, &opened));
    // Owns the handle from here on, so it is closed however the test ends.
    UniqueKey key(opened);
    DWORD type = 0;
    // Null data and size pointers ask for the type alone.
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key.get(), L"ShowMode", nullptr, &type, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_NE(std::wstring::npos, scratch.store().SectionPath().find(L"\\Tolvenix\\Explorer"));
}

TEST(SettingsStore, ValuesTheProgramNeverWritesReadSafely) {
    ScratchStore scratch;
    DWORD dword = 1;
    scratch.PutRaw(L"0", REG_DWORD, &dword, sizeof(dword));
    EXPECT_EQ(L"0", scratch.store().GetValue(L"0", L"0"));  // another type counts as missing

    // 70000 characters take 140000 bytes, more than a 64 KB read buffer would hold.
    std::wstring longText(70000, L'x');
    ASSERT_TRUE(scratch.store().SaveValue(L"100", longText));
    EXPECT_EQ(longText, scratch.store().GetValue(L"100", L""));

    // The array is exactly two characters, so the reader has to take the length from the byte
    // count and not look for a NUL.
    const wchar_t unterminated[] = {L'1', L'2'};  // REG_SZ data without its NUL
    scratch.PutRaw(L"1000", REG_SZ, unterminated, sizeof(unterminated));
    EXPECT_EQ(L"12", scratch.store().GetValue(L"1000", L"48"));
}

TEST(SettingsStore, DeleteAllRemovesTheSectionButKeepsTheApplicationKey) {
    ScratchStore scratch;
    EXPECT_TRUE(scratch.store().DeleteAll());  // nothing stored yet: still a success
    ASSERT_TRUE(scratch.store().SaveValue(L"0", L"1"));
    ASSERT_TRUE(scratch.store().SaveValue(L"TxtIetNr", L"www.example.org"));
    EXPECT_TRUE(scratch.store().DeleteAll());
    EXPECT_EQ(L"0", scratch.store().GetValue(L"0", L"0"));
    EXPECT_EQ(L"dflt", scratch.store().GetValue(L"TxtIetNr", L"dflt"));
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, scratch.applicationKey().c_str(), 0, KEY_READ, &key));
    // Closes the application key at once, which frees the variable for the next open.
    UniqueKey(key).reset();
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              ::RegOpenKeyExW(HKEY_CURRENT_USER, scratch.store().SectionPath().c_str(), 0, KEY_READ, &key));
}

// The record of a set being written comes back exactly, empty values and all; one that does not read
// as a set (cut by something other than the program, or written by hand) is dropped at the next
// start without touching the values, and clearing the settings drops it too.
TEST(SettingsStore, APendingSetComesBackAsWrittenAndOneThatDoesNotReadAsASetIsDropped) {
    ScratchStore scratch;
    SettingsStore& store = scratch.store();
    EXPECT_FALSE(store.PendingSet().has_value());
    const SettingValues set = {{L"100", L"C:\\路径\\a.exe"}, {L"119", L""}, {L"Args2", L"two\r\nlines"}};
    ASSERT_TRUE(store.SavePendingSet(set));
    EXPECT_EQ(set, store.PendingSet());
    ASSERT_TRUE(store.SavePendingSet({}));
    EXPECT_EQ(SettingValues{}, store.PendingSet()) << "an empty set (all defaults) is a set";
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasPendingSet());

    // A record is a run of name, NUL, value, NUL. The lengths are given because a wstring built
    // from the pointer alone would stop at the first NUL. The literals are split before the 1
    // because "\01" would be read as a single octal escape. The last case is a complete pair, so
    // only its type makes it unreadable.
    const struct {
        const char* what;
        DWORD type;
        std::wstring data;
    } cases[] = {
        {"a name without its value", REG_BINARY, std::wstring(L"0\0", 2)},
        {"a value without its end", REG_BINARY, std::wstring(L"0\0" L"1", 3)},
        {"a string", REG_SZ, std::wstring(L"0\0" L"1\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store.SaveValue(L"0", L"1"));
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_CURRENT_USER, scratch.applicationKey().c_str(),
                                                   kPendingSettingsValue, c.type, c.data.data(),
                                                   static_cast<DWORD>(c.data.size() * sizeof(wchar_t))));
        // HasPendingSet reports that a record exists, even one PendingSet cannot read; that is how
        // a broken record can still be noticed and removed.
        EXPECT_TRUE(store.HasPendingSet());
        EXPECT_FALSE(store.PendingSet().has_value());
        FinishPendingSettings(store);
        EXPECT_FALSE(store.HasPendingSet());
        EXPECT_EQ(L"1", store.GetValue(L"0", L""));
    }
}

TEST(SettingsStore, SlotPathReadsKeyHundredPlusN) {
    ScratchStore scratch;
    EXPECT_EQ(L"", SlotPath(3));
    scratch.store().SaveValue(L"103", L"D:\\a.exe");
    EXPECT_EQ(L"D:\\a.exe", SlotPath(3));
    EXPECT_EQ(L"", SlotPath(4));
}

TEST(SettingsStore, SlotOptionsAreStoredOnlyWhileTheyDifferFromTheirDefaults) {
    ScratchStore scratch;
    SettingsStore& s = scratch.store();
    s.SaveValue(L"107", L"C:\\a.exe");
    EXPECT_TRUE(ReadSlotOptions(s, 7).IsDefault());  // settings from before the options existed

    SlotOptions set{L"--alpha \"two words\"", L"D:\\工作 目录", true, true, true};
    ASSERT_TRUE(WriteSlotOptions(s, 7, set));
    EXPECT_TRUE(ReadSlotOptions(s, 7) == set);
    // Each switch that is on is stored as the text "1" under its own word followed by the slot
    // number.
    EXPECT_EQ(L"1", s.GetValue(L"RunAs7", L""));
    EXPECT_EQ(L"1", s.GetValue(L"Activate7", L""));
    EXPECT_EQ(L"1", s.GetValue(L"Minimize7", L""));
    EXPECT_TRUE(ReadSlotOptions(s, 8).IsDefault());  // one slot's options are its own

    // Anything but "1" is off; back at the defaults, the values are removed, not emptied.
    s.SaveValue(L"RunAs7", L"yes");
    // Stricter than the enable flags, where any non-zero number counts as on.
    s.SaveValue(L"Minimize7", L"true");
    EXPECT_FALSE(ReadSlotOptions(s, 7).runAs);
    EXPECT_FALSE(ReadSlotOptions(s, 7).minimize);
    ASSERT_TRUE(WriteSlotOptions(s, 7, SlotOptions{}));
    // The default "absent" tells a removed value from an emptied one, which would come back as an
    // empty string.
    for (const wchar_t* name : {L"Args7", L"StartIn7", L"RunAs7", L"Activate7", L"Minimize7"})
        EXPECT_EQ(L"absent", s.GetValue(name, L"absent")) << name;
    EXPECT_EQ(L"C:\\a.exe", s.GetValue(L"107", L""));
    EXPECT_TRUE(s.RemoveValue(L"Args7"));  // removing what is not there is no failure
}

TEST(StartUp, EnableFlagsComeFromTheEnableKeysOnly) {
    ScratchStore scratch;
    // The flag arrays are globals, so values left by an earlier test have to be cleared first.
    test::ResetProgramValues();
    SettingsStore& s = scratch.store();
    s.SaveValue(L"0", L"1");
    s.SaveValue(L"3", L"2");      // any non-zero number enables
    s.SaveValue(L"4", L"abc");    // not a number: disabled
    s.SaveValue(L"5", L"True");
    s.SaveValue(L"19", L"1");
    s.SaveValue(L"20", L"1");     // no slot 20
    s.SaveValue(L"5001", L"1");
    s.SaveValue(L"5003", L"7");   // the suspend hotkey
    s.SaveValue(L"5004", L"1");   // no fixed hotkey 4
    s.SaveValue(L"703", L"99");   // choices and keys are not read at start-up
    // Slot 7 has no stored key, so this flag must come back false; a load that only set flags for
    // keys it found would leave it on.
    SlotEnabled[7] = true;        // every flag is rewritten
    LoadEnableFlags();
    std::array<bool, kSlotCount> slots{};
    slots[0] = slots[3] = slots[19] = true;
    EXPECT_EQ(slots, SlotEnabled);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<bool, kFixedCount>{false, true, false, true}), FixedEnabled);

    // With the section gone each flag falls back to off, including those the first load had turned
    // on.
    s.DeleteAll();
    LoadEnableFlags();
    EXPECT_EQ((std::array<bool, kSlotCount>{}), SlotEnabled);
    EXPECT_EQ((std::array<bool, kFixedCount>{}), FixedEnabled);
}

}  // namespace
}  // namespace tvx
