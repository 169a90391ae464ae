// The main window in this process, with recording seams: layout, menus, load and unload, closing,
// hiding, the commands, painting and the tray icon's return after a shell restart.

#include "app/ProgramState.h"
#include "app/Publisher.h"
#include "app/SettingsTransfer.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/MainWindowProc.h"
#include "runtime/AppInfo.h"
#include "skin/FrameEngine.h"
#include "skin/CaptionPainter.h"
#include "support/Programs.h"
#include "support/Pump.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NewsBulletin.h"
#include "winmsg/SubclassDispatcher.h"

#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

namespace tvx {
namespace {

std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[64] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 64;
    ::GetMenuItemInfoW(menu, position, TRUE, &info);
    return (info.fType & MFT_SEPARATOR) ? L"-" : text;
}

std::vector<std::wstring> MenuTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) texts.push_back(MenuText(menu, static_cast<UINT>(i)));
    return texts;
}

bool TrayIconExists(HWND window) { return test::TrayIconPresent(window, 11); }

// Looks at the window's tray icon right after the window has handled WM_DESTROY (its unload), while
// the window still exists. Wine's taskbar drops the icons of a destroyed window by itself, some time
// later: a look once the window is gone may find the icon gone even when the unload left it.
class IconAtUnload {
public:
    explicit IconAtUnload(HWND window) {
        watched_ = window;
        seen_ = Seen::Nothing;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
    }
    ~IconAtUnload() {
        ::UnhookWindowsHookEx(hook_);
        watched_ = nullptr;
    }
    IconAtUnload(const IconAtUnload&) = delete;
    IconAtUnload& operator=(const IconAtUnload&) = delete;

    // True when the window was destroyed and its icon was gone by then.
    ::testing::AssertionResult Removed() const {
        if (!hook_) return ::testing::AssertionFailure() << "no hook";
        switch (seen_) {
            case Seen::Nothing: return ::testing::AssertionFailure() << "the window was not destroyed";
            case Seen::IconStayed: return ::testing::AssertionFailure() << "the tray icon outlived the unload";
            case Seen::IconGone: break;
        }
        return ::testing::AssertionSuccess();
    }

private:
    enum class Seen { Nothing, IconStayed, IconGone };
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && m->hwnd == watched_ && m->message == WM_DESTROY)
            seen_ = TrayIconExists(m->hwnd) ? Seen::IconStayed : Seen::IconGone;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND watched_ = nullptr;
    static inline Seen seen_ = Seen::Nothing;
    HHOOK hook_ = nullptr;
};

class LoadedMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramValues();
        places.address = L"http://127.0.0.1:1/MsgboxText.txt";  // nothing listens there
        places.fetcher = test::BinDir() + L"\\Tolvenix.exe";  // the test program knows no fetch switch
        SetNewsPlaces(&places);
        gdiBefore = handle_count::Live(HandleKind::GdiObject);
        iconsBefore = handle_count::Live(HandleKind::Icon);
        menusBefore = handle_count::Live(HandleKind::Menu);
    }
    void TearDown() override {
        if (::IsWindow(form().hwnd())) ::DestroyWindow(form().hwnd());
        test::PumpFor(20);
        SetNewsPlaces(nullptr);
        test::ResetProgramValues();
    }
    static MainWindow& form() { return MainWindow::Instance(); }
    void LoadForm() {
        ASSERT_TRUE(form().Load());
        hwnd = form().hwnd();
        ASSERT_NE(nullptr, hwnd);
    }
    HWND control(int id) { return form().control(id); }
    RECT ClientRectOf(HWND child) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Closing from the close box: what the system menu, the box and Alt+F4 send.
    void CloseBox() { ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

    test::ScratchStore scratch;
    test::RecordingMessageBoxes boxes;
    test::RecordingSystemActions actions;
    test::RecordingHotkeyApi api;
    NewsPlaces places;
    HWND hwnd = nullptr;
    long gdiBefore = 0, iconsBefore = 0, menusBefore = 0;
};

