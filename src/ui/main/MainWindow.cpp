#include "ui/main/MainWindow.h"

#include "app/ResourceIds.h"
#include "app/SettingsTransfer.h"
#include "app/SingleInstance.h"
#include "hotkeys/HotkeyPress.h"
#include "hotkeys/LaunchThread.h"
#include "hotkeys/Registration.h"
#include "runtime/Boundary.h"
#include "runtime/Dialogs.h"
#include "runtime/Dpi.h"
#include "runtime/Environment.h"
#include "runtime/MessageLoop.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "ui/main/LowerLevelMessages.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/main/TrayIcon.h"
#include "ui/settings/OpenSettings.h"

#include <windowsx.h>

namespace tvx {

namespace {

constexpr wchar_t kCaption[] = L"     Solmira－Praxilon";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr wchar_t kExitQuestion[] = L"退出后将无法使用快捷键，真的要退出吗？";
// Posted by the window to itself when it is first shown: see ShowLoaded.
constexpr UINT kReportRefusedMessage = WM_APP + 1;

bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    if (::GetClassInfoExW(instance, kMainWindowClass, &wc)) return true;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TVX_MAIN));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kMainWindowClass;
    return ::RegisterClassExW(&wc) != 0;
}

}  // namespace

// A message as the window procedure received it; Default() gives it to the system's procedure.
struct MainWindow::Message {
    HWND hwnd;
    UINT id;
    WPARAM wParam;
    LPARAM lParam;

    LRESULT Default() const { return ::DefWindowProcW(hwnd, id, wParam, lParam); }
};

// One row of the message table: the message, or for a message registered by name the function that
// gives its number (0 when the system could not register it, which matches no message); and the
// handler, which unpacks the parameters and calls the member that does the work.
struct MainWindow::MessageRow {
    UINT message;
    UINT (*registered)();
    LRESULT (*handler)(MainWindow& window, const Message& m);

    bool Matches(UINT id) const {
        if (!registered) return id == message;
        const UINT number = registered();
        return number != 0 && id == number;
    }
};

