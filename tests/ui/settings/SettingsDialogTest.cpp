#include "app/ProgramState.h"
#include "app/Publisher.h"
#include "support/Programs.h"
#include "support/Pump.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "ui/settings/ConflictMarks.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/LaunchOptionsDialog.h"
#include "ui/settings/OpenSettings.h"
#include "ui/settings/SettingsTestSupport.h"

#include <commctrl.h>
#include <shlobj.h>
#include <imm.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace tvx {
namespace {

std::wstring Text(HWND hwnd) {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

std::wstring ListText(HWND list) {
    int index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    if (index < 0) return L"<none>";
    wchar_t buffer[64] = {};
    ::SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

class OpenedSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramValues(); }
    void TearDown() override {
        CloseSettingsDialog();
        test::PumpFor(20);
        test::ResetProgramValues();
    }

    SettingsDialog* Open() {
        OpenSettingsDialog(registrar);
        return SettingsDialog::Current();
    }
    HWND C(int id) { return SettingsDialog::Current()->Control(id); }
    bool Enabled(int id) { return ::IsWindowEnabled(C(id)) != FALSE; }
    bool Checked(int id) { return ::SendMessageW(C(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Click(int id) { ::SendMessageW(C(id), BM_CLICK, 0, 0); }
    void Choose(int id, int index) {
        ::SendMessageW(C(id), CB_SETCURSEL, index, 0);
        ::SendMessageW(::GetParent(C(id)), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(C(id)));
    }
    void Key(int id, UINT vk, UINT msg = WM_KEYDOWN) { ::SendMessageW(C(id), msg, vk, 0); }
    void PressApply() { Click(settings_ids::kApply); }
    // The controls of slot n that its enable box enables and disables.
    static std::vector<int> FollowersOfEnableBox(int n) {
        return {settings_ids::SlotModifierId(n), settings_ids::SlotKeyId(n), settings_ids::SlotPathId(n),
                settings_ids::SlotBrowseId(n)};
    }

    test::ScratchStore scratch;
    test::RecordingMessageBoxes boxes;
    test::RecordingRegistrar registrar;
};

TEST_F(OpenedSettingsDialog, AnEmptyStoreOpensWithEveryDefault) {
    SettingsDialog* form = Open();
    ASSERT_NE(nullptr, form);
    HWND dialog = form->hwnd();
    EXPECT_EQ(L"　　　　设　　置", Text(dialog));
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_TRUE(::IsWindowVisible(C(settings_ids::PageId(0))));
    EXPECT_FALSE(::IsWindowVisible(C(settings_ids::PageId(1))));
    EXPECT_FALSE(::IsWindowVisible(C(settings_ids::PageId(2))));
    EXPECT_EQ(L"设置完毕", Text(C(settings_ids::kApply)));
    EXPECT_EQ(0, ::SendMessageW(C(settings_ids::kTab), TCM_GETCURSEL, 0, 0));
    EXPECT_NE(0, ::SendMessageW(dialog, WM_GETICON, ICON_BIG, 0));

    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Checked(settings_ids::SlotEnableId(n)));
        EXPECT_TRUE(Enabled(settings_ids::SlotEnableId(n)));
        for (int id : FollowersOfEnableBox(n))
            EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_EQ(L"Alt", ListText(C(settings_ids::SlotModifierId(n))));
        EXPECT_EQ(L"", Text(C(settings_ids::SlotPathId(n))));
    }
    // Slots 0 to 9 top down on the second page; 19 at the top of the third, down to 10.
    auto top = [&](int id) {
        RECT r;
        ::GetWindowRect(C(id), &r);
        return r.top;
    };
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(std::wstring(1, L'0' + n), Text(C(settings_ids::SlotKeyId(n))));
        EXPECT_EQ(C(settings_ids::PageId(1)), ::GetParent(C(settings_ids::SlotKeyId(n))));
        EXPECT_EQ(L"N " + std::to_wstring(n), Text(C(settings_ids::SlotKeyId(10 + n))));
        EXPECT_EQ(C(settings_ids::PageId(2)), ::GetParent(C(settings_ids::SlotKeyId(10 + n))));
        if (n > 0) {
            EXPECT_GT(top(settings_ids::SlotKeyId(n)), top(settings_ids::SlotKeyId(n - 1)));
            EXPECT_LT(top(settings_ids::SlotKeyId(10 + n)), top(settings_ids::SlotKeyId(10 + n - 1)));
        }
    }
    EXPECT_EQ(top(settings_ids::SlotPlusId(0)), top(settings_ids::SlotPlusId(19)));  // slots 0 and 19 head their pages
    EXPECT_EQ(C(settings_ids::PageId(2)), ::GetParent(C(settings_ids::SlotPlusId(19))));

    EXPECT_EQ(L"缺省", ListText(C(settings_ids::kShowMode)));
    EXPECT_FALSE(Checked(settings_ids::kAskBeforeLaunch));
    const wchar_t* names[] = {L"F10", L"F11", L"F12"};
    for (int f = 0; f < 3; ++f) {
        EXPECT_FALSE(Checked(settings_ids::FixedEnableId(f)));
        EXPECT_FALSE(Enabled(settings_ids::FixedModifierId(f)));
        EXPECT_FALSE(Enabled(settings_ids::FixedKeyId(f)));
        EXPECT_EQ(L"Win", ListText(C(settings_ids::FixedModifierId(f))));
        EXPECT_EQ(std::to_wstring(121 + f), Text(C(settings_ids::FixedKeyId(f))));
        EXPECT_EQ(names[f], Text(C(settings_ids::FixedKeyNameId(f))));
    }
    EXPECT_EQ(kDefaultWebAddress, Text(C(settings_ids::kWebAddress)));
    EXPECT_FALSE(Enabled(settings_ids::kWebAddress));
    EXPECT_EQ(L"在此输入URL:", Text(C(settings_ids::kWebAddressLabel)));
}

TEST_F(OpenedSettingsDialog, StoredValuesLoadAndLoadingIsNoChange) {
    SlotEnabled[12] = true;
    scratch.store().SaveValue(L"12", L"0");    // the slot's enable state comes from memory, not the store
    scratch.store().SaveValue(L"5001", L"1");  // a fixed hotkey's comes from the store
    scratch.store().SaveValue(L"712", L"7");
    scratch.store().SaveValue(L"1012", L"220");
    scratch.store().SaveValue(L"112", L"C:\\tools\\a.exe");
    scratch.store().SaveValue(L"6001", L"2");
    scratch.store().SaveValue(L"7001", L"17");
    scratch.store().SaveValue(L"ShowMode", L"0");
    scratch.store().SaveValue(L"Kjxw", L"1");
    Open();
    EXPECT_TRUE(Checked(settings_ids::SlotEnableId(12)));
    for (int id : FollowersOfEnableBox(12))
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(L"Ctrl+Win", ListText(C(settings_ids::SlotModifierId(12))));
    EXPECT_EQ(L"\\", Text(C(settings_ids::SlotKeyId(12))));
    EXPECT_EQ(L"C:\\tools\\a.exe", Text(C(settings_ids::SlotPathId(12))));
    EXPECT_TRUE(Checked(settings_ids::FixedEnableId(1)));
    EXPECT_TRUE(Enabled(settings_ids::FixedKeyId(1)));
    EXPECT_FALSE(Enabled(settings_ids::kWebAddress));  // follows the web-address hotkey only
    EXPECT_EQ(L"Ctrl", ListText(C(settings_ids::FixedModifierId(1))));
    EXPECT_EQ(L"17", Text(C(settings_ids::FixedKeyId(1))));
    EXPECT_EQ(L"Unknow", Text(C(settings_ids::FixedKeyNameId(1))));
    EXPECT_EQ(L"最大化", ListText(C(settings_ids::kShowMode)));
    EXPECT_TRUE(Checked(settings_ids::kAskBeforeLaunch));

    PressApply();
    EXPECT_TRUE(registrar.calls.empty());
    EXPECT_EQ(std::vector<std::wstring>{kApplyDoneText}, boxes.Texts());
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_EQ(L"1", scratch.store().GetValue(L"12", L""));
    EXPECT_EQ(L"220", scratch.store().GetValue(L"1012", L""));
    EXPECT_EQ(L"17", scratch.store().GetValue(L"7001", L""));
}

TEST_F(OpenedSettingsDialog, ValuesTheProgramNeverWritesOpenAsTheirDefaultAndGetRegisteredAgain) {
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        int control;
        const wchar_t* shown;
        const wchar_t* written;
        std::vector<std::wstring> calls;
    };
    const Case cases[] = {
        {L"703", L"12", settings_ids::SlotModifierId(3), L"Alt", L"0", {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}},
        {L"703", L"-1", settings_ids::SlotModifierId(3), L"Alt", L"0", {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}},
        {L"1003", L"abc", settings_ids::SlotKeyId(3), L"3", L"51", {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}},
        {L"1013", L"999", settings_ids::SlotKeyId(13), L"N 3", L"99", {L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}},
        {L"6002", L"x", settings_ids::FixedModifierId(2), L"Win", L"3", {L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}},
        {L"7000", L"", settings_ids::FixedKeyId(0), L"121", L"121", {L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}},
        {L"ShowMode", L"7", settings_ids::kShowMode, L"缺省", L"1", {}},
        {L"ShowMode", L"max", settings_ids::kShowMode, L"缺省", L"1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.key, c.key + wcslen(c.key)));
        scratch.store().DeleteAll();
        scratch.store().SaveValue(c.key, c.value);
        registrar.calls.clear();
        Open();
        ASSERT_NE(nullptr, SettingsDialog::Current());
        HWND control = C(c.control);
        std::wstring shown = ::SendMessageW(control, CB_GETCOUNT, 0, 0) > 0 ? ListText(control) : Text(control);
        EXPECT_EQ(c.shown, shown);
        PressApply();
        EXPECT_EQ(nullptr, SettingsDialog::Current());
        EXPECT_EQ(c.written, scratch.store().GetValue(c.key, L"<missing>"));
        EXPECT_EQ(c.calls, registrar.calls);
    }
}

TEST_F(OpenedSettingsDialog, SlotCaptureTakesNamedKeysAndRefusesTheRest) {
    SlotEnabled[5] = true;
    Open();
    Key(settings_ids::SlotKeyId(5), 'K');
    EXPECT_EQ(L"K", Text(C(settings_ids::SlotKeyId(5))));
    Key(settings_ids::SlotKeyId(5), VK_SHIFT);  // Shift+A: the Shift is only the start of the combination
    Key(settings_ids::SlotKeyId(5), 'A');
    EXPECT_EQ(L"A", Text(C(settings_ids::SlotKeyId(5))));
    EXPECT_TRUE(boxes.shown.empty());

    Key(settings_ids::SlotKeyId(5), VK_RETURN);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(L"不是许可的键", boxes.shown[0].text);
    EXPECT_EQ(L"【Solmira工作室】", boxes.shown[0].title);
    EXPECT_EQ(UINT(MB_OK | MB_ICONINFORMATION), boxes.shown[0].style);
    EXPECT_EQ(L"A", Text(C(settings_ids::SlotKeyId(5))));
    EXPECT_EQ(65, SettingsDialog::Current()->SlotKeyCode(5));

    ::SendMessageW(C(settings_ids::SlotKeyId(5)), WM_CHAR, 'z', 0);  // typing never changes a key box
    EXPECT_EQ(L"A", Text(C(settings_ids::SlotKeyId(5))));

    boxes.shown.clear();
    PressApply();
    EXPECT_EQ(L"65", scratch.store().GetValue(L"1005", L""));
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}), registrar.calls);
}

