#include "ui/main/MainWindow.h"

#include "app/ProgramState.h"
#include "app/ResourceIds.h"
#include "app/SettingsStore.h"
#include "app/SettingsTransfer.h"
#include "app/SingleInstance.h"
#include "hotkeys/MainWindowProc.h"
#include "runtime/FileDialog.h"
#include "runtime/Boundary.h"
#include "runtime/Dialogs.h"
#include "runtime/FontObject.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "ui/main/AutoStart.h"
#include "ui/main/Information.h"
#include "ui/main/NewsBulletin.h"
#include "ui/settings/OpenSettings.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace tvx {

namespace {

constexpr wchar_t kCaption[] = L"     Solmira－Praxilon";
constexpr COLORREF kBackColor = 0xFFC0C0;   // BGR, as the form stores it
constexpr COLORREF kTextBackColor = 0xFF8080;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr wchar_t kExitQuestion[] = L"退出后将无法使用快捷键，真的要退出吗？";
// Posted by the bulletin's fetching thread when it is done; wParam 1 when a download is in place.
constexpr UINT kBulletinFetched = WM_APP + 0x10;
// Posted by the load to itself: the hotkeys that could not be taken are told once the window is
// shown and the message loop runs, so the ones that were taken already work while the box is open.
constexpr UINT kReportRefusedMessage = WM_APP + 1;
constexpr wchar_t kSettingsReplacedReason[] = L"设置已被导入的设置文件替换，对话框中未保存的修改已放弃。";

// Layout in twips, 15 to a pixel at 96 DPI.
int TwipsToPixels(int twips) { return twips / 15; }

struct ButtonLook {
    int id;
    const wchar_t* caption;
    int x, y, w, h;  // twips
    COLORREF face;
};
const ButtonLook kButtons[] = {
    {kCommand1 + 0, L"设置自启动", 4080, 2730, 1125, 405, 0x8080FF},
    {kCommand1 + 1, L"撤消自启动", 4080, 3180, 1125, 405, 0x80FF80},
    {kCommand1 + 2, L"热键设置", 2400, 2730, 1125, 405, 0xFF00FF},
    {kCommand1 + 3, L"清除设置", 2400, 3180, 1125, 405, 0xC0C0},
    {kCommand2, L"隐藏", 3600, 2730, 405, 855, 0xFF},
};
const RECT kImage2Twips = {120, 120, 120 + 1875, 120 + 3615};
const RECT kText1Twips = {2280, 660, 2280 + 2985, 660 + 1635};

struct MenuEntry {
    UINT id;
    const wchar_t* text;  // null: a separator
};

HMENU PopupOf(std::initializer_list<MenuEntry> entries) {
    HMENU menu = ::CreatePopupMenu();
    for (const MenuEntry& e : entries) ::AppendMenuW(menu, e.text ? MF_STRING : MF_SEPARATOR, e.id, e.text);
    return menu;
}

RECT TwipsToPixelRect(const RECT& twips) { return RECT{TwipsToPixels(twips.left), TwipsToPixels(twips.top), TwipsToPixels(twips.right), TwipsToPixels(twips.bottom)}; }

// A font of the form runtime: face, points, bold, GB2312.
UniqueFont MakeFont(int points, bool bold) {
    return CreateFontFrom(LogFontOf(L"宋体", points, 96, bold ? FW_BOLD : FW_NORMAL, GB2312_CHARSET));
}

// Text2 has the focus whenever the introduction would, and a one-line box has no use for the
// wheel: it goes to the form, which scrolls the introduction when the pointer is over it.
LRESULT CALLBACK WheelToParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    auto passOn = [&] { return ::DefSubclassProc(hwnd, msg, wParam, lParam); };
    return Guarded(L"MainWindow WheelToParent", [&] {
        if (msg == WM_MOUSEWHEEL) return ::SendMessageW(::GetParent(hwnd), msg, wParam, lParam);
        return passOn();
    }, passOn);
}

HICON LoadIconSized(int id, int size) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

}  // namespace

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

MainWindow& MainWindow::Instance() {
    static MainWindow form;
    return form;
}

