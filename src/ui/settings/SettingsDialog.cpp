#include "ui/settings/SettingsDialog.h"

#include "app/ResourceIds.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/KeyName.h"
#include "runtime/FileDialog.h"
#include "runtime/Boundary.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "runtime/Text.h"
#include "skin/CaptionPainter.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/LaunchOptionsDialog.h"

#include <commctrl.h>
#include <imm.h>
#include <windowsx.h>

#include <vector>

namespace tvx {
namespace {

constexpr wchar_t kPageClass[] = L"TolvenixPeiPage";
constexpr int kClientWidth = 644, kClientHeight = 404;
constexpr int kRowPitch = 33;
// A key-down in a key box, handed to the dialog: wParam the box's id, lParam the key code.
constexpr UINT kCaptureMessage = WM_APP + 1;

// The tabs, their keys and the page each one shows.
struct TabInfo {
    const wchar_t* caption;
    const wchar_t* key;
};
constexpr TabInfo kTabs[3] = {{L"通用设定", L"TYSD"}, {L"快捷键1-10", L"KJJ"}, {L"快捷键11-20", L"KJJ2"}};
constexpr wchar_t kFirstTabTip[] = L"设置一些通用选项";
constexpr UINT_PTR kFirstTabTool = 100;

const wchar_t* const kFixedCaptions[kFixedCount] = {L"(3).关机热键", L"(4).重启热键", L"(5).上网热键"};
// LblPow index of the "+" of each fixed row.
constexpr int kFixedPlusLabel[kFixedCount] = {0, 1, 5};

SettingsDialog* g_current = nullptr;

bool Checked(HWND button) { return Button_GetCheck(button) == BST_CHECKED; }
// A path box is right-aligned: after filling it, its end (the file name) is what shows.
void SetPathText(HWND box, const std::wstring& path) {
    ::SetWindowTextW(box, path.c_str());
    Edit_SetSel(box, path.size(), path.size());
    Edit_ScrollCaret(box);
}

void SetChecked(HWND button, bool on) { Button_SetCheck(button, on ? BST_CHECKED : BST_UNCHECKED); }
int Selection(HWND list) { return ComboBox_GetCurSel(list); }
void Select(HWND list, int index) { ComboBox_SetCurSel(list, index); }

// Shift, Ctrl, Alt and the Windows keys on their own: the first half of a combination such as
// Shift+A, not a key.
bool IsModifierKey(int code) {
    return (code >= VK_SHIFT && code <= VK_MENU) || (code >= VK_LSHIFT && code <= VK_RMENU) || code == VK_LWIN ||
           code == VK_RWIN;
}

// The modifier keys held now, as this thread's input has them.
UINT HeldModifiers() {
    UINT held = 0;
    if (::GetKeyState(VK_MENU) < 0) held |= MOD_ALT;
    if (::GetKeyState(VK_CONTROL) < 0) held |= MOD_CONTROL;
    if (::GetKeyState(VK_SHIFT) < 0) held |= MOD_SHIFT;
    if (::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0) held |= MOD_WIN;
    return held;
}

// Tab and Shift+Tab move on, as in every dialog; with Ctrl or Alt they are keys like others.
bool MovesFocus(WPARAM key) { return key == VK_TAB && (HeldModifiers() & (MOD_CONTROL | MOD_ALT)) == 0; }

// The choice of a modifier list whose flags are exactly these, or -1.
int ChoiceFor(int (*flagsOf)(int), UINT modifiers) {
    for (int c = 0; c < kModifierChoices; ++c)
        if (flagsOf(c) == static_cast<int>(modifiers)) return c;
    return -1;
}

// Told when the modifiers held with a key match none of the list's choices.
std::wstring NoSuchChoiceText(const std::array<const wchar_t*, kModifierChoices>& names) {
    std::wstring text = L"按下的前缀键组合不在可选之列，没有改动。可选的前缀：";
    for (size_t c = 0; c < names.size(); ++c) text += (c ? L"、" : L"") + std::wstring(names[c]);
    return text;
}

// A bare letter, digit or Space would fire with every press of that key in any program.
bool PlainTypingKey(int code) { return code == VK_SPACE || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'); }

constexpr wchar_t kTakenTip[] = L"另一个程序已占用这个组合键：按下它不会启动这里设定的程序。请换一个组合键。";
constexpr wchar_t kDuplicateTip[] = L"本设置中另有一个快捷键用这个组合键，两者只有一个能用。";
constexpr wchar_t kBareKeyTip[] = L"没有前缀键：在任何程序中每按一次这个键都会启动它。";
// The id under which the scratch window tries a combination.
constexpr int kProbeId = 1;

}  // namespace

SettingsDialog::SettingsDialog(IHotkeyRegistrar& registrar) : registrar_(registrar) {}
SettingsDialog::~SettingsDialog() = default;

SettingsDialog* SettingsDialog::Current() { return g_current; }

SettingsDialog* SettingsDialog::Open(IHotkeyRegistrar& registrar, HWND owner) {
    if (g_current) {
        HWND hwnd = g_current->hwnd_;
        ::ShowWindow(hwnd, ::IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
        ::SetForegroundWindow(hwnd);
        return g_current;
    }
    auto* form = new SettingsDialog(registrar);
    g_current = form;
    if (!form->Create(owner)) {
        g_current = nullptr;
        delete form;  // no window owns it
        return nullptr;
    }
    return form;
}

void SettingsDialog::Close() {
    if (!g_current) return;
    CancelSlotOptions();
    if (g_current->busy_) {
        // A message box or the file dialog of this dialog is still on the stack; the window goes
        // when that handler returns.
        g_current->closePending_ = true;
        ::ShowWindow(g_current->hwnd_, SW_HIDE);
        return;
    }
    ::DestroyWindow(g_current->hwnd_);
}

void SettingsDialog::RegisterClasses() {
    static bool registered = false;
    if (registered) return;
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&icc);

    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &SettingsDialog::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TVX_MAIN));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSettingsDialogClass;
    ::RegisterClassExW(&wc);

