// The real program under Wine in its skin: both windows framed by the skin with every control
// inside the client area, the painted close button, the menu bar opened with Alt and its letter,
// and commands chosen from the skinned popups.

#include "e2e/ExitQuestion.h"
#include "runtime/Handles.h"
#include "runtime/Utf16.h"
#include "support/Tolvenix.h"
#include "ui/main/Information.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace tvx {
namespace {

using test::AnswerMessageBox;
using test::Eventually;
using test::PressKeys;

constexpr wchar_t kPeiClass[] = L"TolvenixFormPei";
constexpr wchar_t kImplementationProperty[] = L"kvorCNCImplementation";
constexpr UINT kOpenSettings = 2002;  // the menu item "快捷键设置...", with the button "热键设置"
constexpr COLORREF kSkinBack = RGB(207, 203, 207);

struct Margins {
    long left, top, right, bottom;
};

Margins FrameMargins(HWND hwnd) {
    RECT outer{}, client{};
    ::GetWindowRect(hwnd, &outer);
    ::GetClientRect(hwnd, &client);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return {client.left - outer.left, client.top - outer.top, outer.right - client.right, outer.bottom - client.bottom};
}

// The children of hwnd (all levels) whose rectangle is not whole inside hwnd's client area. A window
// without a visible child to look at is a test failure: then nothing was checked.
std::vector<std::wstring> ChildrenCutOff(HWND hwnd, const std::vector<int>& ignoredIds) {
    struct Walk {
        HWND top;
        RECT client;
        const std::vector<int>* ignored;
        std::vector<std::wstring> cut;
        int checked;
    } walk{hwnd, {}, &ignoredIds, {}, 0};
    ::GetClientRect(hwnd, &walk.client);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&walk.client), 2);
    ::EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM data) -> BOOL {
            auto& w = *reinterpret_cast<Walk*>(data);
            if (!::IsWindowVisible(child)) return TRUE;
            for (int id : *w.ignored)
                if (::GetDlgCtrlID(child) == id) return TRUE;
            ++w.checked;
            RECT r{};
            ::GetWindowRect(child, &r);
            if (r.left < w.client.left || r.top < w.client.top || r.right > w.client.right || r.bottom > w.client.bottom) {
                wchar_t cls[64] = {};
                ::GetClassNameW(child, cls, 64);
                w.cut.push_back(std::wstring(cls) + L" " + std::to_wstring(::GetDlgCtrlID(child)) + L" \"" +
                                test::WindowText(child) + L"\"");
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    EXPECT_GT(walk.checked, 0) << "no visible child";
    return walk.cut;
}

// The visible popup menus ("#32768") of the desktop, in z-order.
std::vector<HWND> OpenPopups() {
    std::vector<HWND> found;
    HWND w = nullptr;
    while ((w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) != nullptr)
        if (::IsWindowVisible(w)) found.push_back(w);
    return found;
}

HWND WaitForPopup(DWORD ms) {
    HWND popup = nullptr;
    Eventually(
        [&] {
            auto open = OpenPopups();
            popup = open.empty() ? nullptr : open.front();
            return popup != nullptr;
        },
        ms);
    return popup;
}

RECT ScreenRect(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

COLORREF ScreenPixel(int x, int y) {
    WindowDC screen(nullptr, WindowDC::Area::Client);
    return ::GetPixel(screen.get(), x, y);
}

bool BringToFront(HWND hwnd) {
    return Eventually(
        [&] {
            if (::GetForegroundWindow() == hwnd) return true;
            ::SetForegroundWindow(hwnd);
            return false;
        },
        5000);
}

class SkinnedProgram : public test::TolvenixTest {
protected:
    void SetUp() override {
        TolvenixTest::SetUp();
        ::SetCursorPos(1000, 740);  // away from every window and the menu bar
    }
    void TearDown() override {
        for (HWND popup : OpenPopups()) ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        if (program.Running()) {
            EXPECT_EQ(0u, program.Stop());
        }
        TolvenixTest::TearDown();
    }

    HWND Start() { return main = program.Start(); }

    HWND main = nullptr;
};

TEST_F(SkinnedProgram, BothWindowsWearTheSkinWithEveryControlInside) {
    ASSERT_NE(nullptr, Start());
    ::PostMessageW(main, WM_COMMAND, kOpenSettings, 0);
    HWND pei = program.process().WaitForWindow(kPeiClass, 10000);
    ASSERT_NE(nullptr, pei);
    ASSERT_TRUE(Eventually([&] { return ::IsWindowVisible(pei) != FALSE; }, 10000));

    const struct {
        const char* name;
        HWND hwnd;
        std::vector<int> ignored;
    } windows[] = {
        {"main window", main, {2021}},  // Text2 lies below the visible area by design
        {"settings dialog", pei, {}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        EXPECT_NE(nullptr, ::GetPropW(w.hwnd, kImplementationProperty)) << "no skin attached";
        const Margins m = FrameMargins(w.hwnd);
        EXPECT_EQ(10, m.left);
        EXPECT_EQ(48, m.top);
        EXPECT_EQ(10, m.right);
        EXPECT_EQ(10, m.bottom);
        for (const std::wstring& cut : ChildrenCutOff(w.hwnd, w.ignored)) ADD_FAILURE() << "cut off: " << tvx::FromUtf16(cut, CP_UTF8);
    }
    RECT outer = ScreenRect(main);
    EXPECT_EQ(370, outer.right - outer.left) << "the main window keeps its width";

    // The settings dialog's three pages all fit: each shown in turn through its tab.
    HWND tab = ::GetDlgItem(pei, 100);
    ASSERT_NE(nullptr, tab);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // Moving the tab strip's focus selects the tab and notifies the dialog, as a click would.
        ::SendMessageW(tab, TCM_SETCURFOCUS, page, 0);
        EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(::GetDlgItem(pei, 110 + page)) != FALSE; }, 3000));
        for (const std::wstring& cut : ChildrenCutOff(pei, {})) ADD_FAILURE() << "cut off: " << tvx::FromUtf16(cut, CP_UTF8);
    }
}

