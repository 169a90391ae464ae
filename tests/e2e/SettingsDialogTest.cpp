// The settings dialog in the real program under Wine: opened from the main window, edited with real
// mouse and key input, applied; the new hotkey then launches its program without a restart.

#include "support/Tolvenix.h"
#include "runtime/Handles.h"
#include "ui/settings/ConflictMarks.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/LaunchOptionsDialog.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <functional>
#include <vector>

namespace tvx {
namespace {

using test::Eventually;

struct ChildQuery {
    int id;
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lParam) {
    auto* q = reinterpret_cast<ChildQuery*>(lParam);
    if ((q->text && test::WindowText(hwnd) == q->text) || (!q->text && ::GetDlgCtrlID(hwnd) == q->id)) {
        q->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ChildById(HWND parent, int id) {
    ChildQuery q{id, nullptr, nullptr};
    ::EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

HWND ChildByText(HWND parent, const wchar_t* text) {
    ChildQuery q{0, text, nullptr};
    ::EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

void ClickInto(HWND control) {
    RECT r;
    ::GetWindowRect(control, &r);
    test::ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Whether a control of another process has the keyboard focus.
bool HasFocus(HWND control) {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &gui) && gui.hwndFocus == control;
}

// Clicks into a control of another process until it has the keyboard focus.
bool FocusByClick(HWND control) {
    auto focused = [control] { return HasFocus(control); };
    for (int attempt = 0; attempt < 5 && !focused(); ++attempt) {
        ClickInto(control);
        Eventually(focused, 1000);
    }
    if (!focused()) {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof(gui);
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &gui);
        RECT r;
        ::GetWindowRect(control, &r);
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, now{};
        ::GetCursorPos(&now);
        HWND at = ::WindowFromPoint(c);
        wchar_t cls[64] = {}, fcls[64] = {};
        ::GetClassNameW(at, cls, 64);
        ::GetClassNameW(gui.hwndFocus, fcls, 64);
        fprintf(stderr, "the click did not focus the control: focus=%p(%ls id %d) active=%p fg=%p at=%p(%ls id %d) control=%p cursor=%ld,%ld center=%ld,%ld capture=%p menu=%p flags=%lx\n",
                (void*)gui.hwndFocus, fcls, ::GetDlgCtrlID(gui.hwndFocus), (void*)gui.hwndActive, (void*)::GetForegroundWindow(),
                (void*)at, cls, ::GetDlgCtrlID(at), (void*)control, now.x, now.y, c.x, c.y, (void*)gui.hwndCapture, (void*)gui.hwndMenuOwner, gui.flags);
    }
    return focused();
}

DWORD ValueCount(const std::wstring& section) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, section.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
    UniqueKey owned(key);
    DWORD values = 0;
    ::RegQueryInfoKeyW(owned.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr);
    return values;
}

class SettingsInTheRealProgram : public test::TolvenixTest {
protected:
    // The next message box of the program: checks its text and presses OK.
    void Answer(const std::wstring& text) {
        auto box = program.WaitForBox(10000);
        ASSERT_TRUE(box.has_value()) << "a message box is missing";
        EXPECT_EQ(text, box->text);
        test::AnswerMessageBox(*box, IDOK);
        ASSERT_TRUE(Eventually([&] { return !::IsWindow(box->hwnd); }, 5000));
    }

    // "设置完毕" when the program hotkeys are to be registered again, each of its boxes answered.
    void ApplyReRegisteringSlots(HWND dialog) {
        ::PostMessageW(ChildById(dialog, settings_ids::kApply), BM_CLICK, 0, 0);
        Answer(L"需要重新注册快捷键，单击确定继续");
        Answer(L"快捷键重新注册成功！");
        Answer(L"设置完毕，设置内容将立刻执行");
    }

    // Opens the dialog from the main window's button and goes to the page of slots 0 to 9 the way
    // a user goes: a click on the first tab, then the right arrow. The dialog, or null.
    HWND OpenOnFirstSlotPage(HWND main) {
        HWND openButton = nullptr;
        if (!Eventually([&] { return (openButton = ChildByText(main, L"热键设置")) != nullptr; }, 10000)) return nullptr;
        ::PostMessageW(openButton, BM_CLICK, 0, 0);
        HWND dialog = program.process().WaitForWindow(kSettingsDialogClass, 10000);
        if (!dialog || !Eventually([&] { return ::IsWindowVisible(dialog) != FALSE; }, 5000)) return nullptr;
        EXPECT_EQ(kSettingsDialogCaption, test::WindowText(dialog));
        ::SetForegroundWindow(dialog);
        HWND tab = ChildById(dialog, settings_ids::kTab);
        RECT tabRect;
        ::GetWindowRect(tab, &tabRect);
        HWND page = ChildById(dialog, settings_ids::PageId(1));
        // Input right after a window appears now and then goes astray under Wine, or a click on the
        // first tab is taken after the arrow key that followed it: repeat until the page shows and
        // stays shown.
        auto shown = [&] { return ::IsWindowVisible(page) != FALSE; };
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!shown()) {
                test::ClickAt(tabRect.left + 24, tabRect.top + 12);
                test::PressKeys(0, VK_RIGHT);
                Eventually(shown, 1000);
            }
            ::Sleep(600);
            if (shown()) break;
        }
        return shown() ? dialog : nullptr;
    }
};

TEST_F(SettingsInTheRealProgram, ASlotSetUpInTheDialogLaunchesItsProgramAtOnce) {
    const test::MarkerCopy marker(L"e2e-settings-marker.exe");
    const std::wstring& log = marker.log();
    // A program of an earlier test gives its hotkeys back a moment after it ends.
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'J'); }, 5000));

    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenOnFirstSlotPage(main);
    ASSERT_NE(nullptr, dialog) << "the dialog did not open on its second page";
    HWND page = ChildById(dialog, settings_ids::PageId(1));

    HWND check = ChildById(dialog, settings_ids::SlotEnableId(3));
    HWND modifier = ChildById(dialog, settings_ids::SlotModifierId(3));
    HWND keyBox = ChildById(dialog, settings_ids::SlotKeyId(3));
    HWND path = ChildById(dialog, settings_ids::SlotPathId(3));
    ASSERT_TRUE(check && modifier && keyBox && path);
    for (int attempt = 0; attempt < 5 && ::SendMessageW(check, BM_GETCHECK, 0, 0) != BST_CHECKED; ++attempt) {
        ClickInto(check);
        Eventually([&] { return ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 1000);
    }
    ASSERT_TRUE(Eventually([&] { return ::IsWindowEnabled(keyBox) != FALSE; }, 5000));
    ::SendMessageW(modifier, CB_SETCURSEL, 1, 0);  // "Ctrl"
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(settings_ids::SlotModifierId(3), CBN_SELCHANGE), reinterpret_cast<LPARAM>(modifier));

    ASSERT_TRUE(FocusByClick(keyBox)) << "the key box did not take the focus";
    test::PressKeys(0, 'J');
    ASSERT_TRUE(Eventually([&] { return test::WindowText(keyBox) == L"J"; }, 5000)) ;

    // A key the program rows do not take is refused, and the box keeps its key.
    test::PressKeys(0, VK_INSERT);
    {
        auto box = program.WaitForBox(10000);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(L"不是许可的键", box->text);
        EXPECT_EQ(L"【Solmira工作室】", box->title);
        test::AnswerMessageBox(*box, IDOK);
        ASSERT_TRUE(Eventually([&] { return !::IsWindow(box->hwnd); }, 5000));
    }
    EXPECT_EQ(L"J", test::WindowText(keyBox));
    EXPECT_TRUE(::IsWindow(dialog));

    ASSERT_TRUE(FocusByClick(path)) << "the path box did not take the focus";
    test::TypeText(marker.path());
    ASSERT_TRUE(Eventually([&] { return test::WindowText(path) == marker.path(); }, 5000)) << "the typed path did not arrive";

    ApplyReRegisteringSlots(dialog);
    ASSERT_TRUE(Eventually([&] { return !::IsWindow(dialog); }, 5000));

    EXPECT_EQ(96u, ValueCount(store.SectionPath()));
    EXPECT_EQ(L"0", store.GetValue(L"FullScreenYield", L""));
    EXPECT_EQ(L"1", store.GetValue(L"3", L""));
    EXPECT_EQ(L"1", store.GetValue(L"703", L""));
    EXPECT_EQ(L"74", store.GetValue(L"1003", L""));
    EXPECT_EQ(marker.path(), store.GetValue(L"103", L""));
    EXPECT_EQ(L"0", store.GetValue(L"4", L""));
    EXPECT_EQ(L"123", store.GetValue(L"7002", L""));

    ASSERT_TRUE(Eventually([] { return test::CombinationTaken(MOD_CONTROL, 'J'); }, 10000));
    test::PressKeys(MOD_CONTROL, 'J');
    EXPECT_TRUE(Eventually([&] { return test::ReadFileBytes(log).find("started") != std::string::npos; }, 15000))
        << "the marker program was not started";

    EXPECT_EQ(0u, program.Stop());
}