    WNDCLASSEXW page{};
    page.cbSize = sizeof(page);
    page.lpfnWndProc = &SettingsDialog::PageProc;
    page.hInstance = instance;
    page.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    page.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    page.lpszClassName = kPageClass;
    ::RegisterClassExW(&page);
    registered = true;
}

bool SettingsDialog::Create(HWND owner) {
    RegisterClasses();
    font_ = MakeDialogFont(L"宋体", 12, FW_NORMAL);
    okFont_ = MakeDialogFont(L"楷体_GB2312", 12, FW_BOLD);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // Busy while being built: a window that fails half-way must not delete the object under us.
    busy_ = true;
    HWND created = ::CreateWindowExW(exStyle, kSettingsDialogClass, kSettingsDialogCaption, style, x, y, width, height, owner,
                                     nullptr, ::GetModuleHandleW(nullptr), this);
    if (!created || orphaned_) return false;

    CreateControls();
    Load();
    AddModelessDialog(hwnd_);
    busy_ = false;
    ::ShowWindow(hwnd_, SW_SHOW);
    ::UpdateWindow(hwnd_);
    ::SetForegroundWindow(hwnd_);
    return true;
}

HWND SettingsDialog::Make(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                   int id, HFONT font) {
    return MakeControl(parent, cls, text, style, x, y, w, h, id, font ? font : font_.get());
}