TEST_F(OpenedSettingsDialog, ARefusedKeyAloneStillReRegistersTheProgramHotkeys) {
    SlotEnabled[0] = true;
    Open();
    Key(settings_ids::SlotKeyId(0), VK_RETURN);
    EXPECT_EQ(L"0", Text(C(settings_ids::SlotKeyId(0))));
    boxes.shown.clear();
    PressApply();
    EXPECT_EQ(L"48", scratch.store().GetValue(L"1000", L""));
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}), registrar.calls);
    EXPECT_EQ((std::vector<std::wstring>{kReRegisterSlotsText, kReRegisterDoneText, kApplyDoneText}), boxes.Texts());
}

TEST_F(OpenedSettingsDialog, FixedCaptureTakesEveryKeyWithItsCodeAndName) {
    scratch.store().SaveValue(L"5000", L"1");
    Open();
    Key(settings_ids::FixedKeyId(0), VK_INSERT);
    EXPECT_EQ(L"45", Text(C(settings_ids::FixedKeyId(0))));
    EXPECT_EQ(L"Unknow", Text(C(settings_ids::FixedKeyNameId(0))));
    Key(settings_ids::FixedKeyId(0), VK_F12, WM_SYSKEYDOWN);
    EXPECT_EQ(L"123", Text(C(settings_ids::FixedKeyId(0))));
    EXPECT_EQ(L"F12", Text(C(settings_ids::FixedKeyNameId(0))));
    Key(settings_ids::FixedKeyId(0), VK_CONTROL);  // a modifier alone is no key
    EXPECT_EQ(L"123", Text(C(settings_ids::FixedKeyId(0))));
    EXPECT_TRUE(boxes.shown.empty());
    PressApply();
    EXPECT_EQ(L"123", scratch.store().GetValue(L"7000", L""));
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}), registrar.calls);
}