TEST_F(SettingsInTheRealProgram, AKeyBoxTakesTheWholeCombinationAndTabMovesOn) {
    store.SaveValue(L"0", L"1");
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL | MOD_ALT, 'K'); }, 5000));
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenOnFirstSlotPage(main);
    ASSERT_NE(nullptr, dialog) << "the dialog did not open on its second page";
    HWND modifier = ChildById(dialog, settings_ids::SlotModifierId(0));
    HWND keyBox = ChildById(dialog, settings_ids::SlotKeyId(0));
    auto choice = [&] { return ::SendMessageW(modifier, CB_GETCURSEL, 0, 0); };
    ASSERT_TRUE(FocusByClick(keyBox)) << "the key box did not take the focus";

    test::PressKeys(MOD_CONTROL | MOD_ALT, 'J');
    EXPECT_TRUE(Eventually([&] { return test::WindowText(keyBox) == L"J"; }, 5000)) << test::WindowText(keyBox);
    EXPECT_EQ(5, choice());  // "Alt+Ctrl"
    test::PressKeys(0, 'K');  // a plain key keeps the choice
    EXPECT_TRUE(Eventually([&] { return test::WindowText(keyBox) == L"K"; }, 5000)) << test::WindowText(keyBox);
    EXPECT_EQ(5, choice());

    test::PressKeys(0, VK_TAB);
    EXPECT_TRUE(Eventually([&] { return HasFocus(ChildById(dialog, settings_ids::SlotPathId(0))); }, 5000))
        << "Tab did not move on to the path box";
    EXPECT_TRUE(program.NoBoxFor(1000));
    EXPECT_EQ(L"K", test::WindowText(keyBox));

    ApplyReRegisteringSlots(dialog);
    EXPECT_EQ(L"5", store.GetValue(L"700", L""));
    EXPECT_EQ(L"75", store.GetValue(L"1000", L""));
    EXPECT_TRUE(Eventually([] { return test::CombinationTaken(MOD_CONTROL | MOD_ALT, 'K'); }, 10000));
    EXPECT_EQ(0u, program.Stop());
}