void SettingsDialog::CreateControls() {
    tab_ = Make(hwnd_, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP | TCS_TOOLTIPS, 8, 10, kClientWidth - 16,
                kClientHeight - 18, settings_ids::kTab);
    for (int i = 0; i < 3; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<wchar_t*>(kTabs[i].caption);
        item.lParam = i;
        TabCtrl_InsertItem(tab_, i, &item);
    }
    TabCtrl_SetCurSel(tab_, 0);
    // The first tab's tip, as a tool of the strip's own tooltip (the strip passes the mouse on to it).
    if (HWND tip = TabCtrl_GetToolTips(tab_)) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = tab_;
        tool.uId = kFirstTabTool;
        TabCtrl_GetItemRect(tab_, 0, &tool.rect);
        tool.lpszText = const_cast<wchar_t*>(kFirstTabTip);
        ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // The pages fill the tab strip's display area.
    RECT area;
    ::GetClientRect(tab_, &area);
    TabCtrl_AdjustRect(tab_, FALSE, &area);
    ::MapWindowPoints(tab_, hwnd_, reinterpret_cast<POINT*>(&area), 2);
    for (int p = 0; p < 3; ++p) {
        pages_[p] = ::CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS | (p == 0 ? WS_VISIBLE : 0),
                                      area.left, area.top, area.right - area.left, area.bottom - area.top, hwnd_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(settings_ids::kPage + p)),
                                      ::GetModuleHandleW(nullptr), nullptr);
    }
    markTips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(markTips_, TTM_SETMAXTIPWIDTH, 0, 420);
    // The dialog's font: tips with Chinese and Latin text are measured as they are drawn.
    SetWindowFont(markTips_, font_.get(), FALSE);
    probe_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, hwnd_, nullptr, ::GetModuleHandleW(nullptr),
                               nullptr);
    CreateGeneralPage(pages_[0]);
    CreateSlotPage(pages_[1], 0, 1);
    CreateSlotPage(pages_[2], kSlotCount - 1, -1);

    // At the right end of the tab row, above the strip, reachable from every page.
    HWND ok = Make(hwnd_, L"BUTTON", L"设置完毕", BS_PUSHBUTTON | WS_TABSTOP, kClientWidth - 8 - 124, 4, 124, 30,
                   settings_ids::kOk, okFont_.get());
    // The program's icon beside the caption (a shared icon: the system keeps it).
    ::SendMessageW(ok, BM_SETIMAGE, IMAGE_ICON,
                   reinterpret_cast<LPARAM>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TVX_MAIN),
                                                         IMAGE_ICON, 16, 16, LR_SHARED)));
    // The strip lies under the pages and the button, and clips them out when it paints.
    ::SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SettingsDialog::CreateGeneralPage(HWND page) {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD rightBox = BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP;
    Make(page, L"STATIC", L"(1)由快捷键启动的程序以:", SS_LEFT, 12, 19, 206, 20, settings_ids::kShowModeLead);
    HWND showMode = Make(page, L"COMBOBOX", L"", list, 220, 14, 100, 200, settings_ids::kShowMode);
    for (const wchar_t* name : kShowModeNames) ComboBox_AddString(showMode, name);
    Make(page, L"STATIC", L"方式启动", SS_LEFT, 326, 19, 90, 20, settings_ids::kShowModeTail);
    Make(page, L"BUTTON", L"(2)用快捷键启动程序前始终询问；", rightBox, 12, 56, 300, 24, settings_ids::kAsk);

    for (int f = 0; f < kFixedCount; ++f) {
        int y = 100 + 40 * f;
        Make(page, L"BUTTON", kFixedCaptions[f], rightBox, 12, y, 134, 24, settings_ids::kFixedEnable + f);
        HWND modifier = Make(page, L"COMBOBOX", L"", list | WS_DISABLED, 154, y, 112, 260, settings_ids::kFixedModifier + f);
        for (const wchar_t* name : kFixedModifierNames)
            ComboBox_AddString(modifier, name);
        Make(page, L"STATIC", L"+", SS_CENTER, 268, y + 4, 16, 20, settings_ids::kFixedLabel + kFixedPlusLabel[f]);
        MakeKeyBox(page, 286, y, 64, settings_ids::kFixedKey + f);
        Make(page, L"STATIC", L"内为键码", SS_LEFT, 358, y + 4, 100, 20, settings_ids::kFixedLabel + 2 + f);
        MakeMark(page, 462, y + 4, 100, settings_ids::kFixedMark + f);
    }
    Make(page, L"STATIC", L"在此输入URL:", SS_LEFT, 12, 226, 200, 20, settings_ids::kFixedLabel + 6);
    Make(page, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, 12, 250, 548, 24, settings_ids::kWebAddress);
}

void SettingsDialog::CreateSlotPage(HWND page, int firstSlot, int step) {
    for (int row = 0; row < 10; ++row) {
        int n = firstSlot + step * row;
        int y = 12 + kRowPitch * row;
        // Label1(4..13) on the slots 0 to 9 page, top to bottom; Label1(23) down to Label1(14) on the other.
        int plusIndex = step > 0 ? 4 + row : 23 - row;
        Make(page, L"BUTTON", L"", BS_AUTOCHECKBOX | WS_TABSTOP, 14, y + 3, 18, 18, settings_ids::kSlotEnable + n);
        HWND modifier = Make(page, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED, 38, y,
                             112, 260, settings_ids::kSlotModifier + n);
        for (const wchar_t* name : kSlotModifierNames)
            ComboBox_AddString(modifier, name);
        Make(page, L"STATIC", L"+", SS_CENTER, 152, y + 4, 16, 20, settings_ids::kSlotPlus + plusIndex);
        MakeKeyBox(page, 170, y, 96, settings_ids::kSlotKey + n);
        Make(page, L"EDIT", L"", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, 274, y, 170, 24,
             settings_ids::kSlotPath + n);
        Make(page, L"BUTTON", L"...", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 448, y, 34, 24, settings_ids::kSlotBrowse + n);
        AddTip(Make(page, L"BUTTON", kOptionsButton, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 486, y, 48, 24,
                    settings_ids::kSlotOptions + n));
        MakeMark(page, 538, y + 4, 80, settings_ids::kSlotMark + n);
    }
}