// The keys a dialog would take for itself reach the capture when they go the way the message
// loop sends them (IsDialogMessage first).
TEST_F(OpenedSettingsDialog, DialogKeysReachTheKeyBoxes) {
    scratch.store().SaveValue(L"5001", L"1");
    Open();
    HWND dialog = SettingsDialog::Current()->hwnd();
    HWND box = C(settings_ids::FixedKeyId(1));
    ::SetFocus(box);
    struct Press {
        UINT msg;
        UINT vk;
    };
    for (Press p : {Press{WM_KEYDOWN, VK_RETURN}, Press{WM_KEYDOWN, VK_ESCAPE}, Press{WM_KEYDOWN, VK_LEFT},
                    Press{WM_KEYDOWN, VK_DOWN}, Press{WM_KEYDOWN, VK_SPACE}, Press{WM_SYSKEYDOWN, VK_F10},
                    Press{WM_SYSKEYDOWN, 'X'}}) {
        MSG m{};
        m.hwnd = box;
        m.message = p.msg;
        m.wParam = p.vk;
        m.lParam = p.msg == WM_SYSKEYDOWN ? (1 << 29) : 0;
        if (!::IsDialogMessageW(dialog, &m)) {
            ::TranslateMessage(&m);
            ::DispatchMessageW(&m);
        }
        test::PumpFor(10);
        EXPECT_EQ(std::to_wstring(p.vk), Text(box)) << p.vk;
        ASSERT_NE(nullptr, SettingsDialog::Current()) << "the dialog closed on " << p.vk;
        EXPECT_EQ(box, ::GetFocus()) << p.vk;
    }
}

// Holds modifier keys in this thread's key state for the lifetime of the object.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<BYTE> keys) {
        ::GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof(state));
        for (BYTE k : keys) state[k] = 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

// Delivers a key the way the message loop does: the dialog manager first.
void DialogKey(HWND dialog, HWND box, UINT vk) {
    MSG m{};
    m.hwnd = box;
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    if (!::IsDialogMessageW(dialog, &m)) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    test::PumpFor(10);
}