// Nothing is registered once the window is going: a box of the settings dialog may return after it.
bool MainWindow::RegisterSlotHotkeys() { return hwnd_ && !exiting_ && tvx::RegisterSlotHotkeys(); }
bool MainWindow::UnregisterSlotHotkeys() { return tvx::UnregisterSlotHotkeys(); }
bool MainWindow::RegisterFixedHotkeys() { return hwnd_ && !exiting_ && tvx::RegisterFixedHotkeys(); }
bool MainWindow::UnregisterFixedHotkeys() { return tvx::UnregisterFixedHotkeys(); }

bool MainWindow::Load() {
    if (hwnd_) return true;
    backColor_ = kBackColor;
    trayAdded_ = false;
    trayActive_ = true;
    closeFromControlMenu_ = clickStarted_ = exiting_ = bulletinPending_ = false;
    if (!CreateFormWindow()) return false;

    // A box of the load runs a message loop in which the session may end and the window go: then
    // the load stops, and the program's loop ends at once on the quit message left for it.
    trayAdded_ = AddTrayIcon(hwnd_, iconSmall_.get());
    if (!trayAdded_) {
        ShowMessage(L"无法向任务栏加入图标", MB_OK, L"Tolvenix");
        if (!hwnd_) return true;
        CreateContent();
        ::ShowWindow(hwnd_, SW_SHOW);
    }
    MainWindowHandle = hwnd_;  // registration and dispatch find the window here
    RegisterGroups();
    if (!hwnd_) return true;
    // The hidden window's content comes after the hotkeys, which then work sooner.
    if (!control(kImage2)) CreateContent();
    // Hotkeys and tray events go through MainWindowProc, in front of the form's own procedure.
    PreviousWindowProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindowProc)));
    HotkeysSuspended = false;
    AttachSkin();
    ::ShowWindow(hwnd_, SW_SHOW);
    ::UpdateWindow(hwnd_);
    ::PostMessageW(hwnd_, kReportRefusedMessage, 0, 0);
    // The news check comes last: the bulletin is fetched off this thread once everything else
    // works, and shown from the message loop when it has come.
    StartBulletinCheck();
    return true;
}

// Both groups, telling a group that stopped on a stored value that is not a number (as the start does).
void MainWindow::RegisterGroups() {
    if (!RegisterSlotHotkeys()) ShowMessage(L"无法注册快捷键", MB_OK, L"Tolvenix");
    if (hwnd_ && !RegisterFixedHotkeys()) ShowMessage(L"无法注册开关机与Internet快捷键", MB_OK, L"Tolvenix");
}

bool MainWindow::CreateFormWindow() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    if (!::GetClassInfoExW(instance, kMainWindowClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &MainWindow::WindowProc;
        wc.hInstance = instance;
        wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TVX_MAIN));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kMainWindowClass;
        if (!::RegisterClassExW(&wc)) return false;
    }
    CreateResources();
    CreateMenus();

    // Outer size 5550 twips wide. The height is 4095 twips unless this system's caption and menu
    // bar are taller than the form was laid out for; then it grows so the lower buttons and the
    // picture stay whole, while Text2 stays below the visible client area.
    RECT outer = {0, 0, TwipsToPixels(5550) - 2 * ::GetSystemMetrics(SM_CXFIXEDFRAME), TwipsToPixels(3870)};
    ::AdjustWindowRectEx(&outer, kStyle, TRUE, 0);
    int width = TwipsToPixels(5550), height = std::max(TwipsToPixels(4095), static_cast<int>(outer.bottom - outer.top));
    int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    hwnd_ = ::CreateWindowExW(0, kMainWindowClass, kCaption, kStyle, x, y, width, height, nullptr, mainMenu_.get(), instance,
                              this);
    if (!hwnd_) return false;
    taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconLarge_.get()));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_.get()));
    return true;
}

// What the hidden window shows, made once its hotkeys work: the common controls, the fonts, the
// brush and picture, and the controls.
void MainWindow::CreateContent() {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&icc);
    formFont_ = MakeFont(12, false);
    buttonFont_ = MakeFont(9, true);
    hideButtonFont_ = MakeFont(12, true);
    textFont_ = MakeFont(9, false);
    textBrush_.reset(::CreateSolidBrush(kTextBackColor));
    picture_ = Picture::FromResource(IDB_TVX_INFO);
    SetWindowFont(hwnd_, formFont_.get(), FALSE);
    CreateControls();
}