// A locked key box that captures what is pressed in it. It has no input-method context: with a
// Chinese input method on, a letter reaches the capture instead of a composition window.
void SettingsDialog::MakeKeyBox(HWND page, int x, int y, int width, int id) {
    HWND box = Make(page, L"EDIT", L"", ES_READONLY | ES_CENTER | WS_TABSTOP | WS_DISABLED, x, y, width, 24, id);
    ::ImmAssociateContext(box, nullptr);
    ::SetWindowSubclass(box, &SettingsDialog::KeyBoxProc, static_cast<UINT_PTR>(id), reinterpret_cast<DWORD_PTR>(this));
}

// The mark beside a row: empty until the row's combination will not work as expected; red, with
// the reason as its tooltip.
void SettingsDialog::MakeMark(HWND page, int x, int y, int width, int id) {
    AddTip(Make(page, L"STATIC", L"", SS_LEFT | SS_NOTIFY, x, y, width, 20, id));
}

// A control of a page as a tool of the tooltips, with no text yet.
void SettingsDialog::AddTip(HWND window) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(markTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void SettingsDialog::SetTip(HWND window, const wchar_t* tip) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = ::GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = const_cast<wchar_t*>(tip);
    ::SendMessageW(markTips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND SettingsDialog::Control(int id) const {
    if (!hwnd_) return nullptr;
    if (HWND direct = ::GetDlgItem(hwnd_, id)) return direct;
    for (HWND page : pages_)
        if (HWND inPage = ::GetDlgItem(page, id)) return inPage;
    return nullptr;
}

void SettingsDialog::Load() {
    ChangeFlags repaired;
    DialogValues v = LoadDialogValues(&repaired);
    for (int n = 0; n < kSlotCount; ++n) {
        const SlotValues& slot = v.slots[n];
        SetChecked(Control(settings_ids::kSlotEnable + n), slot.enabled);
        SetSlotEnabledState(n, slot.enabled);
        SetPathText(Control(settings_ids::kSlotPath + n), slot.path);
        Select(Control(settings_ids::kSlotModifier + n), slot.modifier);
        slotOptions_[n] = slot.options;
        ShowOptions(n);
    }
    for (int n = 0; n < kSlotCount; ++n) {
        slotKeyCodes_[n] = v.slots[n].keyCode;
        ::SetWindowTextW(Control(settings_ids::kSlotKey + n), KeyName(slotKeyCodes_[n]).c_str());
    }
    Select(Control(settings_ids::kShowMode), v.showMode);
    SetChecked(Control(settings_ids::kAsk), v.askBeforeLaunch);
    for (int f = 0; f < kFixedCount; ++f) {
        const FixedValues& fixed = v.fixed[f];
        SetChecked(Control(settings_ids::kFixedEnable + f), fixed.enabled);
        SetFixedEnabledState(f, fixed.enabled);
        Select(Control(settings_ids::kFixedModifier + f), fixed.modifier);
        ::SetWindowTextW(Control(settings_ids::kFixedKey + f), fixed.keyText.c_str());
        ::SetWindowTextW(Control(settings_ids::kFixedLabel + 2 + f), KeyName(ParseInt(fixed.keyText).value_or(0)).c_str());
    }
    ::SetWindowTextW(Control(settings_ids::kWebAddress), v.webAddress.c_str());

    // Loading is no change; only values that had to be replaced count as one.
    changes_ = repaired;
    UpdateMarks();

    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TVX_MAIN))));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_TVX_MAIN), IMAGE_ICON,
                                                         ::GetSystemMetrics(SM_CXSMICON),
                                                         ::GetSystemMetrics(SM_CYSMICON), LR_SHARED)));

    AttachSkin();  // the last load step
}