TEST_F(LoadedMainWindow, LoadsCentredWithItsLayoutMenusAndDispatcher) {
    LoadForm();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(hwnd, MainWindowHandle);
    EXPECT_FALSE(HotkeysSuspended);
    // Outermost the skin's dispatcher, then MainWindowProc, then the form's own procedure.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&subclassing::DispatchWindowProc), ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    EXPECT_EQ(&MainWindowProc, subclassing::PreviousProc(hwnd));
    EXPECT_NE(nullptr, PreviousWindowProc);
    EXPECT_TRUE(form().trayIconAdded());
    EXPECT_TRUE(TrayIconExists(hwnd));

    wchar_t caption[64];
    ::GetWindowTextW(hwnd, caption, 64);
    EXPECT_STREQ(L"     Solmira－Praxilon", caption);
    LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    RECT outer;
    ::GetWindowRect(hwnd, &outer);
    EXPECT_EQ(370, outer.right - outer.left);
    EXPECT_GE(outer.bottom - outer.top, 273);
    EXPECT_NEAR(::GetSystemMetrics(SM_CXSCREEN) / 2, (outer.left + outer.right) / 2, 1);
    EXPECT_NEAR(::GetSystemMetrics(SM_CYSCREEN) / 2, (outer.top + outer.bottom) / 2, 1);

    struct Place {
        int id;
        RECT rect;  // pixels: the twips of the layout divided by 15
        const wchar_t* text;
    } places[] = {
        {kCommand1 + 0, {272, 182, 347, 209}, L"设置自启动"}, {kCommand1 + 1, {272, 212, 347, 239}, L"撤消自启动"},
        {kCommand1 + 2, {160, 182, 235, 209}, L"热键设置"},   {kCommand1 + 3, {160, 212, 235, 239}, L"清除设置"},
        {kCommand2, {240, 182, 267, 239}, L"隐藏"},          {kText1, {152, 44, 350, 153}, nullptr},
        {kText2, {80, 272, 96, 296}, L"Text2"},             {kImage2, {8, 8, 133, 249}, nullptr},
    };
    RECT client;
    ::GetClientRect(hwnd, &client);
    for (const Place& p : places) {
        HWND child = control(p.id);
        ASSERT_NE(nullptr, child) << p.id;
        RECT r = ClientRectOf(child);
        EXPECT_TRUE(::EqualRect(&r, &p.rect)) << p.id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        if (p.text) {
            EXPECT_EQ(p.text, test::WindowText(child));
        }
        if (p.id != kText2) {
            EXPECT_LE(r.bottom, client.bottom) << p.id << " is cut off";
        }
    }
    EXPECT_GE(ClientRectOf(control(kText2)).top, client.bottom);  // Text2 lies below the visible area
    std::wstring intro = test::WindowText(control(kText1));
    EXPECT_EQ(0u, intro.find(L"　　　　本软件的主要功能：\r\n"));
    EXPECT_NE(std::wstring::npos, intro.find(std::wstring(L"\r\n　") + kPublisherHomeAddress + L"\r\n"));

    ASSERT_NE(nullptr, form().skin());
    EXPECT_EQ(form().mainMenu(), form().skin()->Engine()->hMenu());  // the skin draws the menu bar
    EXPECT_EQ((std::vector<std::wstring>{L"设置(&S)", L"帮助(&B)"}), MenuTexts(form().mainMenu()));
    EXPECT_EQ((std::vector<std::wstring>{L"设置自启动", L"撤消自启动", L"-", L"清除设置", L"-", L"导出设置...",
                                         L"导入设置...", L"-", L"快捷键设置..."}),
              MenuTexts(::GetSubMenu(form().mainMenu(), 0)));
    EXPECT_EQ((std::vector<std::wstring>{L"帮助", L"-", L"关于..."}), MenuTexts(::GetSubMenu(form().mainMenu(), 1)));
    EXPECT_EQ((std::vector<std::wstring>{L"取消快捷键", L"-", L"设置自启动", L"撤消自启动", L"-", L"清除设置", L"-",
                                         L"导出设置...", L"导入设置...", L"-", L"快捷键设置", L"-", L"帮助", L"关于...",
                                         L"-", L"退出程序"}),
              MenuTexts(form().trayMenu()));
}