void MainWindow::CreateResources() {
    iconLarge_.reset(LoadIconSized(IDI_TVX_MAIN, ::GetSystemMetrics(SM_CXICON)));
    iconSmall_.reset(LoadIconSized(IDI_TVX_MAIN, ::GetSystemMetrics(SM_CXSMICON)));
    suspendedIcon_.reset(LoadIconSized(IDI_TVX_SUSPENDED, ::GetSystemMetrics(SM_CXSMICON)));
}

void MainWindow::ReleaseResources() {
    iconLarge_.reset();
    iconSmall_.reset();
    suspendedIcon_.reset();
    formFont_.reset();
    buttonFont_.reset();
    hideButtonFont_.reset();
    textFont_.reset();
    textBrush_.reset();
    picture_ = Picture();
}

void MainWindow::CreateMenus() {
    HMENU settings = PopupOf({{kCmdSetAutoStart, L"设置自启动"},
                              {kCmdCancelAutoStart, L"撤消自启动"},
                              {0, nullptr},
                              {kCmdClearSettings, L"清除设置"},
                              {0, nullptr},
                              {kCmdExportSettings, L"导出设置..."},
                              {kCmdImportSettings, L"导入设置..."},
                              {0, nullptr},
                              {kCmdOpenSettings, L"快捷键设置..."}});
    HMENU help = PopupOf({{kCmdHelp, L"帮助"}, {0, nullptr}, {kCmdAbout, L"关于..."}});
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"设置(&S)");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"帮助(&B)");
    mainMenu_.reset(bar);

    // TaskBMn: never in the menu bar, shown as a popup from the tray icon.
    trayMenu_.reset(PopupOf({{kCmdTaskToggle, kSuspendCaption},
                             {0, nullptr},
                             {kCmdTaskSetAutoStart, L"设置自启动"},
                             {kCmdTaskCancelAutoStart, L"撤消自启动"},
                             {0, nullptr},
                             {kCmdTaskClearSettings, L"清除设置"},
                             {0, nullptr},
                             {kCmdTaskExportSettings, L"导出设置..."},
                             {kCmdTaskImportSettings, L"导入设置..."},
                             {0, nullptr},
                             {kCmdTaskSettings, L"快捷键设置"},
                             {0, nullptr},
                             {kCmdTaskHelp, L"帮助"},
                             {kCmdTaskAbout, L"关于..."},
                             {0, nullptr},
                             {kCmdTaskExit, L"退出程序"}}));
}

void MainWindow::CreateControls() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& r, int id, HFONT font) {
        HWND h = ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                   nullptr);
        SetWindowFont(h, font, FALSE);
        return h;
    };
    child(WC_STATICW, L"", SS_OWNERDRAW | SS_NOTIFY, TwipsToPixelRect(kImage2Twips), kImage2, formFont_.get());
    CreateIntroduction(TwipsToPixelRect(kText1Twips), 0);
    for (const ButtonLook& b : kButtons) {
        RECT r = {TwipsToPixels(b.x), TwipsToPixels(b.y), TwipsToPixels(b.x + b.w), TwipsToPixels(b.y + b.h)};
        child(WC_BUTTONW, b.caption, WS_TABSTOP | BS_OWNERDRAW, r, b.id,
              b.id == kCommand2 ? hideButtonFont_.get() : buttonFont_.get());
    }
    HWND text2 = child(WC_EDITW, L"Text2", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                       RECT{TwipsToPixels(1200), TwipsToPixels(4080), TwipsToPixels(1200 + 240), TwipsToPixels(4080 + 360)}, kText2, formFont_.get());
    ::SetWindowSubclass(text2, WheelToParent, 0, 0);

    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control(kImage2));
    tool.lpszText = const_cast<wchar_t*>(L"关于我们......");
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The skin is attached here: it owns the window's frame and menu bar from now on and leaves its
// own background colour, which the next paint replaces. Its frame is taller than the system's, so
// the window is sized again for the client height the form was laid out for.
void MainWindow::AttachSkin() {
    skin_ = std::make_unique<CaptionPainter>();
    tvx::AttachSkin(hwnd_, *skin_, [this](COLORREF c) { SetBackColor(c); });
    FitHeight();
}