// Every load makes a new painter, centred on the screen.
void SettingsDialog::AttachSkin() {
    skin_ = std::make_unique<CaptionPainter>();
    SkinFixedSizeForm(hwnd_, *skin_, kClientWidth, kClientHeight, nullptr, [this](COLORREF color) {
        backColor_ = color;
        backBrush_.reset(::CreateSolidBrush(color));
        ::InvalidateRect(hwnd_, nullptr, TRUE);
    });
}

void SettingsDialog::SetSlotEnabledState(int n, bool on) {
    for (int base : {settings_ids::kSlotPath, settings_ids::kSlotBrowse, settings_ids::kSlotOptions, settings_ids::kSlotModifier, settings_ids::kSlotKey})
        ::EnableWindow(Control(base + n), on);
}

void SettingsDialog::SetFixedEnabledState(int f, bool on) {
    ::EnableWindow(Control(settings_ids::kFixedModifier + f), on);
    ::EnableWindow(Control(settings_ids::kFixedKey + f), on);
    if (f == 2) ::EnableWindow(Control(settings_ids::kWebAddress), on);
}

void SettingsDialog::ShowPage(const wchar_t* key) {
    int page = -1;
    for (int i = 0; i < 3; ++i)
        if (lstrcmpW(key, kTabs[i].key) == 0) page = i;
    if (page < 0) return;
    for (HWND frame : pages_) ::ShowWindow(frame, SW_HIDE);
    ::ShowWindow(pages_[page], SW_SHOW);
}

// A key with modifiers sets the row's list and key together; a key alone keeps the list's choice.
// Nothing changes until a key other than a modifier comes, nor when the modifiers match no choice.
void SettingsDialog::CaptureSlotKey(int n, int code, UINT modifiers) {
    changes_.slotKeys = true;
    if (IsModifierKey(code)) return;
    int choice = modifiers ? ChoiceFor(&SlotModifierFlagsOf, modifiers) : -1;
    if (modifiers && choice < 0) {
        ShowMessage(NoSuchChoiceText(kSlotModifierNames), MB_OK | MB_ICONINFORMATION, kStudioTitle, hwnd_);
        return;
    }
    std::wstring name = KeyName(code);
    if (name == kUnknownKeyName) {
        ShowMessage(kRefusedKeyText, MB_OK | MB_ICONINFORMATION, kStudioTitle, hwnd_);
        return;
    }
    if (choice >= 0) Select(Control(settings_ids::kSlotModifier + n), choice);
    ::SetWindowTextW(Control(settings_ids::kSlotKey + n), name.c_str());
    slotKeyCodes_[n] = code;
    UpdateMarks();
}

void SettingsDialog::CaptureFixedKey(int f, int code, UINT modifiers) {
    changes_.fixed = true;
    if (IsModifierKey(code)) return;
    int choice = modifiers ? ChoiceFor(&FixedModifierFlagsOf, modifiers) : -1;
    if (modifiers && choice < 0) {
        ShowMessage(NoSuchChoiceText(kFixedModifierNames), MB_OK | MB_ICONINFORMATION, kStudioTitle, hwnd_);
        return;
    }
    if (choice >= 0) Select(Control(settings_ids::kFixedModifier + f), choice);
    ::SetWindowTextW(Control(settings_ids::kFixedKey + f), std::to_wstring(code).c_str());
    ::SetWindowTextW(Control(settings_ids::kFixedLabel + 2 + f), KeyName(code).c_str());
    UpdateMarks();
}

bool SettingsDialog::TakenElsewhere(UINT modifiers, UINT keyCode) const {
    if (!::RegisterHotKey(probe_, kProbeId, modifiers, keyCode)) return true;
    ::UnregisterHotKey(probe_, kProbeId);
    return false;
}

void SettingsDialog::SetMark(int markId, const wchar_t* text, const wchar_t* tip) {
    HWND mark = Control(markId);
    if (!mark) return;
    if (TextOf(mark) != text) ::SetWindowTextW(mark, text);
    SetTip(mark, tip);
}

