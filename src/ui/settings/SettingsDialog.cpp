#include "ui/settings/SettingsDialog.h"

#include "app/ResourceIds.h"
#include "hotkeys/HotkeyIds.h"
#include "hotkeys/KeyName.h"
#include "runtime/Boundary.h"
#include "runtime/Dialogs.h"
#include "runtime/Dpi.h"
#include "runtime/FileDialog.h"
#include "runtime/MessageLoop.h"
#include "runtime/Text.h"
#include "runtime/Window.h"
#include "skin/AttachSkin.h"
#include "skin/CaptionPainter.h"
#include "ui/settings/ConflictMarks.h"
#include "ui/settings/DialogLook.h"
#include "ui/settings/KeyCaptureBox.h"
#include "ui/settings/LaunchOptionsDialog.h"
#include "ui/settings/SettingsDialogLayout.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace tvx {

using namespace settings_ids;
using namespace settings_layout;

namespace {

// The colour of the conflict marks' text.
constexpr COLORREF kMarkColor = RGB(0xD0, 0, 0);

// The id under which the scratch window tries a combination.
constexpr int kProbeId = 1;

// The icon lookups have answered (PathIconLoader).
constexpr UINT kIconsFoundMessage = WM_APP + 2;
// The path boxes' pause in typing before a row's icon is looked up, so that each key typed does not
// start a lookup of a name half typed (which on a share may take long).
constexpr UINT_PTR kTypingPauseTimer = 1;
constexpr UINT kTypingPauseMs = 300;

SettingsDialog* g_current = nullptr;

// The apply button's font, bold in the Kai face.
UniqueFont MakeApplyFont(int dpi) { return MakeDialogFont(L"楷体_GB2312", 12, FW_BOLD, dpi); }

bool Checked(HWND button) { return Button_GetCheck(button) == BST_CHECKED; }
void SetChecked(HWND button, bool on) { Button_SetCheck(button, on ? BST_CHECKED : BST_UNCHECKED); }
int Selection(HWND list) { return ComboBox_GetCurSel(list); }
void Select(HWND list, int index) { ComboBox_SetCurSel(list, index); }

// A path box shows the beginning of its path (the drive or the share), the caret before it; the end
// is a caret's move away.
void SetPathText(HWND box, const std::wstring& path) {
    ::SetWindowTextW(box, path.c_str());
    Edit_SetSel(box, 0, 0);
    Edit_ScrollCaret(box);
}

// The "+" between a modifier list and a key box, drawn as the dialog's font has it: its glyph's
// width and place on the line, at the weight of the font's strokes, in whole pixels. Drawn as text,
// the face's own plus has hairline strokes and falls between pixels above 100 percent (at 100
// percent the face's hand-made bitmaps show instead), so that it looked small and grey beside the
// text around it.
void DrawPlusSign(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    const SelectGuard font(dc, reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    GLYPHMETRICS glyph{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    int arm = metrics.tmAveCharWidth, middle = metrics.tmAscent / 2;
    if (::GetGlyphOutlineW(dc, L'+', GGO_METRICS, &glyph, 0, nullptr, &identity) != GDI_ERROR && glyph.gmBlackBoxX > 0) {
        arm = static_cast<int>(glyph.gmBlackBoxX);
        middle = metrics.tmAscent - glyph.gmptGlyphOrigin.y + static_cast<int>(glyph.gmBlackBoxY) / 2;
    }
    // The stroke of the face's letters: about a fourteenth of the line at every size.
    const int stroke = std::max(1, static_cast<int>(metrics.tmHeight + 7) / 14);
    if ((arm - stroke) % 2 != 0) ++arm;  // the same length on both sides of the cross
    const int centreX = (r.left + r.right) / 2, centreY = r.top + middle;
    const RECT across{centreX - arm / 2, centreY - stroke / 2, centreX - arm / 2 + arm, centreY - stroke / 2 + stroke};
    const RECT down{centreX - stroke / 2, centreY - arm / 2, centreX - stroke / 2 + stroke, centreY - arm / 2 + arm};
    HBRUSH ink = ::GetSysColorBrush(COLOR_BTNTEXT);
    ::FillRect(dc, &across, ink);
    ::FillRect(dc, &down, ink);
}

// The name of a file of a path, for a list of names.
std::wstring FileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/", path.size() > 1 ? path.size() - 2 : 0);
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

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
    auto* dialog = new SettingsDialog(registrar);
    g_current = dialog;
    if (!dialog->Create(owner)) {
        g_current = nullptr;
        delete dialog;  // no window owns it
        return nullptr;
    }
    return dialog;
}

void SettingsDialog::Close() {
    if (!g_current) return;
    CancelSlotOptions();
    if (g_current->HandlerRunning()) {
        // A message box or the file dialog of this dialog is still on the stack; the window goes
        // when that handler returns.
        g_current->DestroyWhenHandlersReturn();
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
    WNDCLASSEXW page{};
    page.cbSize = sizeof(page);
    page.lpfnWndProc = &SettingsDialog::PageProc;
    page.hInstance = instance;
    page.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    page.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    page.lpszClassName = kSettingsPageClass;
    ::RegisterClassExW(&page);
    registered = true;
}

bool SettingsDialog::Create(HWND owner) {
    RegisterClasses();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    // Placed for now on the primary monitor; the skin sizes and centres it for its DPI.
    const int screenDpi = DpiForNewWindow();
    RECT frame{0, 0, Scale(kClientWidth, screenDpi), Scale(kClientHeight, screenDpi)};
    AdjustWindowRectForDpi(frame, style, false, exStyle, screenDpi);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const WindowClass windowClass{kSettingsDialogClass, IDI_TVX_MAIN, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    if (!CreateBoundWindow(windowClass, exStyle, kSettingsDialogCaption, style, RECT{x, y, x + width, y + height}, owner,
                           nullptr))
        return false;

    const int dpi = DpiForWindow(hwnd_);
    controls_ = ScaledControls(dpi);
    font_ = MakeControlFont(dpi);
    applyFont_ = MakeApplyFont(dpi);
    iconLoader_ = std::make_unique<PathIconLoader>(hwnd_, kIconsFoundMessage);
    CreateControls();
    Load();
    AddModelessDialog(hwnd_, &SettingsDialog::FilterDialogKeys);
    ::ShowWindow(hwnd_, SW_SHOW);
    ::UpdateWindow(hwnd_);
    ::SetForegroundWindow(hwnd_);
    return true;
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
        SetChecked(Control(SlotEnableId(n)), slot.enabled);
        SetSlotEnabledState(n, slot.enabled);
        SetPathText(Control(SlotPathId(n)), slot.path);
        Select(Control(SlotModifierId(n)), slot.modifier);
        slotOptions_[n] = slot.options;
        ShowOptions(n);
    }
    for (int n = 0; n < kSlotCount; ++n) ShowSlotKey(n, v.slots[n].keyCode);
    Select(Control(kShowMode), v.showMode);
    SetChecked(Control(kAskBeforeLaunch), v.askBeforeLaunch);
    for (int f = 0; f < kFixedCount; ++f) {
        const FixedValues& fixed = v.fixed[f];
        SetChecked(Control(FixedEnableId(f)), fixed.enabled);
        SetFixedEnabledState(f, fixed.enabled);
        Select(Control(FixedModifierId(f)), fixed.modifier);
        ShowFixedKey(f, fixed.keyText);
    }
    ::SetWindowTextW(Control(kWebAddress), v.webAddress.c_str());
    SetChecked(Control(kFullScreenYield), v.fullScreenYield);

    // Loading is no change; only values that had to be replaced count as one.
    changes_ = repaired;
    UpdateMarks();
    loaded_ = Gather();
    RequestAllIcons();

    AttachSkin();  // the last load step
}

// Every load makes a new painter, centred on the monitor.
void SettingsDialog::AttachSkin() {
    skin_ = std::make_unique<CaptionPainter>();
    SkinFixedSizeForm(hwnd_, *skin_, SIZE{kClientWidth, kClientHeight}, dpi(), nullptr, [this](COLORREF color) {
        backColor_ = color;
        backBrush_.reset(::CreateSolidBrush(color));
        ::InvalidateRect(hwnd_, nullptr, TRUE);
    });
}

// Moved to a monitor of another scale, or the scale changed: the fonts, the skin and the icons are
// made again for the new DPI (the old ones freed once nothing uses them) and every control takes its
// place at that DPI in the rectangle the system suggests. The controls themselves stay, with their
// texts, checks, selections, marks and the focus.
void SettingsDialog::OnDpiChanged(int dpi, const RECT& suggested) {
    UniqueFont font = MakeControlFont(dpi);
    UniqueFont applyFont = MakeApplyFont(dpi);
    MoveSkinnedFormToDpi(hwnd_, skin_.get(), dpi, suggested);
    controls_.ChangeDpi(dpi, {{font_.get(), font.get()}, {applyFont_.get(), applyFont.get()}});
    SetWindowFont(markTips_, font.get(), FALSE);
    font_ = std::move(font);
    applyFont_ = std::move(applyFont);
    FitExtrasToDpi();
    RequestAllIcons();
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// A slot's key box shows the key's name.
void SettingsDialog::ShowSlotKey(int n, int keyCode) {
    slotKeyCodes_[n] = keyCode;
    ::SetWindowTextW(Control(SlotKeyId(n)), KeyName(keyCode).c_str());
}

// A fixed hotkey's key box shows the key code as stored, and the label after it the key's name.
// Key code 0 (the suspend hotkey before it is given a key) shows as an empty box without a name.
void SettingsDialog::ShowFixedKey(int f, const std::wstring& keyText) {
    const bool noKey = keyText == L"0";
    ::SetWindowTextW(Control(FixedKeyId(f)), noKey ? L"" : keyText.c_str());
    ::SetWindowTextW(Control(FixedKeyNameId(f)), noKey ? L"" : KeyName(ParseInt(keyText).value_or(0)).c_str());
}

void SettingsDialog::SetSlotEnabledState(int n, bool on) {
    for (int id : {SlotPathId(n), SlotBrowseId(n), SlotOptionsId(n), SlotModifierId(n), SlotKeyId(n)})
        ::EnableWindow(Control(id), on);
}

// The web address belongs to fixed hotkey 2, which opens it.
void SettingsDialog::SetFixedEnabledState(int f, bool on) {
    ::EnableWindow(Control(FixedModifierId(f)), on);
    ::EnableWindow(Control(FixedKeyId(f)), on);
    if (f == 2) ::EnableWindow(Control(kWebAddress), on);
}

void SettingsDialog::ShowPage(int page) {
    if (page < 0 || page >= kPageCount) return;
    for (HWND frame : pages_) ::ShowWindow(frame, SW_HIDE);
    ::ShowWindow(pages_[page], SW_SHOW);
}

void SettingsDialog::StepPage(int step) {
    const int from = TabCtrl_GetCurSel(tab_);
    if (from < 0) return;
    const int to = (from + step + kPageCount) % kPageCount;
    HWND focus = ::GetFocus();
    const bool focusGoes = focus && ::IsChild(pages_[from], focus);
    TabCtrl_SetCurSel(tab_, to);  // the tabs are the pages in order
    ShowPage(to);
    if (!focusGoes) return;
    // As Tab does: the first control of the page that takes it; a text box with its text selected.
    if (HWND first = ::GetNextDlgTabItem(pages_[to], nullptr, FALSE)) {
        if (::SendMessageW(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) Edit_SetSel(first, 0, -1);
        ::SetFocus(first);
    } else {
        ::SetFocus(tab_);
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab page on and back from any control, a key box included: there Tab is
// already the key that leaves the box, and a combination of Tab is none a program row can take.
// Ctrl+PgDn and Ctrl+PgUp do the same, except in a key box, where they are a combination to capture
// like any other.
bool SettingsDialog::OnDialogKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0, win = ::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0;
    if (!ctrl || alt || win) return false;
    int step = 0;
    if (msg.wParam == VK_TAB) {
        step = shift ? -1 : 1;
    } else if (!shift && (msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR)) {
        const int focusId = ::GetDlgCtrlID(::GetFocus());
        if (SlotWithId(SlotKeyId, focusId) >= 0 || FixedWithId(FixedKeyId, focusId) >= 0) return false;
        step = msg.wParam == VK_NEXT ? 1 : -1;
    }
    if (step == 0) return false;
    StepPage(step);
    return true;
}

bool SettingsDialog::FilterDialogKeys(HWND dialog, const MSG& msg) {
    return Guarded(L"SettingsDialog::FilterDialogKeys", [&] {
        SettingsDialog* current = Current();
        return current && current->hwnd_ == dialog && current->OnDialogKey(msg);
    }, [] { return false; });
}

void SettingsDialog::OnPathChanged(int n) {
    iconDue_[n] = true;
    ::SetTimer(hwnd_, kTypingPauseTimer, kTypingPauseMs, nullptr);
}

void SettingsDialog::RequestIcon(int n) {
    iconDue_[n] = false;
    if (iconLoader_) iconLoader_->Request(n, TextOf(Control(SlotPathId(n))), SystemMetricForDpi(SM_CXSMICON, dpi()));
}

void SettingsDialog::RequestAllIcons() {
    ::KillTimer(hwnd_, kTypingPauseTimer);
    for (int n = 0; n < kSlotCount; ++n) RequestIcon(n);
}

void SettingsDialog::ShowFoundIcons() {
    if (!iconLoader_) return;
    for (PathIcon& found : iconLoader_->TakeFinished()) {
        const int n = found.row;
        if (n >= 0 && n < kSlotCount) ShowIcon(n, std::move(found));
    }
}

// The icon control shows an icon it does not own: the one shown before is freed only once the
// control shows the new one.
void SettingsDialog::ShowIcon(int n, PathIcon found) {
    HWND view = Control(SlotIconId(n));
    HICON shown = found.state == PathIconState::Found     ? found.icon.get()
                  : found.state == PathIconState::Missing ? missingIcon_.get()
                                                          : nullptr;
    ::SendMessageW(view, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
    rowIcons_[n] = std::move(found.icon);
    iconStates_[n] = found.state;
    SetTip(view, found.state == PathIconState::Missing ? kMissingFileTip : L"");
}

int SettingsDialog::SlotAtPagePoint(HWND page, POINT at) const {
    const int pageIndex = ::GetDlgCtrlID(page) - PageId(0);
    if (pageIndex != kFirstSlotPage && pageIndex != kSecondSlotPage) return -1;
    const int row = SlotRowAt(::MulDiv(at.y, kBaseDpi, dpi()));
    return row < 0 ? -1 : SlotOnRow(pageIndex, row);
}

// The row dropped on takes the first file whatever its path was; the rows below it on its page that
// have no path take the others in order. Each row that takes a file is ticked, and the dialog asks
// before closing without applying, as for any edit.
void SettingsDialog::OnFilesDropped(HDROP drop, int n) {
    std::vector<std::wstring> files;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring file(length + 1, L'\0');
        file.resize(::DragQueryFileW(drop, i, file.data(), length + 1));
        if (!file.empty()) files.push_back(std::move(file));
    }
    ::DragFinish(drop);
    if (n < 0 || n >= kSlotCount || files.empty()) return;

    std::vector<int> rows{n};
    const int page = PageOfSlot(n);
    for (int row = RowOfSlot(n) + 1; row < kRowsPerSlotPage; ++row) {
        const int below = SlotOnRow(page, row);
        if (TrimSpaces(TextOf(Control(SlotPathId(below)))).empty()) rows.push_back(below);
    }
    std::wstring leftOut;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i >= rows.size()) {
            leftOut += L"\r\n" + FileNameOf(files[i]);
            continue;
        }
        const int slot = rows[i];
        // Set whole, as a browsed path is: a path longer than a launch takes shows as it is, and the
        // press tells why it refuses it.
        SetPathText(Control(SlotPathId(slot)), files[i]);
        HWND enable = Control(SlotEnableId(slot));
        if (!Checked(enable)) {
            SetChecked(enable, true);
            SetSlotEnabledState(slot, true);
            changes_.slotEnable = true;
        }
    }
    UpdateMarks();
    if (!leftOut.empty()) ShowMessage(kDropDidNotFitText + leftOut, MB_OK | MB_ICONINFORMATION, kStudioTitle, hwnd_);
}

// Every key-down in a key box counts as an edit of its row's group, whatever it does to the row.
void SettingsDialog::OnKeyPressed(int boxId, int keyCode, UINT modifiers) {
    const int n = SlotWithId(SlotKeyId, boxId), f = FixedWithId(FixedKeyId, boxId);
    if (n < 0 && f < 0) return;
    const HotkeyRowKind kind = n >= 0 ? HotkeyRowKind::ProgramSlot : HotkeyRowKind::FixedHotkey;
    (n >= 0 ? changes_.slotKeys : changes_.fixed) = true;
    HWND list = Control(n >= 0 ? SlotModifierId(n) : FixedModifierId(f));
    const KeyCapture capture = CaptureKey(keyCode, modifiers, kind, Selection(list));
    if (!capture.message.empty()) ShowMessage(capture.message, MB_OK | MB_ICONINFORMATION, kStudioTitle, hwnd_);
    if (capture.outcome != KeyCapture::Captured) return;
    Select(list, capture.modifierChoice);
    if (n >= 0)
        ShowSlotKey(n, capture.keyCode);
    else
        ShowFixedKey(f, std::to_wstring(capture.keyCode));
    UpdateMarks();
}

// Only while the dialog is in front: a press made in another program is that program's hotkey.
bool SettingsDialog::TakeCombination(UINT modifiers, UINT keyCode) {
    HWND focus = ::GetFocus();
    if (!hwnd_ || ::GetForegroundWindow() != hwnd_ || !focus || !::IsChild(hwnd_, focus)) return false;
    const int id = ::GetDlgCtrlID(focus);
    if ((SlotWithId(SlotKeyId, id) < 0 && FixedWithId(FixedKeyId, id) < 0) || Control(id) != focus) return false;
    // The way the box reports its keys, so the dialog's handling covers it as it covers those.
    ::SendMessageW(hwnd_, kKeyPressedMessage, static_cast<WPARAM>(id), MAKELPARAM(keyCode, modifiers));
    return true;
}

bool SettingsDialog::RefusedBySystem(UINT modifiers, UINT keyCode) const {
    if (!::RegisterHotKey(probe_, kProbeId, modifiers, keyCode)) return true;
    ::UnregisterHotKey(probe_, kProbeId);
    return false;
}

void SettingsDialog::UpdateMarks() {
    std::vector<HotkeyRowState> rows;  // the slots, then the fixed hotkeys
    rows.reserve(kSlotCount + kFixedCount);
    for (int n = 0; n < kSlotCount; ++n)
        rows.push_back({Checked(Control(SlotEnableId(n))), SlotModifierFlagsOf(Selection(Control(SlotModifierId(n)))),
                        slotKeyCodes_[n]});
    for (int f = 0; f < kFixedCount; ++f)
        rows.push_back({Checked(Control(FixedEnableId(f))), FixedModifierFlagsOf(Selection(Control(FixedModifierId(f)))),
                        ParseInt(TextOf(Control(FixedKeyId(f)))).value_or(0)});
    const std::vector<ConflictMark> marks = MarkConflicts(
        rows, &HeldByThisProgram, [this](UINT modifiers, UINT keyCode) { return RefusedBySystem(modifiers, keyCode); });
    for (size_t i = 0; i < marks.size(); ++i) {
        const int row = static_cast<int>(i);
        const int id = row < kSlotCount ? SlotMarkId(row) : FixedMarkId(row - kSlotCount);
        HWND mark = Control(id);
        if (!mark) continue;
        if (TextOf(mark) != MarkText(marks[i])) ::SetWindowTextW(mark, MarkText(marks[i]));
        const std::wstring tip = marks[i] == ConflictMark::Duplicate ? DuplicateTip(rows, i) : MarkTip(marks[i]);
        SetTip(mark, tip.c_str());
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
    SetPathText(Control(SlotPathId(n)), TrimSpaces(*file));
}

void SettingsDialog::EditOptions(int n) {
    SlotOptions options = slotOptions_[n];
    // Modal over the dialog: the dialog cannot be applied or closed under it.
    if (!EditSlotOptions(hwnd_, n, TextOf(Control(SlotPathId(n))), options) || !hwnd_) return;
    if (options == slotOptions_[n]) return;
    slotOptions_[n] = options;
    changes_.slotKeys = true;
    ShowOptions(n);
}

// A row with options set says so on its button; the tooltip tells what they are.
void SettingsDialog::ShowOptions(int n) {
    HWND button = Control(SlotOptionsId(n));
    const SlotOptions& o = slotOptions_[n];
    ::SetWindowTextW(button, o.IsDefault() ? kOptionsButton : kOptionsButtonSet);
    std::wstring tip;
    if (o.IsDefault()) tip = L"启动选项：参数、起始位置、以管理员身份运行、程序已运行时切换到它";
    // Each line ends in an ideographic space: the tooltip measures a line of Chinese and Latin
    // text a few pixels short under Wine, which would clip its last letter.
    auto line = [&tip](const std::wstring& text) { tip += (tip.empty() ? L"" : L"\r\n") + text + L"\u3000"; };
    if (!o.args.empty()) line(L"参数:" + o.args);
    if (!o.startIn.empty()) line(L"起始位置:" + o.startIn);
    if (o.runAs) line(kRunAsText);
    if (o.activate) line(kActivateText);
    if (o.minimize) line(kMinimizeText);
    SetTip(button, tip.c_str());
}

DialogValues SettingsDialog::Gather() const {
    DialogValues v;
    v.showMode = Selection(Control(kShowMode));
    v.askBeforeLaunch = Checked(Control(kAskBeforeLaunch));
    for (int n = 0; n < kSlotCount; ++n) {
        SlotValues& slot = v.slots[n];
        slot.enabled = Checked(Control(SlotEnableId(n)));
        slot.path = TextOf(Control(SlotPathId(n)));
        slot.modifier = Selection(Control(SlotModifierId(n)));
        slot.keyCode = slotKeyCodes_[n];
        slot.options = slotOptions_[n];
    }
    for (int f = 0; f < kFixedCount; ++f) {
        FixedValues& fixed = v.fixed[f];
        fixed.enabled = Checked(Control(FixedEnableId(f)));
        fixed.modifier = Selection(Control(FixedModifierId(f)));
        fixed.keyText = TextOf(Control(FixedKeyId(f)));
        if (fixed.keyText.empty()) fixed.keyText = L"0";  // no key yet
    }
    v.webAddress = TextOf(Control(kWebAddress));
    v.fullScreenYield = Checked(Control(kFullScreenYield));
    return v;
}

void SettingsDialog::Apply() {
    // A failed write keeps the dialog open with the edits, so the user can try again.
    if (ApplySettings(Gather(), changes_, registrar_, StoreWriters(), hwnd_))
        DestroyWhenHandlersReturn();
}

// The window goes once this message has been handled. A close that the program makes (Close: an
// import, the unload) destroys the window without this question.
void SettingsDialog::OnClose() {
    if (Gather() != loaded_ && ShowMessage(kDiscardQuestion, MB_YESNO | MB_ICONQUESTION, kStudioTitle, hwnd_) != IDYES)
        return;
    DestroyWhenHandlersReturn();
}

void SettingsDialog::OnCommand(int id, int code) {
    if (id == IDCANCEL) {
        ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);  // Esc
    } else if (id == IDOK && code == 0) {
        // Enter: the focused push button is pressed, and anywhere else the dialog applies.
        HWND focus = ::GetFocus();
        const bool onButton = focus && ::IsChild(hwnd_, focus) && (::SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
        OnButton(onButton ? ::GetDlgCtrlID(focus) : kApply);
    } else if (code == BN_CLICKED) {
        OnButton(id);
    } else if (code == EN_CHANGE) {
        if (const int n = SlotWithId(SlotPathId, id); n >= 0) OnPathChanged(n);
    } else if (code == CBN_SELCHANGE) {
        // A row's new modifier choice is an edit of its group; the show mode is none.
        if (SlotWithId(SlotModifierId, id) >= 0)
            changes_.slotKeys = true;
        else if (FixedWithId(FixedModifierId, id) >= 0)
            changes_.fixed = true;
        else
            return;
        UpdateMarks();
    }
}

void SettingsDialog::OnButton(int id) {
    if (id == kApply) {
        Apply();
        return;
    }
    if (const int n = SlotWithId(SlotEnableId, id); n >= 0) {
        SetSlotEnabledState(n, Checked(Control(id)));
        changes_.slotEnable = true;
        UpdateMarks();
    }
    if (const int n = SlotWithId(SlotBrowseId, id); n >= 0) Browse(n);
    if (const int n = SlotWithId(SlotOptionsId, id); n >= 0) EditOptions(n);
    if (const int f = FixedWithId(FixedEnableId, id); f >= 0) {
        changes_.fixed = true;
        SetFixedEnabledState(f, Checked(Control(id)));
        UpdateMarks();
    }
}

bool SettingsDialog::OnNotify(const NMHDR& header, LPARAM lParam) {
    if (header.hwndFrom == tab_ && header.code == TCN_SELCHANGE) {
        TCITEMW item{};
        item.mask = TCIF_PARAM;
        const int index = TabCtrl_GetCurSel(tab_);
        if (index >= 0 && TabCtrl_GetItem(tab_, index, &item)) ShowPage(static_cast<int>(item.lParam));
        return true;
    }
    if (header.code == TTN_GETDISPINFOW && header.hwndFrom == TabCtrl_GetToolTips(tab_)) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        info->lpszText = const_cast<wchar_t*>(header.idFrom == 0 ? kFirstTabTip : L"");
        return true;
    }
    return false;
}

// Every handler answers the message itself, calling the system's procedure where it needs the
// default handling as well. A close asked for by a handler (apply, the close box, Esc) comes once the
// outermost handler of the dialog has returned: a message box or the file dialog may be under it.
MessageRows<SettingsDialog> SettingsDialog::MessageMap() {
    using D = SettingsDialog;
    using M = const WindowMessage&;
    constexpr OldProc Skip = OldProc::Skip;
    static const MessageRow<D> rows[] = {
        {WM_COMMAND, Skip,
         [](D& d, M m) {
             d.OnCommand(LOWORD(m.wParam), HIWORD(m.wParam));
             return LRESULT{0};
         }},
        {WM_NOTIFY, Skip,
         [](D& d, M m) {
             if (d.OnNotify(*reinterpret_cast<const NMHDR*>(m.lParam), m.lParam)) return LRESULT{0};
             return m.CallPrevious();
         }},
        {kKeyPressedMessage, Skip,
         [](D& d, M m) {
             d.OnKeyPressed(static_cast<int>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
             return LRESULT{0};
         }},
        {WM_ACTIVATE, Skip,
         [](D& d, M m) {
             // As a dialog does: the control that had the focus gets it back when the window is
             // activated again (after a message box, the file dialog or another program).
             if (LOWORD(m.wParam) == WA_INACTIVE) {
                 HWND focus = ::GetFocus();
                 if (focus && ::IsChild(d.hwnd_, focus)) d.lastFocus_ = focus;
             } else {
                 ::SetFocus(d.lastFocus_ && ::IsWindow(d.lastFocus_) && ::IsWindowVisible(d.lastFocus_) ? d.lastFocus_
                                                                                                       : d.tab_);
             }
             return LRESULT{0};
         }},
        {kIconsFoundMessage, Skip,
         [](D& d, M) {
             d.ShowFoundIcons();
             return LRESULT{0};
         }},
        {kFilesDroppedMessage, Skip,
         [](D& d, M m) {
             d.OnFilesDropped(reinterpret_cast<HDROP>(m.wParam), static_cast<int>(m.lParam));
             return LRESULT{0};
         }},
        {WM_TIMER, Skip,
         [](D& d, M m) {
             if (m.wParam != kTypingPauseTimer) return m.CallPrevious();
             ::KillTimer(d.hwnd_, kTypingPauseTimer);
             for (int n = 0; n < kSlotCount; ++n)
                 if (d.iconDue_[n]) d.RequestIcon(n);
             return LRESULT{0};
         }},
        {WM_CLOSE, Skip,
         [](D& d, M) {
             d.OnClose();
             return LRESULT{0};
         }},
        {WM_DPICHANGED, Skip,
         [](D& d, M m) {
             d.OnDpiChanged(DpiOfDpiChanged(m.wParam), *reinterpret_cast<const RECT*>(m.lParam));
             return LRESULT{0};
         }},
        {WM_ERASEBKGND, Skip,
         [](D& d, M m) {
             if (!d.backBrush_) return m.CallPrevious();
             RECT client;
             ::GetClientRect(d.hwnd_, &client);
             ::FillRect(reinterpret_cast<HDC>(m.wParam), &client, d.backBrush_.get());
             return LRESULT{1};
         }},
        {WM_DESTROY, Skip,
         [](D& d, M) {
             RemoveModelessDialog(d.hwnd_);
             // Lookups still under way drop what they find; the dialog does not wait for them.
             ::KillTimer(d.hwnd_, kTypingPauseTimer);
             d.iconLoader_.reset();
             // The skin lets go of the window while it still exists: its dispatcher comes out of
             // the chain and the frame's window properties go.
             if (d.skin_) d.skin_->Detach();
             return LRESULT{0};
         }},
        // The object itself goes once no handler of the dialog runs (OnFinalMessage).
        {WM_NCDESTROY, OldProc::CallAfter,
         [](D& d, M) {
             if (g_current == &d) g_current = nullptr;
             return LRESULT{0};
         }},
    };
    return rows;
}

LRESULT CALLBACK SettingsDialog::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Guarded(L"SettingsDialog::PageProc", [&] {
        // A page is only a frame: what its controls report belongs to the dialog.
        if (msg == WM_COMMAND || msg == WM_NOTIFY) return ::SendMessageW(::GetParent(hwnd), msg, wParam, lParam);
        // Files dropped anywhere on a page: the row under the point takes them.
        if (msg == WM_DROPFILES) {
            auto drop = reinterpret_cast<HDROP>(wParam);
            POINT at{};
            SettingsDialog* dialog = Current();
            const int slot = dialog && ::DragQueryPoint(drop, &at) ? dialog->SlotAtPagePoint(hwnd, at) : -1;
            return ::SendMessageW(::GetParent(hwnd), kFilesDroppedMessage, wParam, slot);
        }
        if (msg == WM_DRAWITEM) {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int id = static_cast<int>(item.CtlID);
            if (SlotWithId(SlotPlusId, id) >= 0 || FixedWithId(FixedPlusId, id) >= 0) {
                DrawPlusSign(item);
                return LRESULT{TRUE};
            }
        }
        if (msg == WM_CTLCOLORSTATIC) {
            const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            if (SlotWithId(SlotMarkId, id) >= 0 || FixedWithId(FixedMarkId, id) >= 0) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, kMarkColor);
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
            }
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }, [&] { return ::DefWindowProcW(hwnd, msg, wParam, lParam); });
}

}  // namespace tvx
