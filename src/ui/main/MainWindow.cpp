#include "ui/main/MainWindow.h"

#include "app/ResourceIds.h"
#include "app/SettingsTransfer.h"
#include "app/SettingsKeys.h"
#include "app/SingleInstance.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/HotkeyPress.h"
#include "hotkeys/LaunchThread.h"
#include "hotkeys/Registration.h"
#include "runtime/Dialogs.h"
#include "runtime/Dpi.h"
#include "runtime/Environment.h"
#include "runtime/MessageLoop.h"
#include "runtime/ScopeExit.h"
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

}  // namespace

// Every handler answers the message itself, calling the system's procedure where it needs the
// default handling as well.
MessageRows<MainWindow> MainWindow::MessageMap() {
    using W = MainWindow;
    using M = const Message&;
    constexpr OldProc Skip = OldProc::Skip;
    static const MessageRow<W> rows[] = {
        {WM_HOTKEY, Skip,
         [](W& w, M m) {
             w.OnHotkey(m.wParam, m.lParam);
             return LRESULT{0};
         }},
        {kTrayCallbackMessage, Skip,
         [](W& w, M m) {
             w.OnTrayIcon(m.wParam, m.lParam);
             return LRESULT{0};
         }},
        {WM_COMMAND, Skip,
         [](W& w, M m) {
             w.OnCommand(LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<HWND>(m.lParam));
             return LRESULT{0};
         }},
        {WM_ACTIVATE, Skip, [](W& w, M m) { return w.OnActivate(m, LOWORD(m.wParam) != WA_INACTIVE); }},
        {WM_DRAWITEM, Skip,
         [](W& w, M m) -> LRESULT {
             return w.layout_.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)) ? TRUE : FALSE;
         }},
        {WM_CTLCOLOREDIT, Skip,
         [](W& w, M m) { return w.OnControlColor(m, reinterpret_cast<HDC>(m.wParam), reinterpret_cast<HWND>(m.lParam)); }},
        {WM_CTLCOLORSTATIC, Skip,
         [](W& w, M m) { return w.OnControlColor(m, reinterpret_cast<HDC>(m.wParam), reinterpret_cast<HWND>(m.lParam)); }},
        {WM_MOUSEWHEEL, Skip,
         [](W& w, M m) { return w.OnMouseWheel(m, POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)}); }},
        {WM_SETCURSOR, Skip, [](W& w, M m) { return w.OnSetCursor(m, reinterpret_cast<HWND>(m.wParam)); }},
        // The paint fills the whole client area.
        {WM_ERASEBKGND, Skip, [](W&, M) { return LRESULT{1}; }},
        {WM_PAINT, Skip,
         [](W& w, M) {
             w.OnPaint();
             return LRESULT{0};
         }},
        {WM_LBUTTONDOWN, Skip,
         [](W& w, M) {
             w.clickStarted_ = true;
             return LRESULT{0};
         }},
        {WM_LBUTTONUP, Skip,
         [](W& w, M) {
             w.OnLButtonUp();
             return LRESULT{0};
         }},
        {WM_SYSCOMMAND, Skip, [](W& w, M m) { return w.OnSysCommand(m, static_cast<UINT>(m.wParam & 0xFFF0)); }},
        {WM_CLOSE, Skip,
         [](W& w, M) {
             w.OnClose();
             return LRESULT{0};
         }},
        // Windows ending: the program unloads without asking.
        {WM_QUERYENDSESSION, Skip, [](W&, M) { return LRESULT{TRUE}; }},
        {WM_ENDSESSION, Skip,
         [](W& w, M m) {
             w.OnEndSession(m.wParam != 0);
             return LRESULT{0};
         }},
        {kBulletinFetchedMessage, Skip,
         [](W& w, M m) {
             w.delegate_.OnBulletinFetched(m.wParam != 0);
             return LRESULT{0};
         }},
        {kForegroundChangedMessage, Skip,
         [](W& w, M) {
             w.delegate_.OnForegroundChanged();
             return LRESULT{0};
         }},
        {kReportRefusedMessage, Skip,
         [](W&, M) {
             ReportRefusedHotkeys();
             return LRESULT{0};
         }},
        {kLaunchRefusedMessage, Skip,
         [](W&, M) {
             ShowLaunchRefusals();
             return LRESULT{0};
         }},
        // Windows announces a change of the user's or the system's variables: later launches get them.
        {WM_SETTINGCHANGE, Skip,
         [](W&, M m) {
             if (AnnouncesEnvironmentChange(reinterpret_cast<const wchar_t*>(m.lParam))) RefreshEnvironmentFromUser();
             return m.CallPrevious();
         }},
        {WM_DESTROY, Skip,
         [](W& w, M) {
             w.OnDestroy();
             return LRESULT{0};
         }},
        {WM_NCDESTROY, Skip, [](W& w, M m) { return w.OnNcDestroy(m); }},
        {WM_DPICHANGED, Skip,
         [](W& w, M m) {
             w.OnDpiChanged(DpiOfDpiChanged(m.wParam), *reinterpret_cast<const RECT*>(m.lParam));
             return LRESULT{0};
         }},
        {&ShowRunningCopyMessage, Skip,
         [](W& w, M) {
             w.OnShowRunningCopy();
             return LRESULT{0};
         }},
        {&SettingsReplacedMessage, Skip,
         [](W& w, M) {
             w.delegate_.OnSettingsReplaced();
             return LRESULT{0};
         }},
        {&TaskbarCreatedMessage, Skip,
         [](W& w, M) {
             w.delegate_.OnTaskbarCreated();
             return LRESULT{0};
         }},
    };
    return rows;
}