// The program's own hotkeys are registered while the dialog is open: a combination of one pressed in
// a key box is the key chosen there (the modifiers included), not a launch. Anywhere else it still
// launches.
TEST_F(SettingsInTheRealProgram, AKeyBoxTakesACombinationOfTheProgramInsteadOfItsHotkey) {
    const test::MarkerCopy marker(L"e2e-keybox-marker.exe");
    const std::wstring& log = marker.log();
    store.SaveValue(L"3", L"1");  // program hotkey 4: Alt+3 by default
    store.SaveValue(L"103", marker.path());
    store.SaveValue(L"4", L"1");
    store.SaveValue(L"704", L"1");  // program hotkey 5: Ctrl+4
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_ALT, '3'); }, 5000));
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(Eventually([] { return test::CombinationTaken(MOD_ALT, '3'); }, 10000));
    HWND dialog = OpenOnFirstSlotPage(main);
    ASSERT_NE(nullptr, dialog) << "the dialog did not open on its second page";
    HWND keyBox = ChildById(dialog, settings_ids::SlotKeyId(4));
    HWND modifier = ChildById(dialog, settings_ids::SlotModifierId(4));
    ASSERT_EQ(L"4", test::WindowText(keyBox));

    ASSERT_TRUE(FocusByClick(keyBox)) << "the key box did not take the focus";
    test::PressKeys(MOD_ALT, '3');
    EXPECT_TRUE(Eventually([&] { return test::WindowText(keyBox) == L"3"; }, 5000)) << test::WindowText(keyBox);
    EXPECT_EQ(0, ::SendMessageW(modifier, CB_GETCURSEL, 0, 0));  // "Alt"
    EXPECT_TRUE(program.NoBoxFor(1500));
    EXPECT_EQ("", test::ReadFileBytes(log)) << "the hotkey launched its program";

    ASSERT_TRUE(FocusByClick(ChildById(dialog, settings_ids::SlotPathId(4)))) << "the path box did not take the focus";
    test::PressKeys(MOD_ALT, '3');
    EXPECT_TRUE(Eventually([&] { return test::ReadFileBytes(log).find("started") != std::string::npos; }, 15000))
        << "outside a key box the hotkey did not launch";
    EXPECT_EQ(L"3", test::WindowText(keyBox));
    EXPECT_EQ(0u, program.Stop());
}