TEST_F(LoadedMainWindow, LoadReportsRegistrationFailuresInOrderAndGoesOn) {
    SlotEnabled[2] = true;
    FixedEnabled[1] = true;
    scratch.store().SaveValue(L"702", L"10");
    scratch.store().SaveValue(L"6001", L"-1");
    LoadForm();
    EXPECT_EQ((std::vector<std::wstring>{L"注册快捷键时快捷键前缀非法", L"无法注册快捷键", L"关机热键注册错误",
                                         L"无法注册开关机与Internet快捷键"}),
              boxes.Texts());
    EXPECT_EQ(L"Tolvenix", boxes.shown[1].title);
    EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.shown[1].style);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(&MainWindowProc, subclassing::PreviousProc(hwnd));
}

TEST_F(LoadedMainWindow, TheCloseBoxAsksNoKeepsItWithAHintYesUnloadsEverything) {
    SlotEnabled[0] = true;
    LoadForm();
    boxes.answers = {IDNO};
    CloseBox();
    ASSERT_TRUE(::IsWindow(hwnd));
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(L"退出后将无法使用快捷键，真的要退出吗？", boxes.shown[0].text);
    EXPECT_EQ(L"退出程序", boxes.shown[0].title);
    EXPECT_EQ(0x24u, boxes.shown[0].style);
    EXPECT_EQ(L"你只要单击窗体的空白处即可隐藏窗体", boxes.shown[1].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.shown[1].style);

    api.calls.clear();
    boxes.shown.clear();
    boxes.answers = {IDYES};
    IconAtUnload icon(hwnd);
    CloseBox();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(23u, api.calls.size());  // every id of both groups unregistered
    for (const auto& call : api.calls) EXPECT_FALSE(call.reg);
    EXPECT_TRUE(icon.Removed());
    EXPECT_FALSE(TrayIconExists(hwnd));
    EXPECT_EQ(nullptr, PreviousWindowProc);
    EXPECT_EQ(nullptr, MainWindowHandle);
    // Everything the window made is given back.
    EXPECT_EQ(gdiBefore, handle_count::Live(HandleKind::GdiObject));
    EXPECT_EQ(iconsBefore, handle_count::Live(HandleKind::Icon));
    EXPECT_EQ(menusBefore, handle_count::Live(HandleKind::Menu));
}

TEST_F(LoadedMainWindow, ExitFromTheTrayMenuAsksOnceAndWindowsEndingAsksNothing) {
    LoadForm();
    boxes.answers = {IDNO};
    form().RunCommand(kCmdTaskExit);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(1u, boxes.shown.size());  // No: nothing else happens
    boxes.answers = {IDYES};
    {
        IconAtUnload icon(hwnd);
        form().RunCommand(kCmdTaskExit);
        EXPECT_TRUE(icon.Removed());
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(2u, boxes.shown.size());

    boxes.shown.clear();
    LoadForm();
    EXPECT_TRUE(::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0));
    {
        IconAtUnload icon(hwnd);
        ::SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
        EXPECT_TRUE(icon.Removed());
    }
    EXPECT_FALSE(::IsWindow(hwnd));

    LoadForm();  // a close from outside (the task manager) does not ask either
    {
        IconAtUnload icon(hwnd);
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(icon.Removed());
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LoadedMainWindow, AClickOnTheEmptyAreaOrOnHideHidesAndTheIconsDoubleClickShows) {
    LoadForm();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 20));
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    ::SendMessageW(control(kCommand2), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    ::SendMessageW(hwnd, kTrayCallbackMessage, 11, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(::IsWindow(hwnd));
}

TEST_F(LoadedMainWindow, ButtonsRunTheirMenuItemsCommands) {
    LoadForm();
    boxes.answers = {IDNO};
    ::SendMessageW(control(kCommand1 + 3), BM_CLICK, 0, 0);  // clear settings, answered No
    EXPECT_EQ((std::vector<std::wstring>{L"这将清除所有设置，要继续吗?"}), boxes.Texts());
    boxes.shown.clear();
    boxes.answers = {IDNO};
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kCmdClearSettings, 0), 0);  // the menu item QS
    EXPECT_EQ((std::vector<std::wstring>{L"这将清除所有设置，要继续吗?"}), boxes.Texts());
}