TEST_F(OpenedSettingsDialog, AKeyWithModifiersSetsTheListAndTheKeyTogether) {
    SlotEnabled[0] = true;
    scratch.store().SaveValue(L"5002", L"1");
    Open();
    {
        HeldKeys held{VK_CONTROL, VK_MENU};
        Key(settings_ids::SlotKeyId(0), VK_CONTROL);  // a modifier alone changes nothing yet
        EXPECT_EQ(L"Alt", ListText(C(settings_ids::SlotModifierId(0))));
        Key(settings_ids::SlotKeyId(0), 'K');
        Key(settings_ids::FixedKeyId(2), 'W');
    }
    EXPECT_EQ(L"Alt+Ctrl", ListText(C(settings_ids::SlotModifierId(0))));
    EXPECT_EQ(5, ::SendMessageW(C(settings_ids::SlotModifierId(0)), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(L"K", Text(C(settings_ids::SlotKeyId(0))));
    EXPECT_EQ(L"Alt+Ctrl", ListText(C(settings_ids::FixedModifierId(2))));  // index 4 in the fixed hotkeys' list
    EXPECT_EQ(L"87", Text(C(settings_ids::FixedKeyId(2))));

    Key(settings_ids::SlotKeyId(0), 'J');  // a plain key keeps the choice
    EXPECT_EQ(L"Alt+Ctrl", ListText(C(settings_ids::SlotModifierId(0))));
    EXPECT_EQ(L"J", Text(C(settings_ids::SlotKeyId(0))));
    {
        HeldKeys held{VK_LWIN};
        Key(settings_ids::SlotKeyId(0), VK_LWIN);
        Key(settings_ids::SlotKeyId(0), VK_F5);
    }
    EXPECT_EQ(L"Win", ListText(C(settings_ids::SlotModifierId(0))));
    EXPECT_EQ(L"F5", Text(C(settings_ids::SlotKeyId(0))));
    EXPECT_TRUE(boxes.shown.empty());

    {
        HeldKeys held{VK_CONTROL, VK_SHIFT};  // no such choice
        Key(settings_ids::SlotKeyId(0), 'Q');
    }
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"Alt、Ctrl、Shift、Win、Alt+Shift、Alt+Ctrl")) << boxes.shown[0].text;
    EXPECT_EQ(L"Win", ListText(C(settings_ids::SlotModifierId(0))));
    EXPECT_EQ(L"F5", Text(C(settings_ids::SlotKeyId(0))));

    boxes.shown.clear();
    PressApply();
    EXPECT_EQ(L"3", scratch.store().GetValue(L"700", L""));
    EXPECT_EQ(L"116", scratch.store().GetValue(L"1000", L""));
    EXPECT_EQ(L"4", scratch.store().GetValue(L"6002", L""));
}

TEST_F(OpenedSettingsDialog, TabMovesOnFromAKeyBoxWhichHasNoInputMethod) {
    SlotEnabled[4] = true;
    Open();
    HWND dialog = SettingsDialog::Current()->hwnd();
    HWND box = C(settings_ids::SlotKeyId(4));
    ::ShowWindow(C(settings_ids::PageId(0)), SW_HIDE);
    ::ShowWindow(C(settings_ids::PageId(1)), SW_SHOW);
    ::SetFocus(box);
    DialogKey(dialog, box, VK_TAB);
    EXPECT_EQ(C(settings_ids::SlotPathId(4)), ::GetFocus());
    {
        HeldKeys held{VK_SHIFT};
        DialogKey(dialog, ::GetFocus(), VK_TAB);
        EXPECT_EQ(box, ::GetFocus());
        DialogKey(dialog, box, VK_TAB);
    }
    EXPECT_EQ(C(settings_ids::SlotModifierId(4)), ::GetFocus());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(L"4", Text(box));

    // A letter goes to the capture, not into an input method's composition.
    for (int id : {settings_ids::SlotKeyId(4), settings_ids::FixedKeyId(0)}) {
        HIMC context = ::ImmGetContext(C(id));
        EXPECT_EQ(nullptr, context) << id;
        if (context) ::ImmReleaseContext(C(id), context);
    }
}