const MainWindow::MessageRow* MainWindow::FindRow(UINT message) {
    using W = MainWindow;
    using M = const Message&;
    static const MessageRow rows[] = {
        {WM_HOTKEY, nullptr,
         [](W& w, M m) {
             w.OnHotkey(m.wParam, m.lParam);
             return LRESULT{0};
         }},
        {kTrayCallbackMessage, nullptr,
         [](W& w, M m) {
             w.OnTrayIcon(m.lParam);
             return LRESULT{0};
         }},
        {WM_COMMAND, nullptr,
         [](W& w, M m) {
             w.OnCommand(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<HWND>(m.lParam));
             return LRESULT{0};
         }},
        {WM_ACTIVATE, nullptr, [](W& w, M m) { return w.OnActivate(m, LOWORD(m.wParam) != WA_INACTIVE); }},
        {WM_DRAWITEM, nullptr,
         [](W& w, M m) -> LRESULT {
             return w.layout_.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)) ? TRUE : FALSE;
         }},
        {WM_CTLCOLOREDIT, nullptr,
         [](W& w, M m) { return w.OnControlColor(m, reinterpret_cast<HDC>(m.wParam), reinterpret_cast<HWND>(m.lParam)); }},
        {WM_CTLCOLORSTATIC, nullptr,
         [](W& w, M m) { return w.OnControlColor(m, reinterpret_cast<HDC>(m.wParam), reinterpret_cast<HWND>(m.lParam)); }},
        {WM_MOUSEWHEEL, nullptr,
         [](W& w, M m) { return w.OnMouseWheel(m, POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)}); }},
        {WM_SETCURSOR, nullptr, [](W& w, M m) { return w.OnSetCursor(m, reinterpret_cast<HWND>(m.wParam)); }},
        // The paint fills the whole client area.
        {WM_ERASEBKGND, nullptr, [](W&, M) { return LRESULT{1}; }},
        {WM_PAINT, nullptr,
         [](W& w, M) {
             w.OnPaint();
             return LRESULT{0};
         }},
        {WM_LBUTTONDOWN, nullptr,
         [](W& w, M) {
             w.clickStarted_ = true;
             return LRESULT{0};
         }},
        {WM_LBUTTONUP, nullptr,
         [](W& w, M) {
             w.OnLButtonUp();
             return LRESULT{0};
         }},
        {WM_SYSCOMMAND, nullptr, [](W& w, M m) { return w.OnSysCommand(m, static_cast<UINT>(m.wParam & 0xFFF0)); }},
        {WM_CLOSE, nullptr,
         [](W& w, M) {
             w.OnClose();
             return LRESULT{0};
         }},
        // Windows ending: the program unloads without asking.
        {WM_QUERYENDSESSION, nullptr, [](W&, M) { return LRESULT{TRUE}; }},
        {WM_ENDSESSION, nullptr,
         [](W& w, M m) {
             w.OnEndSession(m.wParam != 0);
             return LRESULT{0};
         }},
        {kBulletinFetchedMessage, nullptr,
         [](W& w, M m) {
             w.delegate_.OnBulletinFetched(m.wParam != 0);
             return LRESULT{0};
         }},
        {kReportRefusedMessage, nullptr,
         [](W&, M) {
             ReportRefusedHotkeys();
             return LRESULT{0};
         }},
        {kLaunchRefusedMessage, nullptr,
         [](W&, M) {
             ShowLaunchRefusals();
             return LRESULT{0};
         }},
        // Windows announces a change of the user's or the system's variables: later launches get them.
        {WM_SETTINGCHANGE, nullptr,
         [](W&, M m) {
             if (AnnouncesEnvironmentChange(reinterpret_cast<const wchar_t*>(m.lParam))) RefreshEnvironmentFromUser();
             return m.Default();
         }},
        {WM_DESTROY, nullptr,
         [](W& w, M) {
             w.OnDestroy();
             return LRESULT{0};
         }},
        {WM_NCDESTROY, nullptr, [](W& w, M m) { return w.OnNcDestroy(m); }},
        {WM_DPICHANGED, nullptr,
         [](W& w, M m) {
             w.OnDpiChanged(DpiOfDpiChanged(m.wParam), *reinterpret_cast<const RECT*>(m.lParam));
             return LRESULT{0};
         }},
        {0, &ShowRunningCopyMessage,
         [](W& w, M) {
             w.OnShowRunningCopy();
             return LRESULT{0};
         }},
        {0, &SettingsReplacedMessage,
         [](W& w, M) {
             w.delegate_.OnSettingsReplaced();
             return LRESULT{0};
         }},
        {0, &TaskbarCreatedMessage,
         [](W& w, M) {
             w.delegate_.OnTaskbarCreated();
             return LRESULT{0};
         }},
    };
    for (const MessageRow& row : rows)
        if (row.Matches(message)) return &row;
    return nullptr;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Message m{hwnd, msg, wParam, lParam};
    return Guarded(
        L"MainWindow::WindowProc",
        [&] {
            if (msg == WM_NCCREATE) {
                auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
                self->hwnd_ = hwnd;
                ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            }
            auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            const MessageRow* row = self && self->hwnd_ == hwnd ? FindRow(msg) : nullptr;
            return row ? row->handler(*self, m) : m.Default();
        },
        [&] { return m.Default(); });
}

MainWindow::MainWindow(MainWindowDelegate& delegate) : delegate_(delegate) {}
MainWindow::~MainWindow() = default;

bool MainWindow::Create() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(instance, &MainWindow::WindowProc)) return false;
    stage_ = Stage::Loading;
    backColor_ = kMainWindowBackColor;
    closeFromControlMenu_ = clickStarted_ = false;
    lastFocus_ = nullptr;
    mainMenu_ = CreateMainMenu();
    trayMenu_ = CreateTrayMenu();
    const RECT bounds = InitialMainWindowBounds(kStyle, DpiForNewWindow());
    if (!::CreateWindowExW(0, kMainWindowClass, kCaption, kStyle, bounds.left, bounds.top, bounds.right - bounds.left,
                           bounds.bottom - bounds.top, nullptr, mainMenu_.get(), instance, this))
        return false;
    // Run elevated, the window still hears the shell's restart, a second start and an import.
    AllowMessagesFromLowerLevels(hwnd_);
    // The icons at the sizes the window's DPI asks for. The tray icons keep the size of the start:
    // the taskbar does not move with the window.
    const int dpi = DpiForWindow(hwnd_);
    trayIcon_ = LoadSmallIconForDpi(IDI_TVX_MAIN, dpi);
    suspendedIcon_ = LoadSmallIconForDpi(IDI_TVX_SUSPENDED, dpi);
    SetWindowIcons(dpi);
    return true;
}

