#include "ui/settings/LaunchOptionsDialog.h"

#include "runtime/Dpi.h"
#include "runtime/Path.h"
#include "runtime/SystemLibrary.h"
#include "runtime/Text.h"
#include "runtime/Window.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "ui/settings/DialogLook.h"
#include "ui/settings/LaunchOptionsLayout.h"
#include "winmsg/WindowBase.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <windowsx.h>

#include <memory>

namespace tvx {
namespace {

// The dialog: what it edits and what it holds while it is up. It lives on the stack of
// EditSlotOptions, which waits for it.
class OptionsSession : public WindowBase<OptionsSession> {
public:
    static constexpr wchar_t kWindowName[] = L"LaunchOptionsDialog";

    using WindowBase::RunModalDialog;
    static MessageRows<OptionsSession> MessageMap();

    int slot = 0;
    bool shortcut = false;
    SlotOptions* options = nullptr;
    ScaledControls controls;
    UniqueFont font;
    std::unique_ptr<CaptionPainter> skin;
};

HWND Item(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

void CreateControls(OptionsSession& s) {
    const DWORD box = ES_AUTOHSCROLL | WS_TABSTOP, check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
    // In the tab order: arguments, start-in folder, its browser, the three check boxes, 确定, 取消.
    using namespace options_layout;
    const ControlArgs controls[] = {
        {.className = WC_STATICW, .text = L"参数:", .style = SS_LEFT, .bounds = kArgsLabel, .id = options_ids::kArgsLabel},
        {.className = WC_EDITW, .style = box, .exStyle = WS_EX_CLIENTEDGE, .bounds = kArgs, .id = options_ids::kArgs},
        {.className = WC_STATICW, .text = L"起始位置:", .style = SS_LEFT, .bounds = kStartInLabel,
         .id = options_ids::kStartInLabel},
        {.className = WC_EDITW, .style = box, .exStyle = WS_EX_CLIENTEDGE, .bounds = kStartIn, .id = options_ids::kStartIn},
        {.className = WC_BUTTONW, .text = L"浏览...", .style = button, .bounds = kBrowse, .id = options_ids::kBrowse},
        {.className = WC_BUTTONW, .text = kRunAsText, .style = check, .bounds = kRunAs, .id = options_ids::kRunAs},
        {.className = WC_BUTTONW, .text = kActivateText, .style = check, .bounds = kActivate, .id = options_ids::kActivate},
        {.className = WC_BUTTONW, .text = kMinimizeText, .style = check, .bounds = kMinimize, .id = options_ids::kMinimize},
        {.className = WC_BUTTONW, .text = L"确定", .style = BS_DEFPUSHBUTTON | WS_TABSTOP, .bounds = kOk, .id = IDOK},
        {.className = WC_BUTTONW, .text = L"取消", .style = button, .bounds = kCancel, .id = IDCANCEL},
    };
    for (ControlArgs control : controls) {
        control.parent = s.hwnd();
        control.font = s.font.get();
        s.controls.Create(control);
    }
    LimitToLaunch(Item(s.hwnd(), options_ids::kArgs), kArgumentsLimit);
    LimitToLaunch(Item(s.hwnd(), options_ids::kStartIn), kStartInLimit);
}

void Fill(const OptionsSession& s) {
    HWND d = s.hwnd();
    ::SetWindowTextW(Item(d, options_ids::kArgs), s.options->args.c_str());
    ::SetWindowTextW(Item(d, options_ids::kStartIn), s.options->startIn.c_str());
    Button_SetCheck(Item(d, options_ids::kRunAs), s.options->runAs ? BST_CHECKED : BST_UNCHECKED);
    Button_SetCheck(Item(d, options_ids::kActivate), s.options->activate ? BST_CHECKED : BST_UNCHECKED);
    Button_SetCheck(Item(d, options_ids::kMinimize), s.options->minimize ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(Item(d, options_ids::kMinimize), s.options->activate);
    // A shortcut starts in the folder it names itself; what the box holds stays, unused.
    for (int id : {options_ids::kStartInLabel, options_ids::kStartIn, options_ids::kBrowse}) ::EnableWindow(Item(d, id), !s.shortcut);
}

SlotOptions Gather(const OptionsSession& s) {
    HWND d = s.hwnd();
    SlotOptions o;
    // Blanks at either end mean nothing to a command line or a folder; quotes and inner blanks stay.
    o.args = TrimSpaces(TextOf(Item(d, options_ids::kArgs)));
    o.startIn = TrimSpaces(TextOf(Item(d, options_ids::kStartIn)));
    o.runAs = Button_GetCheck(Item(d, options_ids::kRunAs)) == BST_CHECKED;
    o.activate = Button_GetCheck(Item(d, options_ids::kActivate)) == BST_CHECKED;
    // Minimizing is a way of switching: without "switch to it" it is not kept.
    o.minimize = o.activate && Button_GetCheck(Item(d, options_ids::kMinimize)) == BST_CHECKED;
    return o;
}

int CALLBACK BrowseCallback(HWND browser, UINT msg, LPARAM, LPARAM data) {
    // The folder the box names, if any, is where the browser opens.
    if (msg == BFFM_INITIALIZED && data && *reinterpret_cast<const wchar_t*>(data))
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// The system's folder browser, owned by the dialog; the chosen folder goes into the start-in box.
void BrowseFolder(HWND dialog) {
    std::wstring current = TrimSpaces(TextOf(Item(dialog, options_ids::kStartIn)));
    BROWSEINFOW info{};
    info.hwndOwner = dialog;
    info.lpszTitle = L"选择程序的起始位置";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(current.c_str());
    // The browser of this style needs OLE on the thread; ole32 is loaded at the first browse.
    static const auto oleInitialize = SystemFunction<decltype(&::OleInitialize)>(L"ole32.dll", "OleInitialize");
    static const auto oleUninitialize = SystemFunction<decltype(&::OleUninitialize)>(L"ole32.dll", "OleUninitialize");
    const bool ole = oleInitialize && oleUninitialize && SUCCEEDED(oleInitialize(nullptr));
    if (!ole) info.ulFlags &= ~BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    if (chosen) {
        wchar_t path[MAX_PATH] = {};
        // The dialog may have gone meanwhile (its settings dialog closed under the browser).
        if (::SHGetPathFromIDListW(chosen, path) && ::IsWindow(dialog))
            ::SetWindowTextW(Item(dialog, options_ids::kStartIn), path);
        ::ILFree(chosen);
    }
    if (ole) oleUninitialize();
}

// Windows 10 (1703 on) scales a per-monitor dialog's controls and fonts itself when its DPI changes;
// this dialog does that itself, in its own units, so the dialog manager is told to leave it alone.
void KeepDialogManagerFromScaling(HWND dialog) {
    using SetBehaviourFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    if (auto set = LoadedFunction<SetBehaviourFn>(L"user32.dll", "SetDialogDpiChangeBehavior"))
        set(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

// A row's answer is the dialog procedure's: TRUE when it handled the message, FALSE to leave it to
// the dialog manager.
MessageRows<OptionsSession> OptionsSession::MessageMap() {
    using S = OptionsSession;
    using M = const WindowMessage&;
    constexpr OldProc Skip = OldProc::Skip;
    static const MessageRow<S> rows[] = {
        {WM_INITDIALOG, Skip,
         [](S& session, M m) -> LRESULT {
             HWND hwnd = m.hwnd;
             KeepDialogManagerFromScaling(hwnd);
             const int dpi = DpiForWindow(hwnd);
             session.controls = ScaledControls(dpi);
             session.font = MakeControlFont(dpi);
             ::SetWindowTextW(hwnd, SlotOptionsCaption(session.slot).c_str());
             CreateControls(session);
             Fill(session);
             session.skin = std::make_unique<CaptionPainter>();
             SkinFixedSizeForm(hwnd, *session.skin, SIZE{options_layout::kClientWidth, options_layout::kClientHeight},
                               dpi, ::GetWindow(hwnd, GW_OWNER), {});
             ::SetFocus(Item(hwnd, options_ids::kArgs));
             Edit_SetSel(Item(hwnd, options_ids::kArgs), 0, -1);
             return FALSE;  // the focus is set
         }},
        {WM_DPICHANGED, Skip,
         [](S& session, M m) -> LRESULT {
             // As the settings dialog does: fonts and skin for the new DPI, every control in its
             // place there, the window in the suggested rectangle; the controls keep their state.
             HWND hwnd = m.hwnd;
             const int dpi = DpiOfDpiChanged(m.wParam);
             UniqueFont font = MakeControlFont(dpi);
             MoveSkinnedFormToDpi(hwnd, session.skin.get(), dpi, *reinterpret_cast<const RECT*>(m.lParam));
             session.controls.ChangeDpi(dpi, {{session.font.get(), font.get()}});
             session.font = std::move(font);
             ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
             return TRUE;
         }},
        {WM_COMMAND, Skip,
         [](S& session, M m) -> LRESULT {
             HWND hwnd = m.hwnd;
             switch (LOWORD(m.wParam)) {
                 case IDOK:
                     *session.options = Gather(session);
                     ::EndDialog(hwnd, IDOK);
                     return TRUE;
                 case IDCANCEL:
                     ::EndDialog(hwnd, IDCANCEL);
                     return TRUE;
                 case options_ids::kBrowse:
                     if (HIWORD(m.wParam) == BN_CLICKED) BrowseFolder(hwnd);
                     return TRUE;
                 case options_ids::kActivate:
                     // "minimize" is greyed while there is no switching to minimize from.
                     if (HIWORD(m.wParam) == BN_CLICKED)
                         ::EnableWindow(Item(hwnd, options_ids::kMinimize),
                                        Button_GetCheck(Item(hwnd, options_ids::kActivate)) == BST_CHECKED);
                     return TRUE;
                 default:
                     return FALSE;
             }
         }},
        {WM_DESTROY, Skip,
         [](S& session, M) -> LRESULT {
             if (session.skin) session.skin->Detach();
             return FALSE;
         }},
    };
    return rows;
}

}  // namespace

std::wstring SlotOptionsCaption(int n) { return L"快捷键" + std::to_wstring(n + 1) + L"的启动选项"; }

bool TypedPathIsShortcut(const std::wstring& text) {
    std::wstring path = TrimSpaces(text);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
    return IsShortcutPath(path);
}

bool EditSlotOptions(HWND owner, int n, const std::wstring& path, SlotOptions& options) {
    if (SlotOptionsWindow()) return false;  // one at a time
    OptionsSession session;
    session.slot = n;
    session.shortcut = TypedPathIsShortcut(path);
    session.options = &options;  // written only by "确定"

    // An empty template: the controls are made in pixels, as the settings dialog's are.
    struct alignas(4) Template {
        DLGTEMPLATE head;
        WORD menu, windowClass, title;
    } tpl{};
    tpl.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    tpl.head.dwExtendedStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
    tpl.head.cx = 200;
    tpl.head.cy = 100;
    return session.RunModalDialog(tpl.head, owner) == IDOK;
}

void CancelSlotOptions() {
    if (HWND open = SlotOptionsWindow()) ::EndDialog(open, IDCANCEL);
}

// The dialog's object is found through its window: the open dialog of this thread.
HWND SlotOptionsWindow() {
    const OptionsSession* open = OptionsSession::FindOnThisThread();
    return open ? open->hwnd() : nullptr;
}

}  // namespace tvx