std::wstring TipOf(HWND tips, HWND mark) {
    wchar_t buffer[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = ::GetParent(mark);
    tool.uId = reinterpret_cast<UINT_PTR>(mark);
    tool.lpszText = buffer;
    ::SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

TEST_F(OpenedSettingsDialog, RowsAreMarkedWhenTheirCombinationWillNotWorkAndUnmarkedWhenItChanges) {
    test::HeldCombination other(MOD_ALT | MOD_CONTROL, 'K');  // another program holds it
    ASSERT_TRUE(other.held());
    // This program holds Alt+1 for slot 1, on the real system.
    HWND main = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    MainWindowHandle = main;
    SlotEnabled[1] = SlotEnabled[2] = SlotEnabled[3] = true;
    ASSERT_TRUE(RegisterSlotHotkeys());
    ASSERT_TRUE(RefusedSlotHotkeys().empty());

    Open();
    auto mark = [&](int n) { return Text(C(settings_ids::SlotMarkId(n))); };
    EXPECT_EQ(L"", mark(1));  // its own registration is no conflict
    {
        HeldKeys held{VK_CONTROL, VK_MENU};
        Key(settings_ids::SlotKeyId(3), 'K');
    }
    EXPECT_EQ(kTakenMark, mark(3));
    EXPECT_NE(std::wstring::npos, TipOf(SettingsDialog::Current()->markTips(), C(settings_ids::SlotMarkId(3))).find(L"另一个程序"));
    Key(settings_ids::SlotKeyId(3), 'L');
    EXPECT_EQ(L"", mark(3));

    // Alt+1 moved from row 1 to row 2 is not taken; on both rows at once both are marked.
    Key(settings_ids::SlotKeyId(2), '1');
    EXPECT_EQ(kDuplicateMark, mark(1));
    EXPECT_EQ(kDuplicateMark, mark(2));
    Key(settings_ids::SlotKeyId(1), 'Q');
    EXPECT_EQ(L"", mark(1));
    EXPECT_EQ(L"", mark(2));
    Click(settings_ids::SlotEnableId(1));  // a disabled row is never marked
    Key(settings_ids::SlotKeyId(2), 'Q');
    EXPECT_EQ(L"", mark(2));

    // No modifier and a letter: every press of that letter anywhere would fire.
    Choose(settings_ids::SlotModifierId(2), 9);
    EXPECT_EQ(kBareKeyMark, mark(2));
    EXPECT_NE(std::wstring::npos, TipOf(SettingsDialog::Current()->markTips(), C(settings_ids::SlotMarkId(2))).find(L"每按一次"));
    Key(settings_ids::SlotKeyId(2), VK_F7);
    EXPECT_EQ(L"", mark(2));

    CloseSettingsDialog();
    UnregisterSlotHotkeys();
    ::DestroyWindow(main);
}

TEST_F(OpenedSettingsDialog, CheckingAndUncheckingASlotStillReRegisters) {
    Open();
    Click(settings_ids::SlotEnableId(7));
    EXPECT_TRUE(Enabled(settings_ids::SlotPathId(7)));
    ::SetWindowTextW(C(settings_ids::SlotPathId(7)), L"C:\\kept.exe");
    Click(settings_ids::SlotEnableId(7));
    for (int id : FollowersOfEnableBox(7))
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(L"C:\\kept.exe", Text(C(settings_ids::SlotPathId(7))));  // disabled, not emptied
    PressApply();
    EXPECT_EQ(L"C:\\kept.exe", scratch.store().GetValue(L"107", L""));
    EXPECT_EQ(L"0", scratch.store().GetValue(L"7", L""));
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterSlotHotkeys", L"RegisterSlotHotkeys"}), registrar.calls);
}

TEST_F(OpenedSettingsDialog, OnlyTheShutdownModifierChangedGivesOnlyTheFixedSequence) {
    scratch.store().SaveValue(L"5000", L"1");
    Open();
    Choose(settings_ids::FixedModifierId(0), 2);
    PressApply();
    EXPECT_EQ(L"2", scratch.store().GetValue(L"6000", L""));
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}), registrar.calls);
    EXPECT_EQ((std::vector<std::wstring>{kReRegisterFixedText, kReRegisterDoneText, kApplyDoneText}), boxes.Texts());
}

TEST_F(OpenedSettingsDialog, PathsAndOptionsReRegisterNothing) {
    SlotEnabled[2] = true;
    Open();
    ::SetWindowTextW(C(settings_ids::SlotPathId(2)), L"C:\\new.exe");
    Click(settings_ids::kAskBeforeLaunch);
    Choose(settings_ids::kShowMode, 0);
    Click(settings_ids::FixedEnableId(2));  // the web-address box follows its hotkey...
    EXPECT_TRUE(Enabled(settings_ids::kWebAddress));
    Click(settings_ids::FixedEnableId(2));  // ...and back; that alone re-registers the fixed group
    registrar.calls.clear();
    PressApply();
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}), registrar.calls);
    EXPECT_EQ(L"C:\\new.exe", scratch.store().GetValue(L"102", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"Kjxw", L""));
    EXPECT_EQ(L"0", scratch.store().GetValue(L"ShowMode", L""));
}