TEST_F(LoadedMainWindow, HelpAboutAndThePicture) {
    LoadForm();
    std::wstring dir = ProgramDirectory();
    form().RunCommand(kCmdHelp);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(hwnd, actions.shell[0].owner);
    EXPECT_EQ(L"open", actions.shell[0].verb);
    EXPECT_EQ(dir + L"\\ReadMe.txt", actions.shell[0].file);
    EXPECT_EQ(dir, actions.shell[0].directory);
    EXPECT_EQ(SW_SHOWMAXIMIZED, actions.shell[0].showCode);
    EXPECT_TRUE(boxes.shown.empty());  // any result but "file not found" shows nothing

    actions.shellResult = ERROR_FILE_NOT_FOUND;
    form().RunCommand(kCmdTaskHelp);
    EXPECT_EQ((std::vector<std::wstring>{
                  L"找不到帮助文件，请确认ReadMe.txt是否存在或你的系统里是否有程序与文本文件关联。"}),
              boxes.Texts());

    ::ShowWindow(hwnd, SW_SHOW);
    form().RunCommand(kCmdAbout);
    ASSERT_EQ(1u, actions.abouts.size());
    EXPECT_EQ(L"【Solmira－Praxilon】", actions.abouts[0].first);
    EXPECT_EQ(std::wstring(L" \u3000\u3000\u3000【Solmira工作室】\r\n \u3000\u3000") + kPublisherHomeAddress +
                  L"\r\n\r\n【Solmira工作室】",
              actions.abouts[0].second);
    EXPECT_NE(nullptr, actions.aboutIcon);
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    actions.shell.clear();
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kImage2, STN_CLICKED), reinterpret_cast<LPARAM>(control(kImage2)));
    ASSERT_EQ(1u, actions.shell.size());
    EXPECT_EQ(nullptr, actions.shell[0].owner);
    EXPECT_FALSE(actions.shell[0].hasVerb);
    EXPECT_EQ(kPublisherHomeAddress, actions.shell[0].file);
    EXPECT_EQ(SW_SHOWNORMAL, actions.shell[0].showCode);

    HWND tip = nullptr;
    while ((tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) && ::GetWindow(tip, GW_OWNER) != hwnd) {
    }
    ASSERT_NE(nullptr, tip);
    wchar_t text[64] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control(kImage2));
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(L"关于我们......", text);
}

TEST_F(LoadedMainWindow, TheIntroductionNeverKeepsTheFocus) {
    LoadForm();
    ::SetForegroundWindow(hwnd);
    ::SetFocus(control(kText1));
    EXPECT_EQ(control(kText2), ::GetFocus());
}

// The introduction is taller than its box: it has a scroll bar, and the wheel over it scrolls it
// down to its last line while the focus stays in Text2; the wheel anywhere else leaves it.
TEST_F(LoadedMainWindow, TheWheelOverTheIntroductionScrollsItToItsEnd) {
    LoadForm();
    HWND text1 = control(kText1);
    ASSERT_NE(0, ::GetWindowLongPtrW(text1, GWL_STYLE) & WS_VSCROLL) << "the text does not fit the box";
    ::SetForegroundWindow(hwnd);
    ::SetFocus(control(kText2));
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
    auto firstLine = [&] { return ::SendMessageW(text1, EM_GETFIRSTVISIBLELINE, 0, 0); };

    wheelDown(control(kImage2), 3);
    EXPECT_EQ(0, firstLine()) << "the wheel over the picture";
    wheelDown(text1, 20);
    EXPECT_GT(firstLine(), 0);
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(text1, SB_VERT, &bar));
    EXPECT_EQ(bar.nMax + 1, bar.nPos + static_cast<int>(bar.nPage)) << "scrolled to the last line";
    EXPECT_EQ(control(kText2), ::GetFocus());
}