// The client area is TwipsToPixels(3870) high whatever the frame: the picture and the lower buttons whole,
// Text2 below the visible part. Never lower than the form's own 4095 twips; the width stays.
void MainWindow::FitHeight() {
    RECT outer{}, client{};
    ::GetWindowRect(hwnd_, &outer);
    ::GetClientRect(hwnd_, &client);
    const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
    const int width = outer.right - outer.left;
    const int height = std::max(TwipsToPixels(4095), TwipsToPixels(3870) + frame);
    ::SetWindowPos(hwnd_, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // The skin's side edges leave a client area 350 pixels wide, one short of the introduction's
    // right edge: the text box ends at the client edge instead of under the frame.
    ::GetClientRect(hwnd_, &client);
    RECT text = TwipsToPixelRect(kText1Twips);
    if (text.right > client.right) {
        ::SetWindowPos(control(kText1), nullptr, 0, 0, client.right - text.left, text.bottom - text.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FitIntroduction();
}

// Text1, the introduction: multi-line, never focused (its focus goes to Text2).
void MainWindow::CreateIntroduction(const RECT& r, DWORD scrollBar) {
    HWND box = ::CreateWindowExW(0, WC_EDITW, IntroductionText().c_str(), WS_CHILD | WS_VISIBLE | ES_MULTILINE | scrollBar,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kText1)), ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowPos(box, control(kImage2), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowFont(box, textFont_.get(), FALSE);
}

// The introduction gets a vertical scroll bar when its text is taller than the box. An edit
// control takes its scroll bar from the style it was made with, so the box is made again.
void MainWindow::FitIntroduction() {
    HWND box = control(kText1);
    if (!box || (::GetWindowLongPtrW(box, GWL_STYLE) & WS_VSCROLL) != 0) return;
    const int lines = Edit_GetLineCount(box);
    RECT format{};
    Edit_GetRect(box, &format);
    TEXTMETRICW metrics{};
    {
        WindowDC dc(box, WindowDC::Area::Client);
        SelectGuard font(dc.get(), textFont_.get());
        ::GetTextMetricsW(dc.get(), &metrics);
    }
    if (lines * metrics.tmHeight <= format.bottom - format.top) return;
    RECT r{};
    ::GetWindowRect(box, &r);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    ::DestroyWindow(box);
    CreateIntroduction(r, WS_VSCROLL);
}

void MainWindow::StartBulletinCheck() {
    if (!hwnd_ || bulletinPending_) return;
    news_ = CurrentNewsPlaces();
    bulletinPending_ = true;
    StartBulletinFetch(news_, hwnd_, kBulletinFetched);
}

// The fetch of this start has ended. One answer per start is taken, and a box is shown only while
// the program runs.
void MainWindow::OnBulletinFetched(bool downloaded) {
    if (!bulletinPending_) return;
    bulletinPending_ = false;
    if (!downloaded || !hwnd_ || exiting_) return;
    if (auto text = BulletinToShow(news_.downloadFile, news_.shownCopy))
        ShowMessage(*text, MB_OK, kBulletinTitle, hwnd_);
}

void MainWindow::Unload() {
    exiting_ = true;
    // Every step runs whatever the earlier ones did.
    // The skin goes first, while the window still exists: its dispatcher is the outermost window
    // procedure and puts MainWindowProc back, which the step below then replaces in turn; it also
    // hands the menu back to the window, which is taken off below.
    if (skin_) skin_->Detach();
    StopBulletinFetch();
    bulletinPending_ = false;
    UnregisterSlotHotkeys();
    UnregisterFixedHotkeys();
    if (PreviousWindowProc) {
        ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousWindowProc));
        PreviousWindowProc = nullptr;
    }
    if (trayAdded_) RemoveTrayIcon(hwnd_);
    trayAdded_ = false;
    CloseSettingsDialog();
    // The menus are ours to destroy, not the window's.
    ::SetMenu(hwnd_, nullptr);
    mainMenu_.reset();
    trayMenu_.reset();
    MainWindowHandle = nullptr;
    ::PostQuitMessage(0);
}

void MainWindow::ShowTrayMenu() {
    if (!hwnd_ || !trayMenu_) return;
    POINT at{};
    ::GetCursorPos(&at);
    // The window must be in front, or the menu does not close when the user clicks elsewhere.
    ::SetForegroundWindow(hwnd_);
    // Without TPM_NONOTIFY: the menu messages reach the skin, which draws the popup in its colours.
    UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(trayMenu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, 0, hwnd_, nullptr));
    if (!hwnd_ || exiting_) return;  // the session ended while the menu was open
    ::PostMessageW(hwnd_, WM_NULL, 0, 0);
    if (chosen) RunCommand(chosen);
}