TEST_F(OpenedSettingsDialog, TabsSwitchPagesAndTheApplyButtonStaysReachable) {
    Open();
    HWND tab = C(settings_ids::kTab);
    for (int i : {1, 2, 0}) {
        ::SendMessageW(tab, TCM_SETCURSEL, i, 0);
        NMHDR hdr{tab, static_cast<UINT_PTR>(settings_ids::kTab), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(SettingsDialog::Current()->hwnd(), WM_NOTIFY, settings_ids::kTab, reinterpret_cast<LPARAM>(&hdr));
        for (int p = 0; p < 3; ++p) EXPECT_EQ(p == i, ::IsWindowVisible(C(settings_ids::PageId(p))) != FALSE) << i << p;
        EXPECT_TRUE(::IsWindowVisible(C(settings_ids::kApply)));
    }
    wchar_t caption[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 32;
    const wchar_t* captions[] = {L"通用设定", L"快捷键1-10", L"快捷键11-20"};
    for (int i = 0; i < 3; ++i) {
        ::SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(captions[i], std::wstring(caption));
    }
}

TEST_F(OpenedSettingsDialog, OpeningAgainShowsTheOpenDialogWithItsEditsAndClosingDiscardsThem) {
    SettingsDialog* first = Open();
    Click(settings_ids::SlotEnableId(1));
    ::ShowWindow(first->hwnd(), SW_HIDE);
    EXPECT_EQ(first, Open());
    EXPECT_TRUE(::IsWindowVisible(first->hwnd()));
    EXPECT_TRUE(Checked(settings_ids::SlotEnableId(1)));

    ::SendMessageW(first->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_EQ(L"<missing>", scratch.store().GetValue(L"1", L"<missing>"));
    EXPECT_FALSE(SlotEnabled[1]);
    Open();
    EXPECT_FALSE(Checked(settings_ids::SlotEnableId(1)));
}

// The main window can go while a message box of the apply step is up (the tray's exit); its
// owned dialog goes with it, and the apply step still finishes without touching what is gone.
TEST_F(OpenedSettingsDialog, TheOwnerGoingDuringApplyEndsTheDialogCleanly) {
    struct DestroyingBoxes final : IMessageBoxes {
        HWND owner = nullptr;
        std::vector<std::wstring> texts;
        int Show(HWND, const std::wstring& text, const std::wstring&, UINT) override {
            texts.push_back(text);
            if (owner) ::DestroyWindow(std::exchange(owner, nullptr));
            return IDOK;
        }
    } destroying;
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    SettingsDialog::Open(registrar, owner);
    ASSERT_NE(nullptr, SettingsDialog::Current());
    HWND dialog = SettingsDialog::Current()->hwnd();
    Click(settings_ids::SlotEnableId(2));
    destroying.owner = owner;
    SetMessageBoxes(&destroying);
    Click(settings_ids::kApply);
    SetMessageBoxes(&boxes);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_EQ((std::vector<std::wstring>{kReRegisterSlotsText, kReRegisterDoneText, kApplyDoneText}), destroying.texts);
    EXPECT_EQ(L"1", scratch.store().GetValue(L"2", L""));
    // A new dialog opens as usual afterwards.
    Open();
    EXPECT_NE(nullptr, SettingsDialog::Current());
}

// A visible dialog of the system's (#32770) of this thread, not the options dialog, or null.
BOOL CALLBACK FindSystemDialog(HWND hwnd, LPARAM out) {
    wchar_t cls[32] = {};
    ::GetClassNameW(hwnd, cls, 32);
    if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd) && hwnd != SlotOptionsWindow() &&
        ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId()) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}
HWND SystemDialogOfThisThread() {
    HWND found = nullptr;
    ::EnumWindows(&FindSystemDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Answers the open-file dialog from inside its own modal loop: types a name and presses OK, or cancels.
struct FileDialogScript {
    static inline std::wstring name;  // empty: cancel
    static inline std::wstring title;
    static inline bool answered = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = SystemDialogOfThisThread();
        if (!box || answered) return;
        answered = true;
        ::KillTimer(nullptr, id);
        title = Text(box);
        if (name.empty()) {
            ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        } else {
            ::SetDlgItemTextW(box, 0x47c /* the file name box */, name.c_str());
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
};

TEST_F(OpenedSettingsDialog, BrowsingFillsThePathBoxAndCancellingLeavesIt) {
    SlotEnabled[4] = true;
    Open();
    ::SetWindowTextW(C(settings_ids::SlotPathId(4)), L"C:\\before.exe");
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);

    for (std::wstring name : {std::wstring(), std::wstring(self)}) {
        FileDialogScript::name = name;
        FileDialogScript::answered = false;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &FileDialogScript::Tick);
        Click(settings_ids::SlotBrowseId(4));  // returns once the file dialog has closed
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(FileDialogScript::answered);
        EXPECT_EQ(L"打开文件", FileDialogScript::title);
        EXPECT_EQ(name.empty() ? L"C:\\before.exe" : name, Text(C(settings_ids::SlotPathId(4))));
    }
}

// Runs a script inside the options dialog's own modal loop once the dialog is up (a timer of this
// thread fires there), as a user acts in it.
struct OptionsScript {
    static inline std::function<void(HWND)> script;
    static inline bool ran = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = SlotOptionsWindow();
        if (!dialog || ran || !::IsWindowVisible(dialog)) return;
        ran = true;
        script(dialog);
    }
};

// A key pressed in the focused control of the options dialog, delivered by its modal loop.
void PressInOptions(UINT vk) { ::PostMessageW(::GetFocus(), WM_KEYDOWN, vk, 0); }

std::vector<std::wstring> SectionValueNames(const std::wstring& applicationKey) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, (applicationKey + L"\\Explorer").c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    ::RegCloseKey(key);
    std::sort(names.begin(), names.end());
    return names;
}