TEST_F(SkinnedProgram, ThePaintedCloseButtonAsksBeforeExit) {
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(BringToFront(main));
    ::Sleep(300);
    // The close button of a 370-pixel window: slots of 20 from the right piece's end, 5 down.
    RECT outer = ScreenRect(main);
    const int width = outer.right - outer.left;
    const int closeLeft = (width - 101 + 1) + 101 - 10 + 4 - 20;
    const POINT close{outer.left + closeLeft + 10, outer.top + 15};
    test::ClickAt(close.x, close.y);
    ASSERT_NO_FATAL_FAILURE(test::DeclineExitQuestion(program.pid()));
    ::Sleep(300);
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(test::NoMessageBoxFor(program.pid(), 500)) << "one click, one question";
}

TEST_F(SkinnedProgram, AltAndTheLetterOpenTheMenuAndRightMovesToTheNext) {
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(BringToFront(main));
    ::Sleep(300);
    PressKeys(MOD_ALT, 'S');
    HWND first = WaitForPopup(5000);
    ASSERT_NE(nullptr, first) << "Alt+S opened nothing";
    ::Sleep(300);
    const RECT settings = ScreenRect(first);
    const RECT outer = ScreenRect(main);
    // "设置(&S)" is the first title of the bar, which begins 90 pixels into the window.
    EXPECT_GE(settings.left, outer.left + 88);
    EXPECT_LT(settings.left, outer.left + 160);
    // Its top is the title's bottom edge, inside the menu strip (the caption's lower half); where
    // exactly depends on the height of the face.
    EXPECT_GT(settings.top, outer.top + 24 + 2) << "opens below the title in the caption strip";
    EXPECT_LE(settings.top, outer.top + 48 + 4) << "opens below the title in the caption strip";
    // Owner-drawn on the skin's ground.
    EXPECT_EQ(kSkinBack, ScreenPixel(settings.right - 6, (settings.top + settings.bottom) / 2));

    PressKeys(0, VK_RIGHT);
    RECT help{};
    ASSERT_TRUE(Eventually(
        [&] {
            auto open = OpenPopups();
            if (open.empty()) return false;
            help = ScreenRect(open.front());
            return help.left > settings.left;
        },
        5000))
        << "Right did not move to the next title";
    // "帮助(&B)" has three items (one a separator), "设置(&S)" six (two separators).
    EXPECT_LT(help.bottom - help.top, settings.bottom - settings.top);
    PressKeys(0, VK_ESCAPE);
    EXPECT_TRUE(Eventually([] { return OpenPopups().empty(); }, 5000));
    PressKeys(0, VK_ESCAPE);  // the bar lets go of the keys
}

// Whether the top rows of the popup show the system's highlight colour: its first item is filled.
bool FirstItemFilled(HWND popup) {
    const RECT r = ScreenRect(popup);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    WindowDC screen(nullptr, WindowDC::Area::Client);
    for (int y = r.top + 2; y < r.top + 16; ++y)
        for (int x = r.left + 2; x < r.left + 12; ++x)
            if (::GetPixel(screen.get(), x, y) == highlight) return true;
    return false;
}