void MainWindow::ShowFromTray() {
    if (hwnd_) ::ShowWindow(hwnd_, SW_SHOW);
}

void MainWindow::Hide() { ::ShowWindow(hwnd_, SW_HIDE); }

void MainWindow::RunCommand(UINT id) {
    switch (id) {
        case kCmdSetAutoStart:
        case kCmdTaskSetAutoStart:
        case kCommand1 + 0: SetAutoStartCommand(SystemAutoStartPlaces()); break;
        case kCmdCancelAutoStart:
        case kCmdTaskCancelAutoStart:
        case kCommand1 + 1: CancelAutoStartCommand(SystemAutoStartPlaces()); break;
        case kCmdOpenSettings:
        case kCmdTaskSettings:
        case kCommand1 + 2: OpenSettingsDialog(*this); break;
        case kCmdClearSettings:
        case kCmdTaskClearSettings:
        case kCommand1 + 3: ClearSettingsCommand(); break;
        case kCmdExportSettings:
        case kCmdTaskExportSettings:
            if (std::wstring file = AskSettingsFile(true); !file.empty()) ExportSettingsTo(file);
            break;
        case kCmdImportSettings:
        case kCmdTaskImportSettings:
            if (std::wstring file = AskSettingsFile(false); !file.empty()) ImportSettingsFrom(file);
            break;
        case kCommand2: Hide(); break;
        case kCmdHelp:
        case kCmdTaskHelp:
            Hide();
            OpenHelp(hwnd_);
            break;
        case kCmdAbout:
        case kCmdTaskAbout: ShowAbout(hwnd_, iconLarge_.get()); break;
        case kCmdTaskToggle: ToggleHotkeys(*this, *this); break;
        case kCmdTaskExit: ConfirmExit(); break;
        case kImage2: OpenPublisherHome(); break;
        default: break;
    }
}

