#include "app/LaunchLimits.h"
#include "app/Publisher.h"
#include "runtime/Dpi.h"
#include "support/Input.h"
#include "support/Programs.h"
#include "ui/settings/ConflictMarks.h"
#include "ui/settings/KeyCaptureBox.h"
#include "ui/settings/SettingsDialogFixture.h"

#include <imm.h>

#include <cstring>
#include <utility>

namespace tvx {
namespace {

using namespace test;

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
    // The suspend hotkey has no key until the user gives it one.
    const int suspend = kSuspendHotkey;
    EXPECT_EQ(L"(4).暂停/恢复热键", Text(C(settings_ids::FixedEnableId(suspend))));
    EXPECT_FALSE(Checked(settings_ids::FixedEnableId(suspend)));
    EXPECT_FALSE(Enabled(settings_ids::FixedKeyId(suspend)));
    EXPECT_EQ(L"Win", ListText(C(settings_ids::FixedModifierId(suspend))));
    EXPECT_EQ(L"", Text(C(settings_ids::FixedKeyId(suspend))));
    EXPECT_EQ(L"", Text(C(settings_ids::FixedKeyNameId(suspend))));
    EXPECT_EQ(kDefaultWebAddress, Text(C(settings_ids::kWebAddress)));
    EXPECT_FALSE(Enabled(settings_ids::kWebAddress));
    EXPECT_EQ(L"在此输入URL:", Text(C(settings_ids::kWebAddressLabel)));
    EXPECT_EQ(L"全屏程序在前台时暂不响应快捷键", Text(C(settings_ids::kFullScreenYield)));
    EXPECT_FALSE(Checked(settings_ids::kFullScreenYield));
}

// Applied without a key, the suspend row stores key code 0 and counts as unchanged; given a key it
// stores it with the others of the fixed group.
TEST_F(OpenedSettingsDialog, TheSuspendRowIsStoredWithKeyCodeZeroUntilItTakesAKey) {
    const int suspend = kSuspendHotkey;
    Open();
    Click(settings_ids::FixedEnableId(suspend));
    EXPECT_TRUE(Enabled(settings_ids::FixedKeyId(suspend)));
    EXPECT_EQ(L"", Text(C(settings_ids::FixedKeyId(suspend))));
    SettingsDialog::Current()->Close();
    PumpFor(20);

    scratch.store().SaveValue(L"5003", L"1");
    scratch.store().SaveValue(L"7003", L"0");
    Open();
    EXPECT_TRUE(Checked(settings_ids::FixedEnableId(suspend)));
    EXPECT_EQ(L"", Text(C(settings_ids::FixedKeyId(suspend))));
    EXPECT_TRUE(SettingsDialog::Current()->Gather() == LoadDialogValues());
    Key(settings_ids::FixedKeyId(suspend), 'P');
    EXPECT_EQ(L"80", Text(C(settings_ids::FixedKeyId(suspend))));
    EXPECT_EQ(L"P", Text(C(settings_ids::FixedKeyNameId(suspend))));
    PressApply();
    EXPECT_EQ(L"80", scratch.store().GetValue(L"7003", L""));
    EXPECT_EQ(L"3", scratch.store().GetValue(L"6003", L""));
    EXPECT_TRUE(FixedEnabled[suspend]);
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}), registrar.calls);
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
    scratch.store().SaveValue(L"FullScreenYield", L"1");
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
    EXPECT_TRUE(Checked(settings_ids::kFullScreenYield));

    PressApply();
    EXPECT_TRUE(registrar.calls.empty());
    EXPECT_EQ(std::vector<std::wstring>{kApplyDoneText}, boxes.Texts());
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_EQ(L"1", scratch.store().GetValue(L"12", L""));
    EXPECT_EQ(L"220", scratch.store().GetValue(L"1012", L""));
    EXPECT_EQ(L"17", scratch.store().GetValue(L"7001", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"FullScreenYield", L""));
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

    Key(settings_ids::SlotKeyId(5), VK_INSERT);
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
    Key(settings_ids::SlotKeyId(0), VK_INSERT);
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

// The keys a dialog would take for itself, but for Esc and Enter (KeyCaptureBox's IsDialogKey),
// reach the capture when they go the way the message loop sends them (IsDialogMessage first).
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
    for (Press p : {Press{WM_KEYDOWN, VK_LEFT},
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
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"（Ctrl+Shift+Q）")) << boxes.shown[0].text;
    EXPECT_EQ(L"Win", ListText(C(settings_ids::SlotModifierId(0))));
    EXPECT_EQ(L"F5", Text(C(settings_ids::SlotKeyId(0))));

    boxes.shown.clear();
    PressApply();
    EXPECT_EQ(L"3", scratch.store().GetValue(L"700", L""));
    EXPECT_EQ(L"116", scratch.store().GetValue(L"1000", L""));
    EXPECT_EQ(L"4", scratch.store().GetValue(L"6002", L""));
}