TEST_F(LoadedMainWindow, PaintingPutsTheFormsBackgroundBack) {
    LoadForm();
    form().SetBackColor(RGB(207, 203, 207));  // what the skin leaves
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(0xFFC0C0u, form().backColor());

    RECT client;
    ::GetClientRect(hwnd, &client);
    UniqueMemoryDC dc;
    UniqueBitmap bitmap;
    {
        WindowDC screen(nullptr, WindowDC::Area::Client);
        dc.reset(::CreateCompatibleDC(screen.get()));
        bitmap.reset(::CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    }
    {
        SelectGuard select(dc.get(), bitmap.get());
        form().PaintClient(dc.get(), client);
        EXPECT_EQ(0xFFC0C0u, ::GetPixel(dc.get(), 200, 20));
        EXPECT_EQ(0xFFC0C0u, ::GetPixel(dc.get(), client.right - 2, client.bottom - 2));
    }
}

TEST_F(LoadedMainWindow, TheToggleChangesTheTrayCaptionAndTheIconReturnsAfterAShellRestart) {
    SlotEnabled[0] = true;
    LoadForm();
    form().RunCommand(kCmdTaskToggle);
    EXPECT_TRUE(HotkeysSuspended);
    EXPECT_EQ(L"恢复快捷键", MenuText(form().trayMenu(), 0));
    EXPECT_FALSE(form().trayIconActive());

    // The shell forgets the icon and announces a new taskbar.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd;
    data.uID = 11;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(TrayIconExists(hwnd));
    ::SendMessageW(hwnd, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(TrayIconExists(hwnd));

    form().RunCommand(kCmdTaskToggle);
    EXPECT_FALSE(HotkeysSuspended);
    EXPECT_EQ(L"取消快捷键", MenuText(form().trayMenu(), 0));
    EXPECT_TRUE(form().trayIconActive());
}

// "导入设置...": the settings file taken at once, with its outcome told; the imported hotkeys are
// registered unless the hotkeys are suspended, when resuming registers them.
TEST_F(LoadedMainWindow, AnImportTakesTheNewHotkeysUnlessSuspendedAndTellsTheOutcome) {
    test::ScratchFolder folder;
    test::WriteFileBytes(folder / L"in.ini", "[Tolvenix]\r\n2=1\r\n702=1\r\n1002=87\r\n");  // slot 2 on Ctrl+W
    test::WriteFileBytes(folder / L"bad.ini", "[Tolvenix]\r\n2=1\r\nX=1\r\n");
    const test::HotkeyCall ctrlW{true, SlotHotkeyId(2), MOD_CONTROL, 'W'};
    struct Case {
        const wchar_t* file;
        bool suspended;
        bool taken;        // the file's settings are in force afterwards
        bool registered;   // and Ctrl+W was registered
        const wchar_t* told;
        UINT icon;
    } cases[] = {
        {L"in.ini", false, true, true, L"已从", MB_ICONINFORMATION},
        {L"in.ini", true, true, false, L"已从", MB_ICONINFORMATION},
        {L"bad.ini", false, false, false, L"第 3 行", MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.file) + (c.suspended ? L" suspended" : L""));
        scratch.store().DeleteAll();
        scratch.store().SaveValue(L"0", L"1");
        SlotEnabled.fill(false);
        SlotEnabled[0] = true;
        LoadForm();
        HotkeysSuspended = c.suspended;
        api.calls.clear();
        boxes.shown.clear();

        form().ImportSettingsFrom(folder / c.file);
        EXPECT_EQ(c.taken, SlotEnabled[2]);
        EXPECT_EQ(!c.taken, SlotEnabled[0]);
        EXPECT_EQ(c.registered, std::find(api.calls.begin(), api.calls.end(), ctrlW) != api.calls.end());
        if (!c.taken || c.suspended) {
            EXPECT_TRUE(api.calls.empty());
        }
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(L"导入设置", boxes.shown[0].title);
        EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(c.told)) << boxes.shown[0].text;
        EXPECT_EQ(MB_OK | c.icon, boxes.shown[0].style);

        const std::wstring text = boxes.shown[0].text, mark = L"备份在 ";
        if (size_t at = text.find(mark); at != std::wstring::npos) ::DeleteFileW(text.substr(at + mark.size()).c_str());
        ::DestroyWindow(hwnd);
        test::PumpFor(20);
    }
}

}  // namespace
}  // namespace tvx