// The menu bar by keyboard as the system's: Alt+B opens "帮助(&B)" with "帮助" highlighted (filled),
// so that Down, Enter runs "关于...". Alt+S, then Esc closes the popup and leaves the title with the
// keys: Right and Enter open "帮助(&B)"; Esc closes it, a second Esc leaves the bar, and only the
// third reaches the window, which hides.
TEST_F(SkinnedProgram, TheMenuBarByKeyboardAndTheEscSequence) {
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(BringToFront(main));
    ::Sleep(300);

    PressKeys(MOD_ALT, 'B');
    HWND help = WaitForPopup(5000);
    ASSERT_NE(nullptr, help) << "Alt+B opened nothing";
    ::Sleep(300);
    EXPECT_TRUE(FirstItemFilled(help)) << "the first item is not highlighted";
    PressKeys(0, VK_DOWN);
    ::Sleep(200);
    PressKeys(0, VK_RETURN);
    std::vector<HWND> about;
    ASSERT_TRUE(Eventually(
        [&] {
            about = program.process().Windows(L"#32770");
            return !about.empty() && ::IsWindowVisible(about.front());
        },
        10000))
        << "Down from the first item did not reach \"关于...\"";
    ::PostMessageW(about.front(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Eventually([&] { return program.process().Windows(L"#32770").empty(); }, 5000));
    ASSERT_TRUE(BringToFront(main));
    ::Sleep(300);

    PressKeys(MOD_ALT, 'S');
    HWND settings = WaitForPopup(5000);
    ASSERT_NE(nullptr, settings) << "Alt+S opened nothing";
    const RECT settingsRect = ScreenRect(settings);
    ::Sleep(300);
    PressKeys(0, VK_ESCAPE);
    ASSERT_TRUE(Eventually([] { return OpenPopups().empty(); }, 5000)) << "the first Esc closes the popup";
    ::Sleep(200);
    EXPECT_TRUE(::IsWindowVisible(main));
    PressKeys(0, VK_RIGHT);
    ::Sleep(200);
    EXPECT_TRUE(OpenPopups().empty()) << "Right moves along the bar without opening";
    PressKeys(0, VK_RETURN);
    HWND next = WaitForPopup(5000);
    ASSERT_NE(nullptr, next) << "Enter on the title opened nothing";
    EXPECT_GT(ScreenRect(next).left, settingsRect.left) << "not the next title's popup";
    ::Sleep(300);
    EXPECT_TRUE(FirstItemFilled(next));
    PressKeys(0, VK_ESCAPE);
    ASSERT_TRUE(Eventually([] { return OpenPopups().empty(); }, 5000));
    ::Sleep(200);
    PressKeys(0, VK_ESCAPE);  // leaves the bar
    ::Sleep(500);
    EXPECT_TRUE(::IsWindowVisible(main)) << "the second Esc reached the window";
    PressKeys(0, VK_ESCAPE);
    EXPECT_TRUE(Eventually([&] { return !::IsWindowVisible(main); }, 5000)) << "the third Esc does not hide the window";
}

TEST_F(SkinnedProgram, CommandsChosenFromSkinnedPopupsRun) {
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(BringToFront(main));
    ::Sleep(300);

    // The menu bar: "帮助(&B)", then Up to its last item "关于...", then Enter: the about box.
    PressKeys(MOD_ALT, 'B');
    ASSERT_NE(nullptr, WaitForPopup(5000));
    ::Sleep(300);
    PressKeys(0, VK_UP);
    ::Sleep(200);
    PressKeys(0, VK_RETURN);
    std::vector<HWND> about;
    ASSERT_TRUE(Eventually(
        [&] {
            about = program.process().Windows(L"#32770");
            return !about.empty() && ::IsWindowVisible(about.front());
        },
        10000))
        << "no about box";
    EXPECT_NE(std::wstring::npos, test::WindowText(about.front()).find(kAboutApplication)) << "not the about box";
    ::PostMessageW(about.front(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Eventually([&] { return program.process().Windows(L"#32770").empty(); }, 5000));

    // The tray menu: owner-drawn on the skin's ground; its "清除设置" asks its question.
    HWND tray = program.OpenTrayMenu();
    ASSERT_NE(nullptr, tray) << "no tray menu";
    ::Sleep(300);
    const RECT r = ScreenRect(tray);
    EXPECT_EQ(kSkinBack, ScreenPixel(r.right - 6, (r.top + r.bottom) / 2)) << "the tray menu is not in the skin";
    // Items: 取消快捷键, -, 设置自启动, 撤消自启动, -, 清除设置, ... Down from no selection picks the
    // first; separators are skipped.
    for (int i = 0; i < 4; ++i) {
        PressKeys(0, VK_DOWN);
        ::Sleep(100);
    }
    PressKeys(0, VK_RETURN);
    auto question = program.WaitForBox(10000);
    ASSERT_TRUE(question) << "no question";
    EXPECT_EQ(L"这将清除所有设置，要继续吗?", question->text);
    AnswerMessageBox(*question, IDNO);
}

}  // namespace
}  // namespace tvx