// Real key presses in the key boxes of slot 4 and the shutdown hotkey, through the program's message
// loop step: Esc and Enter alone act on the dialog (Esc with nothing changed closes it at once,
// Enter applies and closes it), Alt+F4 closes it; with a modifier they are keys like others. A key
// box shows no caret.
TEST_F(OpenedSettingsDialog, EscEnterAndAltF4InAKeyBoxActOnTheDialog) {
    SlotEnabled[4] = true;
    scratch.store().SaveValue(L"5000", L"1");
    auto openOnSlotPage = [&] {
        HWND dialog = Open()->hwnd();
        ::ShowWindow(C(settings_ids::PageId(0)), SW_HIDE);
        ::ShowWindow(C(settings_ids::PageId(1)), SW_SHOW);
        ::SetForegroundWindow(dialog);
        ::SetFocus(C(settings_ids::SlotKeyId(4)));
        test::PumpFor(50);
        return dialog;
    };
    for (std::pair<UINT, UINT> closer : {std::pair<UINT, UINT>{0, VK_ESCAPE}, {MOD_ALT, VK_F4}}) {
        openOnSlotPage();
        test::PressAndPump(closer.first, closer.second);
        EXPECT_EQ(nullptr, SettingsDialog::Current()) << closer.second;
    }
    EXPECT_TRUE(boxes.shown.empty());

    openOnSlotPage();
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &gui));
    EXPECT_EQ(C(settings_ids::SlotKeyId(4)), gui.hwndFocus);
    EXPECT_EQ(nullptr, gui.hwndCaret);
    test::PressAndPump(MOD_SHIFT, VK_ESCAPE);  // no name: refused
    EXPECT_EQ(std::vector<std::wstring>{kRefusedKeyText}, boxes.Texts());
    EXPECT_EQ(L"4", Text(C(settings_ids::SlotKeyId(4))));
    ::ShowWindow(C(settings_ids::PageId(1)), SW_HIDE);
    ::ShowWindow(C(settings_ids::PageId(0)), SW_SHOW);
    ::SetFocus(C(settings_ids::FixedKeyId(0)));
    test::PressAndPump(MOD_SHIFT, VK_ESCAPE);  // a fixed hotkey takes it
    EXPECT_EQ(L"27", Text(C(settings_ids::FixedKeyId(0))));
    EXPECT_EQ(L"Shift", ListText(C(settings_ids::FixedModifierId(0))));
    boxes.shown.clear();
    test::PressAndPump(0, VK_RETURN);
    EXPECT_EQ(nullptr, SettingsDialog::Current()) << "Enter applies";
    EXPECT_EQ(L"27", scratch.store().GetValue(L"7000", L""));
    EXPECT_EQ(kApplyDoneText, boxes.Texts().back());
}

