// The main window in this process, loaded by the tray program, with recording seams: what its
// messages do behind the skin's procedure (a hotkey press, the tray icon's clicks, a click on the
// empty area), and the introduction, which never keeps the focus and takes the wheel.

#include "LoadedProgram.h"

#include "hotkeys/HotkeyIds.h"
#include "hotkeys/RepeatGuard.h"
#include "ui/main/TrayIcon.h"

#include <shellapi.h>

#include <vector>

namespace tvx {
namespace {

using MainWindowTest = test::LoadedProgram;

// While it lives, notes which popup menu of this thread opens and closes it at once.
class PopupCloser {
public:
    PopupCloser() {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 50, &Tick);
    }
    ~PopupCloser() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    PopupCloser(const PopupCloser&) = delete;
    PopupCloser& operator=(const PopupCloser&) = delete;

    std::vector<HMENU> opened;
    std::vector<RECT> places;  // on the screen

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND popup = nullptr;
        while ((popup = ::FindWindowExW(nullptr, popup, L"#32768", nullptr))) {
            if (::IsWindowVisible(popup) && ::GetWindowThreadProcessId(popup, nullptr) == ::GetCurrentThreadId()) break;
        }
        if (!popup || !current_) return;
        current_->opened.push_back(reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0)));
        RECT place{};
        ::GetWindowRect(popup, &place);
        current_->places.push_back(place);
        ::EndMenu();
    }
    static inline PopupCloser* current_ = nullptr;
    UINT_PTR timer_ = 0;
};

// A hotkey press, sent as the system posts it, acts through the skin's procedure and the window's;
// so do the tray icon's clicks: only a right press opens the tray menu, only a left double click
// shows the window. A message the window's table does not take reaches the system's procedure.
TEST_F(MainWindowTest, AHotkeyLaunchesAndTheTrayIconsClicksActBehindTheSkin) {
    SlotEnabled[3] = true;
    scratch.store().SaveValue(L"103", L"C:\\Tools\\p.exe");
    Start();
    ASSERT_NE(nullptr, window().skin());

    ::SendMessageW(hwnd, WM_HOTKEY, static_cast<WPARAM>(static_cast<INT_PTR>(SlotHotkeyId(3))), 0);
    EXPECT_TRUE(test::PumpUntil([] { return !HotkeyPressHeld(); }, 2000)) << "the press was never released";
    ASSERT_TRUE(test::WaitForLaunches());
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(L"C:\\Tools\\p.exe", actions.shell[0].file);
    EXPECT_EQ(hwnd, actions.shell[0].owner);

    ::ShowWindow(hwnd, SW_HIDE);
    {
        PopupCloser menus;
        for (LPARAM mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDBLCLK})
            ::SendMessageW(hwnd, kTrayCallbackMessage, 11, mouse);
        test::PumpFor(150);
        EXPECT_TRUE(menus.opened.empty());
        EXPECT_FALSE(::IsWindowVisible(hwnd));
        ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_RBUTTONDOWN);
        EXPECT_EQ((std::vector<HMENU>{window().trayMenu()}), menus.opened);
        EXPECT_FALSE(::IsWindowVisible(hwnd));
    }
    ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    EXPECT_TRUE(::SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"set")));
    EXPECT_EQ(L"set", test::WindowText(hwnd));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(1u, actions.shell.size());
}

// The icon's events as the shell sends them in the protocol the program asks for (a left click:
// down, up, NIN_SELECT; a right click: down, up, WM_CONTEXTMENU; the keyboard: NIN_KEYSELECT, or
// WM_CONTEXTMENU alone), and in the newer form (the event in lParam's low word, the icon id in its
// high word, the pointer in wParam): the menu opens once per click or key, the window only on a
// double click or Enter. From the keyboard the menu opens at the icon where the shell tells its
// place, else at the pointer.
TEST_F(MainWindowTest, TheTrayIconsKeyboardAndMouseOpenTheMenuOnceAndTheWindowAsAsked) {
    test::RecordingNotifyIcons icons;
    Start();
    const auto newer = [](UINT event) { return static_cast<LPARAM>(MAKELPARAM(event, 11)); };
    const struct {
        const char* what;
        std::vector<LPARAM> events;
        size_t menus;
        bool shown;
    } cases[] = {
        {"a left click", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}, 0, false},
        {"a right click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}, 1, false},
        {"the context-menu key", {WM_CONTEXTMENU}, 1, false},
        {"a right click, then the context-menu key", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU, WM_CONTEXTMENU}, 2, false},
        {"a press whose WM_CONTEXTMENU never came, then the key",
         {WM_RBUTTONDOWN, WM_RBUTTONUP, NIN_SELECT, WM_CONTEXTMENU}, 2, false},
        {"Enter on the icon", {NIN_KEYSELECT}, 0, true},
        {"a double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 0, true},
        {"a right click, newer form",
         {newer(WM_RBUTTONDOWN), newer(WM_RBUTTONUP), newer(WM_CONTEXTMENU)}, 1, false},
        {"a left click, newer form", {newer(WM_LBUTTONDOWN), newer(WM_LBUTTONUP), newer(NIN_SELECT)}, 0, false},
        {"Enter on the icon, newer form", {newer(NIN_KEYSELECT)}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::ShowWindow(hwnd, SW_HIDE);
        PopupCloser menus;
        for (LPARAM event : c.events) ::SendMessageW(hwnd, kTrayCallbackMessage, MAKEWPARAM(300, 400), event);
        test::PumpFor(100);
        EXPECT_EQ(c.menus, menus.opened.size());
        for (HMENU menu : menus.opened) EXPECT_EQ(window().trayMenu(), menu);
        EXPECT_EQ(c.shown, ::IsWindowVisible(hwnd) != FALSE);
    }

    // The context-menu key: the menu at the icon's place where the shell tells it, not at the
    // pointer. (Windows also keeps it off the icon, TPMPARAMS.rcExclude; Wine ignores that.)
    ::ShowWindow(hwnd, SW_HIDE);
    ::SetCursorPos(100, 100);
    icons.iconRect = RECT{600, 500, 616, 516};
    PopupCloser menus;
    ::SendMessageW(hwnd, kTrayCallbackMessage, 0, WM_CONTEXTMENU);
    ASSERT_EQ(1u, menus.places.size());
    EXPECT_EQ(600, menus.places[0].left);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowTest, AClickOnTheEmptyAreaOrOnHideHidesAndTheIconsDoubleClickShows) {
    Start();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 20));
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    ::SendMessageW(control(kHideButton), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(::IsWindow(hwnd));
}