// A row that is enabled is marked when another program holds its combination (this program's own
// registrations never count: moving a combination to another row is fine), when another enabled
// row has the same combination, or when it is a bare letter, digit or Space.
void SettingsDialog::UpdateMarks() {
    struct Row {
        int markId;
        bool on;
        int modifiers;
        int keyCode;
    };
    std::vector<Row> rows;
    for (int n = 0; n < kSlotCount; ++n)
        rows.push_back({settings_ids::kSlotMark + n, Checked(Control(settings_ids::kSlotEnable + n)),
                        SlotModifierFlagsOf(Selection(Control(settings_ids::kSlotModifier + n))), slotKeyCodes_[n]});
    for (int f = 0; f < kFixedCount; ++f)
        rows.push_back({settings_ids::kFixedMark + f, Checked(Control(settings_ids::kFixedEnable + f)),
                        FixedModifierFlagsOf(Selection(Control(settings_ids::kFixedModifier + f))),
                        ParseInt(TextOf(Control(settings_ids::kFixedKey + f))).value_or(0)});
    for (const Row& row : rows) {
        if (!row.on || row.modifiers < 0 || row.keyCode <= 0) {
            SetMark(row.markId, L"", L"");
            continue;
        }
        const UINT modifiers = static_cast<UINT>(row.modifiers), key = static_cast<UINT>(row.keyCode);
        bool duplicate = false;
        for (const Row& other : rows)
            duplicate |= &other != &row && other.on && other.modifiers == row.modifiers && other.keyCode == row.keyCode;
        if (!HeldByThisProgram(modifiers, key) && TakenElsewhere(modifiers, key))
            SetMark(row.markId, kTakenMark, kTakenTip);
        else if (duplicate)
            SetMark(row.markId, kDuplicateMark, kDuplicateTip);
        else if (row.modifiers == 0 && PlainTypingKey(row.keyCode))
            SetMark(row.markId, kBareKeyMark, kBareKeyTip);
        else
            SetMark(row.markId, L"", L"");
    }
}

void SettingsDialog::Browse(int n) {
    FileDialogRequest request;
    // Owned by the dialog, so the dialog cannot be applied or closed under the file dialog.
    request.owner = hwnd_;
    request.filter = L"程序\0*.exe;*.lnk;*.com;*.bat;*.pif\0All Files\0*.*\0";
    request.title = L"打开文件";
    request.flags = OFN_FILEMUSTEXIST;
    auto file = AskFileName(request);
    if (!file || !hwnd_) return;  // the dialog may have gone meanwhile
    SetPathText(Control(settings_ids::kSlotPath + n), TrimSpaces(*file));
}

void SettingsDialog::EditOptions(int n) {
    SlotOptions options = slotOptions_[n];
    // Modal over the dialog: the dialog cannot be applied or closed under it.
    if (!EditSlotOptions(hwnd_, n, TextOf(Control(settings_ids::kSlotPath + n)), options) || !hwnd_) return;
    if (options == slotOptions_[n]) return;
    slotOptions_[n] = options;
    changes_.slotKeys = true;
    ShowOptions(n);
}

// A row with options set says so on its button; the tooltip tells what they are.
void SettingsDialog::ShowOptions(int n) {
    HWND button = Control(settings_ids::kSlotOptions + n);
    const SlotOptions& o = slotOptions_[n];
    ::SetWindowTextW(button, o.IsDefault() ? kOptionsButton : kOptionsButtonSet);
    std::wstring tip;
    if (o.IsDefault()) tip = L"启动选项：参数、起始位置、以管理员身份运行、程序已运行时切换到它";
    // Each line ends in an ideographic space: the tooltip measures a line of Chinese and Latin
    // text a few pixels short under Wine, which would clip its last letter.
    auto line = [&tip](const std::wstring& text) { tip += (tip.empty() ? L"" : L"\r\n") + text + L"\u3000"; };
    if (!o.args.empty()) line(L"参数：" + o.args);
    if (!o.startIn.empty()) line(L"起始位置：" + o.startIn);
    if (o.runAs) line(kRunAsText);
    if (o.activate) line(kActivateText);
    SetTip(button, tip.c_str());
}