// A combination of the program's own hotkeys, which the system gives to the hotkey instead of the
// focused control, goes to a key box only while it has the focus in the dialog in front; the box
// takes it as a key pressed there, its modifiers from MOD_ flags.
TEST_F(OpenedSettingsDialog, AFocusedKeyBoxTakesTheProgramsOwnCombinations) {
    SlotEnabled[4] = true;
    scratch.store().SaveValue(L"5000", L"1");
    EXPECT_FALSE(OfferCombinationToKeyBox(MOD_ALT, '3')) << "no dialog is open";
    HWND dialog = Open()->hwnd();
    ::ShowWindow(C(settings_ids::PageId(0)), SW_HIDE);
    ::ShowWindow(C(settings_ids::PageId(1)), SW_SHOW);
    ::SetForegroundWindow(dialog);
    HWND box = C(settings_ids::SlotKeyId(4));

    ::SetFocus(C(settings_ids::SlotPathId(4)));
    EXPECT_FALSE(OfferCombinationToKeyBox(MOD_ALT, '3'));
    EXPECT_FALSE(SettingsDialog::Current()->changes().slotKeys);

    ::SetFocus(box);
    Choose(settings_ids::SlotModifierId(4), 1);  // "Ctrl"
    EXPECT_TRUE(OfferCombinationToKeyBox(MOD_ALT, '3'));
    EXPECT_EQ(L"3", Text(box));
    EXPECT_EQ(L"Alt", ListText(C(settings_ids::SlotModifierId(4))));
    EXPECT_TRUE(OfferCombinationToKeyBox(MOD_WIN, VK_RETURN));  // a fixed hotkey's: no name, refused
    EXPECT_EQ(std::vector<std::wstring>{kRefusedKeyText}, boxes.Texts());
    EXPECT_EQ(L"3", Text(box));

    ::ShowWindow(C(settings_ids::PageId(1)), SW_HIDE);
    ::ShowWindow(C(settings_ids::PageId(0)), SW_SHOW);
    ::SetFocus(C(settings_ids::FixedKeyId(0)));
    EXPECT_TRUE(OfferCombinationToKeyBox(MOD_ALT | MOD_CONTROL, VK_RETURN));
    EXPECT_EQ(L"13", Text(C(settings_ids::FixedKeyId(0))));
    EXPECT_EQ(L"Alt+Ctrl", ListText(C(settings_ids::FixedModifierId(0))));

    // Another window in front: the press is its hotkey's.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    EXPECT_FALSE(OfferCombinationToKeyBox(MOD_ALT, '4'));
    EXPECT_EQ(L"13", Text(C(settings_ids::FixedKeyId(0))));
    ::DestroyWindow(other);

    boxes.shown.clear();
    PressApply();
    EXPECT_EQ(L"0", scratch.store().GetValue(L"704", L""));
    EXPECT_EQ(L"51", scratch.store().GetValue(L"1004", L""));
    EXPECT_EQ(L"4", scratch.store().GetValue(L"6000", L""));
    EXPECT_EQ(L"13", scratch.store().GetValue(L"7000", L""));
}