std::wstring MainWindow::AskSettingsFile(bool forExport) {
    FileDialogRequest request;
    request.owner = hwnd_;
    request.filter = L"设置文件 (*.ini)\0*.ini\0所有文件 (*.*)\0*.*\0";
    request.title = forExport ? L"导出设置" : L"导入设置";
    request.initialName = forExport ? L"Tolvenix.ini" : L"";
    request.defaultExtension = L"ini";
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (forExport ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    request.save = forExport;
    auto file = AskFileName(request);
    if (!file || !hwnd_ || exiting_) return {};  // the program may be ending meanwhile
    return *file;
}

void MainWindow::ExportSettingsTo(const std::wstring& file) {
    TransferResult result = ExportSettings(AppSettings(), file);
    ShowMessage(result.message, MB_OK | (result.code == kTransferDone ? MB_ICONINFORMATION : MB_ICONERROR), L"导出设置",
                hwnd_);
}

void MainWindow::ImportSettingsFrom(const std::wstring& file) {
    SettingsStore& store = AppSettings();
    TransferResult result = ImportSettings(file, store, WriterOf(store), SettingsBackupFolder());
    if (result.code == kTransferDone) TakeReplacedSettings();
    if (!hwnd_ || exiting_) return;
    const UINT icon = result.code == kTransferDone      ? MB_ICONINFORMATION
                      : result.code == kTransferRefused ? MB_ICONWARNING
                                                        : MB_ICONERROR;
    ShowMessage(result.message, MB_OK | icon, L"导入设置", hwnd_);
}

void MainWindow::TakeReplacedSettings() {
    // The boxes below let messages in: settings replaced again meanwhile are taken once these are.
    if (takingSettings_) {
        takeAgain_ = true;
        return;
    }
    takingSettings_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{takingSettings_};
    do {
        takeAgain_ = false;
        if (!hwnd_ || exiting_) break;
        // The open dialog's edits belong to the settings that are gone.
        CloseSettingsWithoutSaving(kSettingsReplacedReason);
        if (!hwnd_ || exiting_) break;
        LoadEnableFlags();
        if (HotkeysSuspended) continue;  // resuming registers what the settings say then
        UnregisterSlotHotkeys();
        UnregisterFixedHotkeys();
        RegisterGroups();
        if (hwnd_ && !exiting_) ReportRefusedHotkeys();
    } while (takeAgain_);
}

void MainWindow::SetToggleCaption(const wchar_t* caption) {
    ::ModifyMenuW(trayMenu_.get(), kCmdTaskToggle, MF_BYCOMMAND | MF_STRING, kCmdTaskToggle, caption);
}

void MainWindow::UpdateTrayIcon(bool active) {
    trayActive_ = active;
    tvx::UpdateTrayIcon(hwnd_, active ? iconSmall_.get() : suspendedIcon_.get());
}

void MainWindow::ConfirmExit() {
    int answer = ShowMessage(kExitQuestion, MB_YESNO | MB_ICONQUESTION, L"退出程序");
    if (answer == IDYES && hwnd_ && !exiting_) ::DestroyWindow(hwnd_);
}

void MainWindow::OnClose() {
    bool ask = closeFromControlMenu_;
    closeFromControlMenu_ = false;
    if (ask) {
        int answer = ShowMessage(kExitQuestion, MB_YESNO | MB_ICONQUESTION, L"退出程序");
        if (!hwnd_ || exiting_) return;  // ended meanwhile (the tray menu, the session)
        if (answer != IDYES) {
            ShowMessage(L"你只要单击窗体的空白处即可隐藏窗体", MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    ::DestroyWindow(hwnd_);
}

void MainWindow::PaintClient(HDC dc, const RECT& area) const {
    UniqueBrush back(::CreateSolidBrush(backColor_));
    ::FillRect(dc, &area, back.get());
    // A double frame around the picture, and rules above and below the introduction text.
    UniquePen dark(::CreatePen(PS_SOLID, 1, 0x800000));
    UniquePen light(::CreatePen(PS_SOLID, 1, 0xFFFFFF));
    SelectGuard noFill(dc, ::GetStockObject(NULL_BRUSH));
    RECT image = TwipsToPixelRect(kImage2Twips), text = TwipsToPixelRect(kText1Twips);
    {
        SelectGuard pen(dc, dark.get());
        ::Rectangle(dc, image.left - 3, image.top - 3, image.right + 3, image.bottom + 3);
        ::MoveToEx(dc, text.left, text.top - 6, nullptr);
        ::LineTo(dc, text.right, text.top - 6);
        ::MoveToEx(dc, text.left, text.bottom + 6, nullptr);
        ::LineTo(dc, text.right, text.bottom + 6);
    }
    SelectGuard pen(dc, light.get());
    ::Rectangle(dc, image.left - 2, image.top - 2, image.right + 2, image.bottom + 2);
    ::MoveToEx(dc, text.left, text.top - 5, nullptr);
    ::LineTo(dc, text.right, text.top - 5);
    ::MoveToEx(dc, text.left, text.bottom + 7, nullptr);
    ::LineTo(dc, text.right, text.bottom + 7);
}

void MainWindow::OnPaint() {
    // The form's own colour wins over whatever the skin left.
    backColor_ = kBackColor;
    PaintDC dc(hwnd_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    PaintClient(dc.get(), client);
}

bool MainWindow::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    if (item.CtlType == ODT_STATIC && item.CtlID == kImage2) {
        SIZE size = picture_.Size();
        UniqueMemoryDC source(::CreateCompatibleDC(dc));
        if (source && picture_) {
            SelectGuard bitmap(source.get(), picture_.Handle());
            ::SetStretchBltMode(dc, HALFTONE);
            ::StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source.get(), 0, 0, size.cx, size.cy,
                         SRCCOPY);
        }
        return true;
    }
    if (item.CtlType != ODT_BUTTON) return false;
    const ButtonLook* look = nullptr;
    for (const ButtonLook& b : kButtons)
        if (static_cast<UINT>(b.id) == item.CtlID) look = &b;
    if (!look) return false;
    bool pressed = (item.itemState & ODS_SELECTED) != 0;
    UniqueBrush face(::CreateSolidBrush(look->face));
    ::FillRect(dc, &r, face.get());
    ::DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = r;
    ::InflateRect(&text, -3, -3);
    if (pressed) ::OffsetRect(&text, 1, 1);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, (item.itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    std::wstring caption = look->caption;
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    if (extent.cx > text.right - text.left) {
        // Too narrow for one line (the tall "隐藏" button): one character under the other.
        std::wstring stacked;
        for (wchar_t c : caption) {
            if (!stacked.empty()) stacked += L'\n';
            stacked += c;
        }
        RECT measure = text;
        ::DrawTextW(dc, stacked.c_str(), -1, &measure, DT_CENTER | DT_CALCRECT);
        int offset = ((text.bottom - text.top) - (measure.bottom - measure.top)) / 2;
        text.top += offset;
        ::DrawTextW(dc, stacked.c_str(), -1, &text, DT_CENTER);
    } else {
        ::DrawTextW(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (item.itemState & ODS_FOCUS) {
        RECT focus = r;
        ::InflateRect(&focus, -4, -4);
        ::DrawFocusRect(dc, &focus);
    }
    return true;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Guarded(
        L"MainWindow::WindowProc",
        [&] {
            MainWindow& form = Instance();
            if (msg == WM_NCCREATE) form.hwnd_ = hwnd;
            if (hwnd != form.hwnd_) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
            return form.OnMessage(msg, wParam, lParam);
        },
        [&] { return ::DefWindowProcW(hwnd, msg, wParam, lParam); });
}

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            SetTrayIconHandlers({[] { Instance().ShowTrayMenu(); }, [] { Instance().ShowFromTray(); }});
            return 0;
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            if (lParam == 0) {
                RunCommand(static_cast<UINT>(id));  // menu item
            } else if (id == kText1 && code == EN_SETFOCUS) {
                ::SetFocus(control(kText2));  // the introduction never keeps the focus
            } else if (code == BN_CLICKED) {
                RunCommand(static_cast<UINT>(id));  // buttons; STN_CLICKED of Image2 has the same code
            }
            return 0;
        }
        case WM_DRAWITEM:
            return DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == control(kText1)) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetBkColor(dc, kTextBackColor);
                ::SetTextColor(dc, RGB(0, 0, 0));
                return reinterpret_cast<LRESULT>(textBrush_.get());
            }
            break;
        case WM_MOUSEWHEEL: {
            // Whatever has the focus, the wheel over the introduction scrolls it.
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT box{};
            if (::GetWindowRect(control(kText1), &box) && ::PtInRect(&box, at))
                return ::SendMessageW(control(kText1), msg, wParam, lParam);
            break;
        }
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == control(kImage2)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole client area
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_LBUTTONDOWN:
            clickStarted_ = true;
            return 0;
        case WM_LBUTTONUP:
            // A click on the empty client area hides the window.
            if (clickStarted_) Hide();
            clickStarted_ = false;
            return 0;
        case WM_SYSCOMMAND:
            // The close box, the system menu and Alt+F4 all close through here; only they ask.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                closeFromControlMenu_ = true;
                LRESULT result = ::DefWindowProcW(hwnd_, msg, wParam, lParam);
                closeFromControlMenu_ = false;
                return result;
            }
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;  // Windows ending: unload without asking
        case WM_ENDSESSION:
            if (wParam && !exiting_) ::DestroyWindow(hwnd_);
            return 0;
        case kBulletinFetched:
            OnBulletinFetched(wParam != 0);
            return 0;
        case WM_DESTROY:
            Unload();
            return 0;
        case kReportRefusedMessage:
            ReportRefusedHotkeys();
            return 0;
        case WM_NCDESTROY: {
            // The controls are gone now: their fonts, brush and pictures can go too.
            LRESULT result = ::DefWindowProcW(hwnd_, msg, wParam, lParam);
            hwnd_ = nullptr;
            tooltip_ = nullptr;
            skin_.reset();
            ReleaseResources();
            return result;
        }
        default:
            if (msg == ShowRunningCopyMessage()) {
                // Another start of the program: this copy's window comes into view, in front.
                if (::IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
                ShowFromTray();
                ::SetForegroundWindow(hwnd_);
                return 0;
            }
            if (msg == SettingsReplacedMessage()) {
                // Another process imported settings.
                TakeReplacedSettings();
                return 0;
            }
            if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
                // The shell (re)started and has no icon of ours; without it a hidden window is lost.
                trayAdded_ = AddTrayIcon(hwnd_, trayActive_ ? iconSmall_.get() : suspendedIcon_.get());
                return 0;
            }
            break;
    }
    return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace tvx