DialogValues SettingsDialog::Gather() const {
    DialogValues v;
    v.showMode = Selection(Control(settings_ids::kShowMode));
    v.askBeforeLaunch = Checked(Control(settings_ids::kAsk));
    for (int n = 0; n < kSlotCount; ++n) {
        SlotValues& slot = v.slots[n];
        slot.enabled = Checked(Control(settings_ids::kSlotEnable + n));
        slot.path = TextOf(Control(settings_ids::kSlotPath + n));
        slot.modifier = Selection(Control(settings_ids::kSlotModifier + n));
        slot.keyCode = slotKeyCodes_[n];
        slot.options = slotOptions_[n];
    }
    for (int f = 0; f < kFixedCount; ++f) {
        FixedValues& fixed = v.fixed[f];
        fixed.enabled = Checked(Control(settings_ids::kFixedEnable + f));
        fixed.modifier = Selection(Control(settings_ids::kFixedModifier + f));
        fixed.keyText = TextOf(Control(settings_ids::kFixedKey + f));
    }
    v.webAddress = TextOf(Control(settings_ids::kWebAddress));
    return v;
}

void SettingsDialog::Apply() {
    // A failed write keeps the dialog open with the edits, so the user can try again.
    if (ApplySettings(Gather(), changes_, registrar_, StoreWriter(), StoreOptionsWriter(), hwnd_))
        closePending_ = true;
}

void SettingsDialog::OnCommand(int id, int code) {
    if (id >= settings_ids::kSlotEnable && id < settings_ids::kSlotEnable + kSlotCount && code == BN_CLICKED) {
        int n = id - settings_ids::kSlotEnable;
        SetSlotEnabledState(n, Checked(Control(id)));
        changes_.slotEnable = true;
        UpdateMarks();
    } else if (id >= settings_ids::kSlotModifier && id < settings_ids::kSlotModifier + kSlotCount && code == CBN_SELCHANGE) {
        changes_.slotKeys = true;
        UpdateMarks();
    } else if (id >= settings_ids::kSlotBrowse && id < settings_ids::kSlotBrowse + kSlotCount && code == BN_CLICKED) {
        Browse(id - settings_ids::kSlotBrowse);
    } else if (id >= settings_ids::kSlotOptions && id < settings_ids::kSlotOptions + kSlotCount && code == BN_CLICKED) {
        EditOptions(id - settings_ids::kSlotOptions);
    } else if (id >= settings_ids::kFixedEnable && id < settings_ids::kFixedEnable + kFixedCount && code == BN_CLICKED) {
        changes_.fixed = true;
        SetFixedEnabledState(id - settings_ids::kFixedEnable, Checked(Control(id)));
        UpdateMarks();
    } else if (id >= settings_ids::kFixedModifier && id < settings_ids::kFixedModifier + kFixedCount && code == CBN_SELCHANGE) {
        changes_.fixed = true;
        UpdateMarks();
    } else if (id == settings_ids::kOk && code == BN_CLICKED) {
        Apply();
    } else if (id == IDCANCEL) {
        ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);  // Esc outside the key boxes
    }
}

