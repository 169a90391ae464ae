// The settings dialog in the real program under Wine: opened from the main window, edited with real
// mouse and key input, applied; the new hotkey then launches its program without a restart.

#include "support/Tolvenix.h"
#include "ui/settings/FormPei.h"

#include <gtest/gtest.h>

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

// Clicks into a control of another process until it has the keyboard focus.
bool FocusByClick(HWND control) {
    auto focused = [control] {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof(gui);
        return ::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &gui) && gui.hwndFocus == control;
    };
    for (int attempt = 0; attempt < 5 && !focused(); ++attempt) {
        ClickInto(control);
        Eventually(focused, 1000);
    }
    return focused();
}

DWORD ValueCount(const std::wstring& section) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, section.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
    DWORD values = 0;
    ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr);
    ::RegCloseKey(key);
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
};

TEST_F(SettingsInTheRealProgram, ASlotSetUpInTheDialogLaunchesItsProgramAtOnce) {
    std::wstring marker = test::FreshMarker(L"e2e-settings-marker.exe");
    std::wstring log = marker + L".log";
    // A program of an earlier test gives its hotkeys back a moment after it ends.
    ASSERT_TRUE(Eventually([] { return !test::CombinationTaken(MOD_CONTROL, 'J'); }, 5000));

    HWND main = program.Start();
    ASSERT_NE(nullptr, main);
    HWND openButton = nullptr;
    ASSERT_TRUE(Eventually([&] { return (openButton = ChildByText(main, L"热键设置")) != nullptr; }, 10000));
    ::PostMessageW(openButton, BM_CLICK, 0, 0);
    HWND dialog = program.process().WaitForWindow(kFormPeiClass, 10000);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(Eventually([&] { return ::IsWindowVisible(dialog) != FALSE; }, 5000));
    EXPECT_EQ(kFormPeiCaption, test::WindowText(dialog));
    ::SetForegroundWindow(dialog);

    // To the second page the way a user goes: click the first tab, then the right arrow.
    HWND tab = ChildById(dialog, pei::kTab);
    RECT tabRect;
    ::GetWindowRect(tab, &tabRect);
    HWND page = ChildById(dialog, pei::kPage + 1);
    // Input right after a window appears now and then goes astray under Wine: repeat until it took.
    for (int attempt = 0; attempt < 5 && !::IsWindowVisible(page); ++attempt) {
        test::ClickAt(tabRect.left + 24, tabRect.top + 12);
        test::PressKeys(0, VK_RIGHT);
        Eventually([&] { return ::IsWindowVisible(page) != FALSE; }, 1000);
    }
    ASSERT_TRUE(::IsWindowVisible(page));

    HWND check = ChildById(dialog, pei::kSlotEnable + 3);
    HWND modifier = ChildById(dialog, pei::kSlotModifier + 3);
    HWND keyBox = ChildById(dialog, pei::kSlotKey + 3);
    HWND path = ChildById(dialog, pei::kSlotPath + 3);
    ASSERT_TRUE(check && modifier && keyBox && path);
    for (int attempt = 0; attempt < 5 && ::SendMessageW(check, BM_GETCHECK, 0, 0) != BST_CHECKED; ++attempt) {
        ClickInto(check);
        Eventually([&] { return ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 1000);
    }
    ASSERT_TRUE(Eventually([&] { return ::IsWindowEnabled(keyBox) != FALSE; }, 5000));
    ::SendMessageW(modifier, CB_SETCURSEL, 1, 0);  // "Ctrl"
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(pei::kSlotModifier + 3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(modifier));

    ASSERT_TRUE(FocusByClick(keyBox)) << "the key box did not take the focus";
    test::PressKeys(0, 'J');
    ASSERT_TRUE(Eventually([&] { return test::WindowText(keyBox) == L"J"; }, 5000)) ;

    // Enter would press a dialog's default button; in a key box it is a key, and it has no name.
    test::PressKeys(0, VK_RETURN);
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
    test::TypeText(marker);
    ASSERT_TRUE(Eventually([&] { return test::WindowText(path) == marker; }, 5000)) << "the typed path did not arrive";

    ::PostMessageW(ChildById(dialog, pei::kOk), BM_CLICK, 0, 0);
    Answer(L"需要重新注册快捷键，单击确定继续");
    Answer(L"快捷键重新注册成功！");
    Answer(L"设置完毕，设置内容将立刻执行");
    ASSERT_TRUE(Eventually([&] { return !::IsWindow(dialog); }, 5000));

    EXPECT_EQ(92u, ValueCount(store.SectionPath()));
    EXPECT_EQ(L"1", store.GetValue(L"3", L""));
    EXPECT_EQ(L"1", store.GetValue(L"703", L""));
    EXPECT_EQ(L"74", store.GetValue(L"1003", L""));
    EXPECT_EQ(marker, store.GetValue(L"103", L""));
    EXPECT_EQ(L"0", store.GetValue(L"4", L""));
    EXPECT_EQ(L"123", store.GetValue(L"7002", L""));

    ASSERT_TRUE(Eventually([] { return test::CombinationTaken(MOD_CONTROL, 'J'); }, 10000));
    test::PressKeys(MOD_CONTROL, 'J');
    EXPECT_TRUE(Eventually([&] { return test::ReadFileBytes(log).find("started") != std::string::npos; }, 15000))
        << "the marker program was not started";

    EXPECT_EQ(0u, program.Stop());
    ::DeleteFileW(log.c_str());
    ::DeleteFileW(marker.c_str());
}

}  // namespace
}  // namespace tvx