// The window's own icons (caption, Alt+Tab, the about box) at dpi; the ones they replace go once the
// window has the new ones.
void MainWindow::SetWindowIcons(int dpi) {
    WindowIcons icons = SetWindowIconsForDpi(hwnd_, IDI_TVX_MAIN, dpi);
    largeIcon_ = std::move(icons.large);
    smallIcon_ = std::move(icons.small);
}

// Moved to a monitor of another scale, or the scale changed: everything the window draws is made
// again for the new DPI (fonts, pictures, the skin, the icons) and laid out in the rectangle the
// system suggests. The controls keep their state; only their places and fonts change.
void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    layout_.ChangeDpi(hwnd_, dpi);
    MoveSkinnedFormToDpi(hwnd_, skin_.get(), dpi, suggested);
    layout_.PlaceControls(hwnd_);
    SetWindowIcons(dpi);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The message loop treats the window as a dialog: Tab and Shift+Tab move between its buttons, Enter
// and Space press the focused one, Enter elsewhere comes as IDOK and Esc as IDCANCEL (OnCommand).
void MainWindow::CreateContent() {
    layout_.CreateContent(hwnd_);
    AddModelessDialog(hwnd_);
}

void MainWindow::BeginRunning() {
    if (!Ending()) stage_ = Stage::Running;
}

// The skin owns the window's frame and menu bar from now on and leaves its own background colour,
// which the next paint replaces. Its frame is taller than the system's, so the window is sized
// again for the client height it was laid out for.
void MainWindow::AttachSkin() {
    skin_ = std::make_unique<CaptionPainter>();
    tvx::AttachSkin(hwnd_, *skin_, [this](COLORREF c) { SetBackColor(c); });
    layout_.FitToFrame(hwnd_);
}

void MainWindow::ShowLoaded() {
    lastFocus_ = nullptr;
    ::ShowWindow(hwnd_, SW_SHOW);
    ::UpdateWindow(hwnd_);
    ::PostMessageW(hwnd_, kReportRefusedMessage, 0, 0);
}

// A window that comes into view has the focus on its first button (OnActivate).
void MainWindow::Show() {
    if (!hwnd_) return;
    if (!::IsWindowVisible(hwnd_)) lastFocus_ = nullptr;
    ::ShowWindow(hwnd_, SW_SHOW);
}

void MainWindow::Hide() { ::ShowWindow(hwnd_, SW_HIDE); }

int MainWindow::AskExit() const { return ShowMessage(kExitQuestion, MB_YESNO | MB_ICONQUESTION, L"退出程序"); }

void MainWindow::ConfirmExit() {
    if (AskExit() == IDYES && !Ending()) ::DestroyWindow(hwnd_);
}

void MainWindow::OnHotkey(WPARAM wParam, LPARAM lParam) {
    // A combination pressed in a key box of the settings dialog is the user's choice of a key there.
    if (stage_ == Stage::Running) OnHotkeyPressed(wParam, lParam, &OfferCombinationToKeyBox);
}

void MainWindow::OnTrayIcon(LPARAM mouseMessage) {
    if (stage_ != Stage::Running) return;
    if (mouseMessage == WM_RBUTTONDOWN) {
        ShowTrayMenu();
    } else if (mouseMessage == WM_LBUTTONDBLCLK) {
        Show();
        ::SetForegroundWindow(hwnd_);
    }
}

void MainWindow::ShowTrayMenu() {
    if (!trayMenu_) return;
    POINT at{};
    ::GetCursorPos(&at);
    // The window must be in front, or the menu does not close when the user clicks elsewhere.
    ::SetForegroundWindow(hwnd_);
    // Without TPM_NONOTIFY: the menu messages reach the skin, which draws the popup in its colours.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(trayMenu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, 0, hwnd_, nullptr));
    if (Ending()) return;  // the session ended while the menu was open
    ::PostMessageW(hwnd_, WM_NULL, 0, 0);
    if (chosen) delegate_.OnCommand(chosen);
}

void MainWindow::OnCommand(int id, int code, HWND control) {
    if (!control && id == IDCANCEL) {
        Hide();  // Esc, as a click on the empty area
    } else if (!control && id == IDOK) {
        // Enter where no button took it: the focused button, if any, is pressed.
        HWND focus = ::GetFocus();
        if (focus && ::GetParent(focus) == hwnd_ && IsMainWindowButton(::GetDlgCtrlID(focus)))
            delegate_.OnCommand(static_cast<UINT>(::GetDlgCtrlID(focus)));
    } else if (control && id == kIntroductionBox && code == EN_SETFOCUS) {
        ::SetFocus(this->control(kFocusBox));  // the introduction never keeps the focus
    } else if (!control || code == BN_CLICKED) {
        // A menu item, or a button (STN_CLICKED of the picture has the same code).
        delegate_.OnCommand(static_cast<UINT>(id));
    }
}