// The path and web-address boxes take no more than a launch takes; a longer value already stored
// loads whole and is written back as it was (the press tells why it refuses it).
TEST_F(OpenedSettingsDialog, PathAndWebAddressBoxesStopAtTheLengthALaunchTakes) {
    SlotEnabled[0] = SlotEnabled[19] = true;
    scratch.store().SaveValue(L"5002", L"1");
    const std::wstring storedLong(kPathLimit.maxLength + 40, L'p');
    scratch.store().SaveValue(L"101", storedLong);
    Open();
    const struct {
        int id;
        const LaunchLimit& limit;
    } limited[] = {{settings_ids::SlotPathId(0), kPathLimit},
                 {settings_ids::SlotPathId(19), kPathLimit},
                 {settings_ids::kWebAddress, kWebAddressLimit}};
    for (const auto& b : limited) {
        const int limit = static_cast<int>(b.limit.maxLength);
        const KeptLengths kept = LengthsPast(C(b.id), limit);
        EXPECT_EQ(limit, kept.typed) << b.id;
        EXPECT_EQ(limit, kept.pasted) << b.id;
    }
    EXPECT_EQ(static_cast<int>(storedLong.size()), ::GetWindowTextLengthW(C(settings_ids::SlotPathId(1))));
    PressApply();
    EXPECT_EQ(storedLong, scratch.store().GetValue(L"101", L""));
    EXPECT_EQ(std::wstring(kWebAddressLimit.maxLength, L'b'), scratch.store().GetValue(L"TxtIetNr", L""));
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
    // Each tooltip names the other row by the number on its check box (slot n shows n+1).
    const std::wstring tip1 = TipOf(SettingsDialog::Current()->markTips(), C(settings_ids::SlotMarkId(1)));
    EXPECT_NE(std::wstring::npos, tip1.find(L"与第 3 行相同")) << tip1;
    EXPECT_NE(std::wstring::npos, TipOf(SettingsDialog::Current()->markTips(), C(settings_ids::SlotMarkId(2))).find(L"与第 2 行相同"));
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

// Each program row's check box shows the row's number ("1" to "20", slot n as n+1, whole beside its
// box); Tab onto one through real input puts the focus there, and Space ticks it.
TEST_F(OpenedSettingsDialog, RowsAreNumberedAndTheirCheckBoxesTakeTheKeyboard) {
    Open();
    for (int n = 0; n < kSlotCount; ++n) {
        HWND box = C(settings_ids::SlotEnableId(n));
        EXPECT_EQ(std::to_wstring(n + 1), Text(box)) << n;
        SIZE ideal{};  // the box, the number and the room the button leaves around them
        ASSERT_TRUE(::SendMessageW(box, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) << n;
        RECT r;
        ::GetClientRect(box, &r);
        EXPECT_LE(ideal.cx, r.right) << n;
    }
    HWND dialog = SettingsDialog::Current()->hwnd();
    ::ShowWindow(C(settings_ids::PageId(0)), SW_HIDE);
    ::ShowWindow(C(settings_ids::PageId(2)), SW_SHOW);
    ::SetForegroundWindow(dialog);
    ::SetFocus(C(settings_ids::SlotEnableId(19)));  // the top row of "快捷键11-20"
    test::PumpFor(50);
    test::PressAndPump(0, VK_TAB);  // the rest of row 20 is disabled: on to row 19
    EXPECT_EQ(C(settings_ids::SlotEnableId(18)), ::GetFocus());
    EXPECT_EQ(L"19", Text(::GetFocus()));
    test::PressAndPump(0, VK_SPACE);
    EXPECT_TRUE(Checked(settings_ids::SlotEnableId(18)));
    EXPECT_TRUE(Enabled(settings_ids::SlotPathId(18)));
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
    Click(settings_ids::kFullScreenYield);
    Choose(settings_ids::kShowMode, 0);
    Click(settings_ids::FixedEnableId(2));  // the web-address box follows its hotkey...
    EXPECT_TRUE(Enabled(settings_ids::kWebAddress));
    Click(settings_ids::FixedEnableId(2));  // ...and back; that alone re-registers the fixed group
    registrar.calls.clear();
    PressApply();
    EXPECT_EQ((std::vector<std::wstring>{L"UnregisterFixedHotkeys", L"RegisterFixedHotkeys"}), registrar.calls);
    EXPECT_EQ(L"C:\\new.exe", scratch.store().GetValue(L"102", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"Kjxw", L""));
    EXPECT_EQ(L"1", scratch.store().GetValue(L"FullScreenYield", L""));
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

    boxes.answers = {IDYES};  // the question of a close with edits (DiscardQuestion below)
    ::SendMessageW(first->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(std::vector<std::wstring>{kDiscardQuestion}, boxes.Texts());
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    EXPECT_EQ(L"<missing>", scratch.store().GetValue(L"1", L"<missing>"));
    EXPECT_FALSE(SlotEnabled[1]);
    Open();
    EXPECT_FALSE(Checked(settings_ids::SlotEnableId(1)));
}

// A close with a value that differs from the loaded one asks, in a box owned by the dialog: 否 keeps
// the dialog open with the edit, 是 closes it and writes nothing. An edit undone is no change: the
// dialog closes at once, as it does with nothing changed; so does a close made by the program
// (settings replaced by an import).
TEST_F(OpenedSettingsDialog, DiscardQuestion) {
    struct OwnerOf final : IMessageBoxes {
        test::RecordingMessageBoxes& record;
        std::vector<HWND> owners;
        explicit OwnerOf(test::RecordingMessageBoxes& r) : record(r) { SetMessageBoxes(this); }
        ~OwnerOf() override { SetMessageBoxes(&record); }
        int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) override {
            owners.push_back(owner);
            return record.Show(owner, text, title, style);
        }
    } owners(boxes);
    HWND dialog = Open()->hwnd();
    ::SetForegroundWindow(dialog);
    ::SetFocus(C(settings_ids::kAskBeforeLaunch));
    test::PumpFor(50);
    test::PressAndPump(0, VK_ESCAPE);
    EXPECT_EQ(nullptr, SettingsDialog::Current()) << "nothing changed";
    EXPECT_TRUE(boxes.shown.empty());

    dialog = Open()->hwnd();
    Click(settings_ids::kAskBeforeLaunch);
    boxes.answers = {IDNO};
    test::PressAndPump(0, VK_ESCAPE);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(kDiscardQuestion, boxes.shown[0].text);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), boxes.shown[0].style);
    EXPECT_EQ(dialog, owners.owners[0]);
    ASSERT_NE(nullptr, SettingsDialog::Current()) << "否 keeps the dialog";
    EXPECT_TRUE(Checked(settings_ids::kAskBeforeLaunch));

    boxes.answers = {IDYES};
    ::SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box and the system menu
    test::PumpFor(20);
    EXPECT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(nullptr, SettingsDialog::Current());
    for (const wchar_t* key : {keys::kAskBeforeLaunch, keys::kShowMode})
        EXPECT_EQ(L"<missing>", scratch.store().GetValue(key, L"<missing>")) << "nothing written";

    Open();
    Click(settings_ids::kAskBeforeLaunch);
    Click(settings_ids::kAskBeforeLaunch);
    ::SendMessageW(SettingsDialog::Current()->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, SettingsDialog::Current()) << "an edit undone";
    Open();
    Click(settings_ids::kAskBeforeLaunch);
    CloseSettingsWithoutSaving(L"replaced");
    EXPECT_EQ(nullptr, SettingsDialog::Current()) << "closed by the program";
    EXPECT_EQ((std::vector<std::wstring>{kDiscardQuestion, kDiscardQuestion, L"replaced"}), boxes.Texts());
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

}  // namespace
}  // namespace tvx