TEST_F(SettingsInTheRealProgram, ACombinationAnotherProgramHoldsIsMarkedAndTheApplyListsIt) {
    test::HeldCombination other(MOD_ALT, '3');
    ASSERT_TRUE(other.held());
    store.SaveValue(L"3", L"1");  // program hotkey 4: Alt+3 by default
    store.SaveValue(L"103", L"C:\\Tools\\notepad.exe");
    program.Launch();
    auto told = program.WaitForBox(30000, L"Tolvenix");  // the start tells it first
    ASSERT_TRUE(told.has_value());
    test::AnswerMessageBox(*told, IDOK);
    HWND main = program.WaitForMainWindow(5000);
    ASSERT_NE(nullptr, main);

    HWND dialog = OpenOnFirstSlotPage(main);
    ASSERT_NE(nullptr, dialog) << "the dialog did not open on its second page";
    HWND keyBox = ChildById(dialog, settings_ids::SlotKeyId(3));
    HWND mark = ChildById(dialog, settings_ids::SlotMarkId(3));
    ASSERT_NE(nullptr, mark);
    EXPECT_EQ(kTakenMark, test::WindowText(mark));
    EXPECT_EQ(L"", test::WindowText(ChildById(dialog, settings_ids::SlotMarkId(2))));

    ASSERT_TRUE(FocusByClick(keyBox)) << "the key box did not take the focus";
    test::PressKeys(0, 'L');  // Alt+L is free: the mark goes
    EXPECT_TRUE(Eventually([&] { return test::WindowText(mark).empty(); }, 5000)) << test::WindowText(mark);
    test::PressKeys(0, '3');  // and comes back with Alt+3
    EXPECT_TRUE(Eventually([&] { return test::WindowText(mark) == kTakenMark; }, 5000)) << test::WindowText(mark);

    ::PostMessageW(ChildById(dialog, settings_ids::kApply), BM_CLICK, 0, 0);
    Answer(L"需要重新注册快捷键，单击确定继续");
    auto result = program.WaitForBox(10000);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(0u, result->text.find(L"快捷键重新注册不成功！")) << result->text;
    EXPECT_NE(std::wstring::npos, result->text.find(L"程序快捷键 4（notepad.exe）：Alt+3")) << result->text;
    test::AnswerMessageBox(*result, IDOK);
    Answer(L"设置完毕，设置内容将立刻执行");
    EXPECT_EQ(0u, program.Stop());
}