// As a dialog does: the control that had the focus gets it back when the window is activated again,
// the first button when the window has just come into view.
LRESULT MainWindow::OnActivate(const Message& m, bool active) {
    HWND focus = ::GetFocus();
    if (!active) {
        if (focus && ::IsChild(hwnd_, focus)) lastFocus_ = focus;
        return m.Default();
    }
    const LRESULT result = m.Default();
    if (::IsIconic(hwnd_)) return result;
    ::SetFocus(lastFocus_ && ::IsWindow(lastFocus_) && ::IsChild(hwnd_, lastFocus_) ? lastFocus_
                                                                                      : control(kFirstMainWindowButton));
    return result;
}

LRESULT MainWindow::OnControlColor(const Message& m, HDC dc, HWND control) {
    if (control != this->control(kIntroductionBox)) return m.Default();
    ::SetBkColor(dc, kIntroductionBackColor);
    ::SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(layout_.introductionBrush());
}

// Whatever has the focus, the wheel over the introduction scrolls it.
LRESULT MainWindow::OnMouseWheel(const Message& m, POINT at) {
    HWND introduction = control(kIntroductionBox);
    RECT box{};
    if (::GetWindowRect(introduction, &box) && ::PtInRect(&box, at))
        return ::SendMessageW(introduction, m.id, m.wParam, m.lParam);
    return m.Default();
}

LRESULT MainWindow::OnSetCursor(const Message& m, HWND over) {
    if (over != control(kPublisherPicture)) return m.Default();
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

void MainWindow::OnPaint() {
    // The window's own colour wins over whatever the skin left.
    backColor_ = kMainWindowBackColor;
    PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    PaintMainWindowClient(dc.get(), client, backColor_, layout_.dpi());
}

// A click on the empty client area hides the window.
void MainWindow::OnLButtonUp() {
    if (clickStarted_) Hide();
    clickStarted_ = false;
}

// The close box, the system menu and Alt+F4 all close through here; only they ask (OnClose).
LRESULT MainWindow::OnSysCommand(const Message& m, UINT command) {
    if (command != SC_CLOSE) return m.Default();
    closeFromControlMenu_ = true;
    const LRESULT result = m.Default();
    closeFromControlMenu_ = false;
    return result;
}

void MainWindow::OnClose() {
    const bool ask = closeFromControlMenu_;
    closeFromControlMenu_ = false;
    if (ask) {
        const int answer = AskExit();
        if (Ending()) return;  // ended meanwhile (the tray menu, the session)
        if (answer != IDYES) {
            ShowMessage(L"你只要单击窗体的空白处即可隐藏窗体", MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    ::DestroyWindow(hwnd_);
}

void MainWindow::OnEndSession(bool ending) {
    if (ending && !Ending()) ::DestroyWindow(hwnd_);
}

// Another start of the program: this copy's window comes into view, in front.
void MainWindow::OnShowRunningCopy() {
    if (::IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
    Show();
    ::SetForegroundWindow(hwnd_);
}

void MainWindow::OnDestroy() {
    stage_ = Stage::Unloading;
    RemoveModelessDialog(hwnd_);
    // Every step runs whatever the earlier ones did. The skin goes first, while the window still
    // exists: its dispatcher is the procedure in front of this one, and it hands the menu back to
    // the window, which is taken off below.
    if (skin_) skin_->Detach();
    delegate_.OnWindowDestroyed();
    // The menus are ours to destroy, not the window's.
    ::SetMenu(hwnd_, nullptr);
    mainMenu_.reset();
    trayMenu_.reset();
}

LRESULT MainWindow::OnNcDestroy(const Message& m) {
    // The controls are gone now: their fonts, brush and picture can go too, and the icons.
    const LRESULT result = m.Default();
    hwnd_ = nullptr;
    skin_.reset();
    layout_.Release();
    largeIcon_.reset();
    smallIcon_.reset();
    trayIcon_.reset();
    suspendedIcon_.reset();
    return result;
}

}  // namespace tvx