MainWindow::MainWindow(MainWindowDelegate& delegate) : delegate_(delegate) {}
MainWindow::~MainWindow() = default;

bool MainWindow::Create() {
    stage_ = Stage::Loading;
    backColor_ = kMainWindowBackColor;
    closeFromControlMenu_ = clickStarted_ = false;
    trayClicks_ = TrayClicks{};
    lastFocus_ = nullptr;
    mainMenu_ = CreateMainMenu();
    trayMenu_ = CreateTrayMenu();
    const RECT bounds = InitialMainWindowBounds(kStyle, DpiForNewWindow());
    if (!CreateBoundWindow({kMainWindowClass, IDI_TVX_MAIN}, 0, kCaption, kStyle, bounds, nullptr, mainMenu_.get()))
        return false;
    // Run elevated, the window still hears the shell's restart, a second start and an import.
    AllowMessagesFromLowerLevels(hwnd_);
    // The window's icons at the sizes its DPI asks for; the tray's at the notification area's size,
    // which does not follow the window.
    LoadTrayIcons();
    SetWindowIcons(DpiForWindow(hwnd_));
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
    // A combination pressed in a key box of the settings dialog is the user's choice of a key there;
    // one pressed in a full-screen program in front may be that program's, but never the suspend
    // hotkey's, which stays the user's way back while the others step aside.
    if (stage_ != Stage::Running) return;
    const HotkeyTarget target = ClassifyHotkeyId(static_cast<int32_t>(static_cast<uint32_t>(wParam)));
    const bool suspendKey = target.kind == HotkeyTarget::Fixed && target.index == kSuspendHotkey;
    const PressFollowUp followUp = OnHotkeyPressed(wParam, lParam, [this, suspendKey](UINT modifiers, UINT keyCode) {
        return OfferCombinationToKeyBox(modifiers, keyCode) ||
               (!suspendKey && delegate_.PressBelongsToFront(modifiers, keyCode));
    });
    // The suspend hotkey does exactly what the tray menu's toggle does.
    if (followUp == PressFollowUp::ToggleSuspension) delegate_.OnCommand(kToggleHotkeysCommand);
}

void MainWindow::LoadTrayIcons() {
    const int size = TrayIconSize();
    trayIcon_ = LoadIconAtSize(IDI_TVX_MAIN, size);
    suspendedIcon_ = LoadIconAtSize(IDI_TVX_SUSPENDED, size);
}

void MainWindow::OnTrayIcon(WPARAM wParam, LPARAM lParam) {
    if (stage_ != Stage::Running) return;
    switch (trayClicks_.Take(TrayCallbackEvent(wParam, lParam))) {
        case TrayRequest::MenuAtPointer: ShowTrayMenu(false); break;
        case TrayRequest::MenuAtIcon: ShowTrayMenu(true); break;
        case TrayRequest::OpenWindow:
            Show();
            ::SetForegroundWindow(hwnd_);
            break;
        case TrayRequest::None: break;
    }
}

void MainWindow::ShowTrayMenu(bool atIcon) {
    if (!trayMenu_) return;
    // From the keyboard the menu opens at the icon, beside it rather than over it; where the shell
    // cannot tell the icon's place, at the pointer.
    RECT icon{};
    const bool iconKnown = atIcon && NotifyIcons().IconRect(hwnd_, kTrayIconId, icon);
    POINT at{icon.left, icon.top};
    if (!iconKnown) ::GetCursorPos(&at);
    TPMPARAMS beside{};
    beside.cbSize = sizeof(beside);
    beside.rcExclude = icon;
    // The hotkeys as the settings say now, with the programs' icons at the menu's DPI; gone again,
    // with their icons, when the menu closes.
    hotkeyItems_.Insert(trayMenu_.get(), CurrentTrayHotkeyEntries(), DpiForWindow(hwnd_));
    const auto listGone = ScopeExit([this] { hotkeyItems_.Remove(); });
    // The window must be in front, or the menu does not close when the user clicks elsewhere.
    ::SetForegroundWindow(hwnd_);
    // Without TPM_NONOTIFY: the menu messages reach the skin, which draws the popup in its colours.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenuEx(trayMenu_.get(),
                                                             TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y,
                                                             hwnd_, iconKnown ? &beside : nullptr));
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
        return m.CallPrevious();
    }
    const LRESULT result = m.CallPrevious();
    if (::IsIconic(hwnd_)) return result;
    ::SetFocus(lastFocus_ && ::IsWindow(lastFocus_) && ::IsChild(hwnd_, lastFocus_) ? lastFocus_
                                                                                      : control(kFirstMainWindowButton));
    return result;
}

LRESULT MainWindow::OnControlColor(const Message& m, HDC dc, HWND control) {
    if (control != this->control(kIntroductionBox)) return m.CallPrevious();
    ::SetBkColor(dc, kIntroductionBackColor);
    ::SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(layout_.introductionBrush());
}

// Whatever has the focus, the wheel over the introduction scrolls it.
LRESULT MainWindow::OnMouseWheel(const Message& m, POINT at) {
    HWND introduction = control(kIntroductionBox);
    RECT box{};
    if (::GetWindowRect(introduction, &box) && ::PtInRect(&box, at))
        return ::SendMessageW(introduction, m.message, m.wParam, m.lParam);
    return m.CallPrevious();
}

LRESULT MainWindow::OnSetCursor(const Message& m, HWND over) {
    if (over != control(kPublisherPicture)) return m.CallPrevious();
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
    if (command != SC_CLOSE) return m.CallPrevious();
    closeFromControlMenu_ = true;
    const LRESULT result = m.CallPrevious();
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
    const LRESULT result = m.CallPrevious();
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