LRESULT SettingsDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->hwndFrom == tab_ && header->code == TCN_SELCHANGE) {
                int index = TabCtrl_GetCurSel(tab_);
                TCITEMW item{};
                item.mask = TCIF_PARAM;
                if (index >= 0 && TabCtrl_GetItem(tab_, index, &item) &&
                    item.lParam >= 0 && item.lParam < 3)
                    ShowPage(kTabs[item.lParam].key);
                return 0;
            }
            if (header->code == TTN_GETDISPINFOW &&
                header->hwndFrom == TabCtrl_GetToolTips(tab_)) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                info->lpszText = const_cast<wchar_t*>(header->idFrom == 0 ? kFirstTabTip : L"");
                return 0;
            }
            break;
        }
        case kCaptureMessage: {
            int id = static_cast<int>(wParam), code = LOWORD(lParam);
            UINT modifiers = HIWORD(lParam);
            if (id >= settings_ids::kSlotKey && id < settings_ids::kSlotKey + kSlotCount) CaptureSlotKey(id - settings_ids::kSlotKey, code, modifiers);
            if (id >= settings_ids::kFixedKey && id < settings_ids::kFixedKey + kFixedCount)
                CaptureFixedKey(id - settings_ids::kFixedKey, code, modifiers);
            return 0;
        }
        case WM_ACTIVATE:
            // As a dialog does: the control that had the focus gets it back when the window is
            // activated again (after a message box, the file dialog or another program).
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = ::GetFocus();
                if (focus && ::IsChild(hwnd_, focus)) lastFocus_ = focus;
            } else {
                ::SetFocus(lastFocus_ && ::IsWindow(lastFocus_) && ::IsWindowVisible(lastFocus_) ? lastFocus_ : tab_);
            }
            return 0;
        case WM_CLOSE:
            closePending_ = true;  // the window goes once this message has been handled
            return 0;
        case WM_ERASEBKGND:
            if (backBrush_) {
                RECT client;
                ::GetClientRect(hwnd_, &client);
                ::FillRect(reinterpret_cast<HDC>(wParam), &client, backBrush_.get());
                return 1;
            }
            break;
        case WM_DESTROY:
            RemoveModelessDialog(hwnd_);
            // The skin lets go of the window while it still exists: its dispatcher comes out of
            // the chain and the frame's window properties go.
            if (skin_) skin_->Detach();
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK SettingsDialog::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Guarded(L"SettingsDialog::WindowProc", [&] {
        if (msg == WM_NCCREATE) {
            auto* form = static_cast<SettingsDialog*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            form->hwnd_ = hwnd;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        }
        auto* form = reinterpret_cast<SettingsDialog*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!form) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            if (g_current == form) g_current = nullptr;
            form->hwnd_ = nullptr;
            // The window can go under a running handler (the owner is destroyed while a message
            // box of the apply step is up); the object then lives until that handler returns.
            if (form->busy_)
                form->orphaned_ = true;
            else
                delete form;
            return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        // Whatever the handler runs (apply, message boxes, the file dialog) may end in a request
        // to close; the window goes only once the outermost handler has returned.
        bool outermost = !form->busy_;
        form->busy_ = true;
        LRESULT result = form->OnMessage(msg, wParam, lParam);
        if (outermost) {
            // Still busy while the window goes, so its last messages close nothing again.
            if (form->closePending_ && !form->orphaned_) ::DestroyWindow(hwnd);
            if (form->orphaned_)
                delete form;
            else
                form->busy_ = false;
        }
        return result;
    }, [&] { return ::DefWindowProcW(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK SettingsDialog::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Guarded(L"SettingsDialog::PageProc", [&] {
        // A page is only a frame: what its controls report belongs to the dialog.
        if (msg == WM_COMMAND || msg == WM_NOTIFY) return ::SendMessageW(::GetParent(hwnd), msg, wParam, lParam);
        if (msg == WM_CTLCOLORSTATIC) {
            int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            if ((id >= settings_ids::kSlotMark && id < settings_ids::kSlotMark + kSlotCount) ||
                (id >= settings_ids::kFixedMark && id < settings_ids::kFixedMark + kFixedCount)) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, RGB(0xD0, 0, 0));
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
            }
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }, [&] { return ::DefWindowProcW(hwnd, msg, wParam, lParam); });
}

LRESULT CALLBACK SettingsDialog::KeyBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ref) {
    return Guarded(L"SettingsDialog::KeyBoxProc", [&]() -> LRESULT {
        auto* form = reinterpret_cast<SettingsDialog*>(ref);
        switch (msg) {
            case WM_GETDLGCODE: {
                // Enter, Esc, the arrows and every other key belong to the capture; Tab and
                // Shift+Tab are left to the dialog, which moves the focus on.
                auto* key = reinterpret_cast<const MSG*>(lParam);
                if (key && key->message == WM_KEYDOWN && MovesFocus(key->wParam))
                    return ::DefSubclassProc(hwnd, msg, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
                return ::DefSubclassProc(hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTARROWS |
                       DLGC_WANTTAB | DLGC_WANTCHARS;
            }
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: {
                if (MovesFocus(wParam)) return 0;  // not a key to capture, wherever it came from
                // Keys reach the dialog's window procedure through a message of its own, so that
                // closing while a message box is up waits for the capture to end.
                return ::SendMessageW(form->hwnd_, kCaptureMessage, static_cast<WPARAM>(id),
                                      MAKELPARAM(wParam & 0xFFFF, HeldModifiers()));
            }
            case WM_CHAR:
            case WM_SYSCHAR:
            case WM_DEADCHAR:
            case WM_SYSDEADCHAR:
            case WM_SYSKEYUP:  // releasing Alt or F10 would otherwise open the window menu
                return 0;
            case WM_NCDESTROY:
                ::RemoveWindowSubclass(hwnd, &SettingsDialog::KeyBoxProc, id);
                break;
            default:
                break;
        }
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }, [] { return LRESULT{0}; });
}

}  // namespace tvx