// The program rows' check boxes carry the rows' numbers: Tab from the tab strip lands on the top row's
// box, which shows its number with the focus, and Space ticks it; on the page of 11 to 20 the top
// row is 20.
TEST_F(SettingsInTheRealProgram, TabLandsOnARowsNumberedCheckBoxAndSpaceTicksIt) {
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenOnFirstSlotPage(main);
    ASSERT_NE(nullptr, dialog) << "the dialog did not open on its second page";
    HWND tab = ChildById(dialog, settings_ids::kTab);
    HWND first = ChildById(dialog, settings_ids::SlotEnableId(0));
    ASSERT_TRUE(Eventually([&] { return HasFocus(tab); }, 5000)) << "the tab strip has no focus";

    test::PressKeys(0, VK_TAB);
    ASSERT_TRUE(Eventually([&] { return HasFocus(first); }, 5000)) << "Tab did not land on row 1's check box";
    EXPECT_EQ(L"1", test::WindowText(first));
    EXPECT_TRUE(::SendMessageW(first, BM_GETSTATE, 0, 0) & BST_FOCUS);
    test::PressKeys(0, VK_SPACE);
    EXPECT_TRUE(Eventually([&] { return ::SendMessageW(first, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
    EXPECT_TRUE(Eventually([&] { return ::IsWindowEnabled(ChildById(dialog, settings_ids::SlotKeyId(0))) != FALSE; }, 5000));

    // Back to the strip, on to the last page, and down onto its top row.
    test::PressKeys(MOD_SHIFT, VK_TAB);
    ASSERT_TRUE(Eventually([&] { return HasFocus(tab); }, 5000)) << "Shift+Tab did not go back to the tab strip";
    test::PressKeys(0, VK_RIGHT);
    ASSERT_TRUE(Eventually([&] { return ::IsWindowVisible(ChildById(dialog, settings_ids::PageId(2))) != FALSE; }, 5000));
    test::PressKeys(0, VK_TAB);
    HWND top = ChildById(dialog, settings_ids::SlotEnableId(kSlotCount - 1));
    EXPECT_TRUE(Eventually([&] { return HasFocus(top); }, 5000)) << "Tab did not land on the top row of 11 to 20";
    EXPECT_EQ(L"20", test::WindowText(top));
    EXPECT_EQ(0u, program.Stop());
}

// The options dialog of a row, used with the keyboard alone once it is open.
TEST_F(SettingsInTheRealProgram, OptionsTypedInTheOptionsDialogAreStoredBesideTheOldSettings) {
    store.SaveValue(L"0", L"1");
    store.SaveValue(L"100", L"C:\\Windows\\notepad.exe");
    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    HWND dialog = OpenOnFirstSlotPage(main);
    ASSERT_NE(nullptr, dialog) << "the dialog did not open on its second page";
    HWND button = ChildById(dialog, settings_ids::SlotOptionsId(0));
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(kOptionsButton, test::WindowText(button));

    HWND options = nullptr;
    for (int attempt = 0; attempt < 5 && !options; ++attempt) {
        ClickInto(button);
        options = program.process().WaitForWindow(L"#32770", 2000);
    }
    ASSERT_NE(nullptr, options) << "the options dialog did not open";
    EXPECT_EQ(SlotOptionsCaption(0), test::WindowText(options));
    HWND args = ::GetDlgItem(options, options_ids::kArgs);
    auto ticked = [&](int id) { return ::SendMessageW(::GetDlgItem(options, id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_EQ(L"", test::WindowText(args));
    EXPECT_EQ(L"", test::WindowText(::GetDlgItem(options, options_ids::kStartIn)));
    EXPECT_FALSE(ticked(options_ids::kRunAs));
    EXPECT_FALSE(ticked(options_ids::kActivate));
    HWND minimize = ::GetDlgItem(options, options_ids::kMinimize);
    EXPECT_FALSE(::IsWindowEnabled(minimize)) << "\"minimize\" is available without \"switch to it\"";
    EXPECT_FALSE(::IsWindowEnabled(dialog)) << "the options dialog is not modal";
    ASSERT_TRUE(Eventually([&] { return HasFocus(args); }, 5000)) << "the arguments box has no focus";

    // Arguments, Tab, folder, Tab past the browser to the first check box, Space; Tab and Space to
    // "switch to it", which makes "minimize" available; Tab and Space to that; Enter.
    test::TypeText(L"--alpha \"two words\"");
    test::PressKeys(0, VK_TAB);
    test::TypeText(L"C:\\Windows");
    test::PressKeys(0, VK_TAB);
    test::PressKeys(0, VK_TAB);
    test::PressKeys(0, VK_SPACE);
    ASSERT_TRUE(Eventually([&] { return ticked(options_ids::kRunAs); }, 5000));
    test::PressKeys(0, VK_TAB);
    test::PressKeys(0, VK_SPACE);
    ASSERT_TRUE(Eventually([&] { return ticked(options_ids::kActivate); }, 5000));
    EXPECT_TRUE(::IsWindowEnabled(minimize));
    test::PressKeys(0, VK_TAB);
    test::PressKeys(0, VK_SPACE);
    ASSERT_TRUE(Eventually([&] { return ticked(options_ids::kMinimize); }, 5000));
    test::PressKeys(0, VK_RETURN);
    ASSERT_TRUE(Eventually([&] { return !::IsWindow(options); }, 5000)) << "Enter did not close the options dialog";
    EXPECT_EQ(kOptionsButtonSet, test::WindowText(button));

    ApplyReRegisteringSlots(dialog);
    EXPECT_EQ(L"--alpha \"two words\"", store.GetValue(L"Args0", L""));
    EXPECT_EQ(L"C:\\Windows", store.GetValue(L"StartIn0", L""));
    EXPECT_EQ(L"1", store.GetValue(L"RunAs0", L""));
    EXPECT_EQ(L"1", store.GetValue(L"Activate0", L""));
    EXPECT_EQ(L"1", store.GetValue(L"Minimize0", L""));
    EXPECT_EQ(101u, ValueCount(store.SectionPath()));  // the 96 of every apply and these five
    EXPECT_EQ(0u, program.Stop());
}

}  // namespace
}  // namespace tvx