namespace tvx {
namespace {

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp through real input switch the pages from any
// control, a key box included (Ctrl+Tab is not captured there), and the focus goes along to the first
// control of the page shown. In a key box Ctrl+PgDn stays a combination to capture.
TEST_F(OpenedSettingsDialog, CtrlTabAndCtrlPageKeysSwitchThePagesFromAnywhere) {
    scratch.store().SaveValue(L"5001", L"1");
    SlotEnabled[0] = true;
    Open();
    HWND dialog = SettingsDialog::Current()->hwnd();
    ASSERT_TRUE(test::Activate(dialog));
    HWND keyBox = C(settings_ids::FixedKeyId(1));
    const std::wstring key = Text(keyBox);
    ::SetFocus(keyBox);
    auto page = [&] { return static_cast<int>(::SendMessageW(C(settings_ids::kTab), TCM_GETCURSEL, 0, 0)); };
    struct Step {
        UINT modifiers, vk;
        int page;
        int focus;  // the control that has the focus afterwards
    };
    const Step steps[] = {
        {MOD_CONTROL, VK_TAB, 1, settings_ids::SlotEnableId(0)},
        {MOD_CONTROL, VK_NEXT, 2, settings_ids::SlotEnableId(19)},
        {MOD_CONTROL, VK_TAB, 0, settings_ids::kShowMode},
        {MOD_CONTROL | MOD_SHIFT, VK_TAB, 2, settings_ids::SlotEnableId(19)},
        {MOD_CONTROL, VK_PRIOR, 1, settings_ids::SlotEnableId(0)},
    };
    for (const Step& s : steps) {
        test::PressAndPump(s.modifiers, s.vk);
        EXPECT_EQ(s.page, page()) << s.vk;
        for (int p = 0; p < 3; ++p) EXPECT_EQ(p == s.page, ::IsWindowVisible(C(settings_ids::PageId(p))) != FALSE) << p;
        EXPECT_EQ(C(s.focus), ::GetFocus()) << s.vk;
    }
    EXPECT_EQ(key, Text(keyBox));

    ::SetFocus(C(settings_ids::SlotKeyId(0)));
    test::PressAndPump(MOD_CONTROL, VK_NEXT);
    EXPECT_EQ(1, page());
    EXPECT_EQ(L"PgDn", Text(C(settings_ids::SlotKeyId(0))));
    EXPECT_EQ(L"Ctrl", ListText(C(settings_ids::SlotModifierId(0))));
    EXPECT_TRUE(boxes.shown.empty());
}

// A path box shows the beginning of a long path, the caret before it; an empty one its caret at the
// left when it has the focus.
TEST_F(OpenedSettingsDialog, APathBoxShowsTheBeginningOfALongPath) {
    const std::wstring path = L"C:\\Program Files\\一个很长的文件夹名称\\又一个很长的文件夹名称\\工具程序.exe";
    scratch.store().SaveValue(keys::SlotPath(0), path);
    SlotEnabled[0] = SlotEnabled[1] = true;
    Open();
    HWND box = C(settings_ids::SlotPathId(0));
    EXPECT_EQ(0, ::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));  // for one line: the first character shown
    DWORD start = 0, end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(0u, end);
    EXPECT_EQ(0, LOWORD(::SendMessageW(box, EM_CHARFROMPOS, 0, MAKELPARAM(4, 8))));
    ::SendMessageW(box, EM_SETSEL, path.size(), path.size());  // the end, a caret's move away
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
    EXPECT_LT(0, LOWORD(::SendMessageW(box, EM_CHARFROMPOS, 0, MAKELPARAM(4, 8))));

    ASSERT_TRUE(test::Activate(SettingsDialog::Current()->hwnd()));
    ::SetFocus(C(settings_ids::SlotPathId(1)));
    POINT caret{};
    ::GetCaretPos(&caret);
    EXPECT_LT(caret.x, Scale(6, SettingsDialog::Current()->dpi()));
}

}  // namespace
}  // namespace tvx