// Real key presses, through the program's own message loop step (DoEvents): Tab and Shift+Tab go
// round the five buttons, Enter and Space press the focused one, Esc hides the window as a click on
// the empty area does, and a window that comes into view has the focus on its first button.
TEST_F(MainWindowTest, TheKeyboardMovesBetweenTheButtonsAndPressesThem) {
    Start();
    auto press = &test::PressAndPump;
    auto showAgain = [&] {
        ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_LBUTTONDBLCLK);
        press(0, VK_SHIFT);  // lets the activation arrive
        ASSERT_TRUE(::IsWindowVisible(hwnd));
        EXPECT_EQ(control(kSetAutoStartButton), ::GetFocus()) << "the first button";
    };
    ::SetForegroundWindow(hwnd);
    press(0, VK_SHIFT);
    EXPECT_EQ(control(kSetAutoStartButton), ::GetFocus());
    const int order[] = {kCancelAutoStartButton, kSettingsButton, kClearSettingsButton, kHideButton, kSetAutoStartButton};
    for (int id : order) {
        press(0, VK_TAB);
        EXPECT_EQ(control(id), ::GetFocus()) << id;
    }
    press(MOD_SHIFT, VK_TAB);
    EXPECT_EQ(control(kHideButton), ::GetFocus());

    press(0, VK_RETURN);
    EXPECT_FALSE(::IsWindowVisible(hwnd)) << "Enter on 隐藏";
    showAgain();
    press(MOD_SHIFT, VK_TAB);
    press(0, VK_SPACE);
    EXPECT_FALSE(::IsWindowVisible(hwnd)) << "Space on 隐藏";
    showAgain();
    press(0, VK_ESCAPE);
    EXPECT_FALSE(::IsWindowVisible(hwnd)) << "Esc";
    showAgain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(actions.shell.empty());
}

TEST_F(MainWindowTest, TheIntroductionNeverKeepsTheFocus) {
    Start();
    ::SetForegroundWindow(hwnd);
    ::SetFocus(control(kIntroductionBox));
    EXPECT_EQ(control(kFocusBox), ::GetFocus());
}

// The introduction is taller than its box: it has a scroll bar, and the wheel over it scrolls it
// down to its last line while the focus stays in the focus box; the wheel anywhere else leaves it.
TEST_F(MainWindowTest, TheWheelOverTheIntroductionScrollsItToItsEnd) {
    Start();
    HWND introduction = control(kIntroductionBox);
    ASSERT_NE(0, ::GetWindowLongPtrW(introduction, GWL_STYLE) & WS_VSCROLL) << "the text does not fit the box";
    ::SetForegroundWindow(hwnd);
    ::SetFocus(control(kFocusBox));
    test::PumpFor(50);
    auto wheelDown = [&](HWND over, int notches) {
        RECT r;
        ::GetWindowRect(over, &r);
        ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        test::PumpFor(100);
        for (int i = 0; i < notches; ++i) {
            INPUT in{};
            in.type = INPUT_MOUSE;
            in.mi.dwFlags = MOUSEEVENTF_WHEEL;
            in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
            ::SendInput(1, &in, sizeof(in));
            test::PumpFor(30);
        }
        test::PumpFor(100);
    };
    auto firstLine = [&] { return ::SendMessageW(introduction, EM_GETFIRSTVISIBLELINE, 0, 0); };

    wheelDown(control(kPublisherPicture), 3);
    EXPECT_EQ(0, firstLine()) << "the wheel over the picture";
    wheelDown(introduction, 20);
    EXPECT_GT(firstLine(), 0);
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(introduction, SB_VERT, &bar));
    EXPECT_EQ(bar.nMax + 1, bar.nPos + static_cast<int>(bar.nPage)) << "scrolled to the last line";
    EXPECT_EQ(control(kFocusBox), ::GetFocus());
}

}  // namespace
}  // namespace tvx