class SlotOptionsDialog : public OpenedSettingsDialog {
protected:
    // Clicks slot n's options button and runs script in the dialog; false when it never showed.
    bool InOptions(int n, std::function<void(HWND)> script) {
        OptionsScript::script = std::move(script);
        OptionsScript::ran = false;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &OptionsScript::Tick);
        Click(settings_ids::SlotOptionsId(n));  // returns once the options dialog has closed
        ::KillTimer(nullptr, timer);
        return OptionsScript::ran;
    }
    static HWND In(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }
    static bool Ticked(HWND dialog, int id) { return ::SendMessageW(In(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::wstring Tip(int n) { return TipOf(SettingsDialog::Current()->markTips(), C(settings_ids::SlotOptionsId(n))); }
};

TEST_F(SlotOptionsDialog, OptionsAreEditedStoredReadBackAndRemovedWhenCleared) {
    SlotEnabled[3] = true;
    Open();
    EXPECT_TRUE(Enabled(settings_ids::SlotOptionsId(3)));
    EXPECT_FALSE(Enabled(settings_ids::SlotOptionsId(4)));  // follows its row like "..."
    EXPECT_EQ(kOptionsButton, Text(C(settings_ids::SlotOptionsId(3))));

    // Esc leaves everything as it was.
    ASSERT_TRUE(InOptions(3, [](HWND d) {
        ::SetWindowTextW(In(d, options_ids::kArgs), L"-x");
        PressInOptions(VK_ESCAPE);
    }));
    EXPECT_TRUE(SettingsDialog::Current()->Options(3).IsDefault());
    EXPECT_FALSE(SettingsDialog::Current()->changes().slotKeys);

    // Typed, ticked and taken with Enter from the arguments box.
    ASSERT_TRUE(InOptions(3, [](HWND d) {
        EXPECT_EQ(SlotOptionsCaption(3), Text(d));
        EXPECT_EQ(L"快捷键4的启动选项", Text(d));
        EXPECT_EQ(In(d, options_ids::kArgs), ::GetFocus());
        EXPECT_EQ(L"", Text(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"", Text(In(d, options_ids::kStartIn)));
        EXPECT_FALSE(Ticked(d, options_ids::kRunAs));
        EXPECT_FALSE(Ticked(d, options_ids::kActivate));
        EXPECT_EQ(kRunAsText, Text(In(d, options_ids::kRunAs)));
        EXPECT_EQ(kActivateText, Text(In(d, options_ids::kActivate)));
        ::SetWindowTextW(In(d, options_ids::kArgs), L"--alpha \"two words\" ");
        ::SetWindowTextW(In(d, options_ids::kStartIn), L"C:\\工作 目录");
        ::SendMessageW(In(d, options_ids::kRunAs), BM_CLICK, 0, 0);
        ::SendMessageW(In(d, options_ids::kActivate), BM_CLICK, 0, 0);
        ::SetFocus(In(d, options_ids::kArgs));
        PressInOptions(VK_RETURN);
    }));
    EXPECT_EQ(nullptr, SlotOptionsWindow());
    const SlotOptions& set = SettingsDialog::Current()->Options(3);
    EXPECT_EQ(L"--alpha \"two words\"", set.args);  // the blank at the end goes, the quotes stay
    EXPECT_EQ(L"C:\\工作 目录", set.startIn);
    EXPECT_TRUE(set.runAs);
    EXPECT_TRUE(set.activate);
    EXPECT_TRUE(SettingsDialog::Current()->changes().slotKeys);  // an edit of the row like any other
    EXPECT_EQ(kOptionsButtonSet, Text(C(settings_ids::SlotOptionsId(3))));
    EXPECT_NE(std::wstring::npos, Tip(3).find(L"参数：--alpha \"two words\"")) << Tip(3);
    EXPECT_NE(std::wstring::npos, Tip(3).find(kActivateText)) << Tip(3);
    PressApply();
    EXPECT_EQ(L"--alpha \"two words\"", scratch.store().GetValue(L"Args3", L""));
    EXPECT_EQ(L"C:\\工作 目录", scratch.store().GetValue(L"StartIn3", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"RunAs3", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"Activate3", L""));

    // Opened again: read back from the store; cleared and applied: the values go.
    Open();
    EXPECT_EQ(kOptionsButtonSet, Text(C(settings_ids::SlotOptionsId(3))));
    ASSERT_TRUE(InOptions(3, [](HWND d) {
        EXPECT_EQ(L"--alpha \"two words\"", Text(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"C:\\工作 目录", Text(In(d, options_ids::kStartIn)));
        EXPECT_TRUE(Ticked(d, options_ids::kRunAs));
        EXPECT_TRUE(Ticked(d, options_ids::kActivate));
        ::SetWindowTextW(In(d, options_ids::kArgs), L"");
        ::SetWindowTextW(In(d, options_ids::kStartIn), L"  ");
        ::SendMessageW(In(d, options_ids::kRunAs), BM_CLICK, 0, 0);
        ::SendMessageW(In(d, options_ids::kActivate), BM_CLICK, 0, 0);
        ::SendMessageW(In(d, IDOK), BM_CLICK, 0, 0);
    }));
    EXPECT_EQ(kOptionsButton, Text(C(settings_ids::SlotOptionsId(3))));
    PressApply();
    for (const wchar_t* name : {L"Args3", L"StartIn3", L"RunAs3", L"Activate3"})
        EXPECT_EQ(L"<missing>", scratch.store().GetValue(name, L"<missing>")) << name;
}

// Settings from before the options existed: every option shows its default, and apply writes
// exactly the values it always wrote (an options dialog confirmed unchanged included).
TEST_F(SlotOptionsDialog, OldSettingsShowDefaultsAndApplyWritesNoNewValue) {
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> old = {
        {L"0", L"1"}, {L"100", L"C:\\Windows\\notepad.exe"}, {L"700", L"1"}, {L"1000", L"81"},
        {L"113", L"C:\\tools\\b.lnk"}, {L"5001", L"1"}, {L"Kjxw", L"1"}};
    for (const auto& [name, value] : old) scratch.store().SaveValue(name, value);
    SlotEnabled[0] = SlotEnabled[13] = true;
    Open();
    for (int n = 0; n < kSlotCount; ++n) {
        EXPECT_TRUE(SettingsDialog::Current()->Options(n).IsDefault()) << n;
        EXPECT_EQ(kOptionsButton, Text(C(settings_ids::SlotOptionsId(n)))) << n;
    }
    ASSERT_TRUE(InOptions(0, [](HWND d) {
        EXPECT_EQ(L"", Text(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"", Text(In(d, options_ids::kStartIn)));
        EXPECT_FALSE(Ticked(d, options_ids::kRunAs));
        EXPECT_FALSE(Ticked(d, options_ids::kActivate));
        PressInOptions(VK_RETURN);
    }));
    EXPECT_FALSE(SettingsDialog::Current()->changes().slotKeys);
    PressApply();

    // What apply has always written: the 92 values of the dialog, and nothing else.
    std::vector<std::wstring> expected = {L"ShowMode", L"TxtIetNr", L"Kjxw"};
    for (int n = 0; n < kSlotCount; ++n)
        for (int base : {0, 100, 700, 1000}) expected.push_back(std::to_wstring(base + n));
    for (int f = 0; f < kFixedCount; ++f)
        for (int base : {5000, 6000, 7000}) expected.push_back(std::to_wstring(base + f));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, SectionValueNames(scratch.applicationKey()));
    EXPECT_EQ(L"C:\\Windows\\notepad.exe", scratch.store().GetValue(L"100", L""));
}

TEST_F(SlotOptionsDialog, TheStartInFolderIsOffForAShortcutAsTheRowHoldsItNow) {
    const std::pair<const wchar_t*, bool> paths[] = {
        {L"C:\\a\\b.lnk", true},  {L"C:\\A\\B.LNK  ", true}, {L"\"C:\\b c\\d.lnk\"", true},
        {L"C:\\a\\b.exe", false}, {L"", false},                 {L"C:\\lnk", false},
        {L"notepad", false},       {L"C:\\a.lnk\\b.exe", false}};
    for (const auto& [path, shortcut] : paths)
        EXPECT_EQ(shortcut, TypedPathIsShortcut(path)) << std::string(path, path + wcslen(path));

    SlotEnabled[5] = true;
    scratch.store().SaveValue(L"105", L"C:\\a.exe");
    scratch.store().SaveValue(L"StartIn5", L"D:\\kept");
    Open();
    ::SetWindowTextW(C(settings_ids::SlotPathId(5)), L"C:\\Users\\me\\Desktop\\editor.lnk");  // typed, not yet applied
    ASSERT_TRUE(InOptions(5, [](HWND d) {
        EXPECT_FALSE(::IsWindowEnabled(In(d, options_ids::kStartIn)));
        EXPECT_FALSE(::IsWindowEnabled(In(d, options_ids::kBrowse)));
        EXPECT_TRUE(::IsWindowEnabled(In(d, options_ids::kArgs)));
        EXPECT_EQ(L"D:\\kept", Text(In(d, options_ids::kStartIn)));  // shown, not lost
        PressInOptions(VK_ESCAPE);
    }));
    ::SetWindowTextW(C(settings_ids::SlotPathId(5)), L"C:\\a.exe");
    ASSERT_TRUE(InOptions(5, [](HWND d) {
        EXPECT_TRUE(::IsWindowEnabled(In(d, options_ids::kStartIn)));
        EXPECT_TRUE(::IsWindowEnabled(In(d, options_ids::kBrowse)));
        PressInOptions(VK_ESCAPE);
    }));
}

TEST_F(SlotOptionsDialog, ClosingWithoutSavingWritesNothingAndSaysWhy) {
    const wchar_t reason[] = L"设置已被替换，设置窗口已关闭，未保存其中的修改。";
    CloseSettingsWithoutSaving(reason);  // none open: nothing, no box
    EXPECT_TRUE(boxes.shown.empty());

    // With an edit and an options dialog open over the settings dialog.
    SlotEnabled[2] = true;
    Open();
    Click(settings_ids::SlotEnableId(2));
    HWND dialog = SettingsDialog::Current()->hwnd();
    ASSERT_TRUE(InOptions(2, [&](HWND d) {
        ::SetWindowTextW(In(d, options_ids::kArgs), L"-x");
        CloseSettingsWithoutSaving(reason);
        EXPECT_FALSE(::IsWindowVisible(d));
        if (::IsWindowVisible(d)) PressInOptions(VK_ESCAPE);  // the test goes on instead of waiting
    }));
    EXPECT_EQ(nullptr, SlotOptionsWindow());
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_TRUE(SectionValueNames(scratch.applicationKey()).empty());
    EXPECT_TRUE(SlotEnabled[2]);
    EXPECT_TRUE(registrar.calls.empty());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(reason, boxes.shown[0].text);
    EXPECT_EQ(L"Tolvenix", boxes.shown[0].title);

    // A settings dialog alone goes the same way, and a new one opens afterwards.
    Open();
    Click(settings_ids::SlotEnableId(2));
    CloseSettingsWithoutSaving(reason);
    test::PumpFor(20);
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_TRUE(SectionValueNames(scratch.applicationKey()).empty());
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_NE(nullptr, Open());
}

// Answers the folder browser from inside its own modal loop: selects a folder and presses OK.
struct FolderBrowserScript {
    static inline std::wstring folder;
    static inline bool answered = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND browser = SystemDialogOfThisThread();
        if (!browser || answered) return;
        answered = true;
        ::KillTimer(nullptr, id);
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        ::PostMessageW(browser, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(SlotOptionsDialog, TheFolderBrowserFillsTheStartInBox) {
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    SlotEnabled[6] = true;
    Open();
    ASSERT_TRUE(InOptions(6, [&](HWND d) {
        FolderBrowserScript::folder = windows;
        FolderBrowserScript::answered = false;
        ::SetTimer(nullptr, 0, 100, &FolderBrowserScript::Tick);
        ::SendMessageW(In(d, options_ids::kBrowse), BM_CLICK, 0, 0);  // returns once the browser has closed
        EXPECT_TRUE(FolderBrowserScript::answered);
        EXPECT_EQ(0, lstrcmpiW(windows, Text(In(d, options_ids::kStartIn)).c_str())) << Text(In(d, options_ids::kStartIn));
        PressInOptions(VK_RETURN);
    }));
    EXPECT_EQ(0, lstrcmpiW(windows, SettingsDialog::Current()->Options(6).startIn.c_str()));
}

}  // namespace
}  // namespace tvx
