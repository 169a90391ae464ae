#include "ui/settings/SettingsDialog.h"

#include "app/ResourceIds.h"
#include "runtime/Boundary.h"
#include "runtime/Dpi.h"
#include "runtime/Window.h"
#include "ui/settings/DialogLook.h"
#include "ui/settings/KeyCaptureBox.h"
#include "ui/settings/SettingsDialogLayout.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>

// Building the settings dialog's controls, each at the place SettingsDialogLayout gives it.

namespace tvx {

using namespace settings_ids;
using namespace settings_layout;

namespace {

const wchar_t* const kTabCaptions[kPageCount] = {L"通用设定", L"快捷键1-10", L"快捷键11-20"};
constexpr UINT_PTR kFirstTabTool = 100;

const wchar_t* const kFixedCaptions[kFixedCount] = {L"(3).关机热键", L"(4).重启热键", L"(5).上网热键",
                                                    L"(4).暂停/恢复热键"};

// Windows that take files dropped from Explorer. The messages of a drop are let through from
// processes of a lower integrity level, so that a copy of the program run as administrator takes
// drops from the user's Explorer too.
void AcceptDroppedFiles(HWND window) {
    ::DragAcceptFiles(window, TRUE);
    for (UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), 0x0049u /* WM_COPYGLOBALDATA */})
        ::ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
}

// A path box passes files dropped on it to the dialog (ref) for its row (id: its slot), as a drop
// beside it on the row: an edit control would take the drop as a message it does not know.
LRESULT CALLBACK PathBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ref) {
    return Guarded(L"SettingsDialog::PathBoxProc", [&]() -> LRESULT {
        if (msg == WM_DROPFILES)
            return ::SendMessageW(reinterpret_cast<HWND>(ref), kFilesDroppedMessage, wParam, static_cast<LPARAM>(id));
        if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(hwnd, &PathBoxProc, id);
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }, [&] { return ::DefSubclassProc(hwnd, msg, wParam, lParam); });
}

template <size_t N>
void AddStrings(HWND list, const std::array<const wchar_t*, N>& names) {
    for (const wchar_t* name : names) ComboBox_AddString(list, name);
}

}  // namespace

void SettingsDialog::CreateControls() {
    tab_ = controls_.Create({.parent = hwnd_,
                             .className = WC_TABCONTROLW,
                             .style = WS_CLIPSIBLINGS | WS_TABSTOP | TCS_TOOLTIPS,
                             .bounds = TabStrip(),
                             .id = kTab,
                             .font = font_.get()});
    for (int i = 0; i < kPageCount; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<wchar_t*>(kTabCaptions[i]);
        item.lParam = i;
        TabCtrl_InsertItem(tab_, i, &item);
    }
    TabCtrl_SetCurSel(tab_, kGeneralPage);
    // The first tab's tip, as a tool of the strip's own tooltip (the strip passes the mouse on to it);
    // its rectangle is set with the tabs' size.
    if (HWND tip = TabCtrl_GetToolTips(tab_)) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = tab_;
        tool.uId = kFirstTabTool;
        tool.lpszText = const_cast<wchar_t*>(kFirstTabTip);
        ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // The pages fill the tab strip's display area; the general page shows first.
    for (int p = 0; p < kPageCount; ++p) {
        pages_[p] = controls_.Create({.parent = hwnd_,
                                      .className = kSettingsPageClass,
                                      .style = WS_CLIPSIBLINGS,
                                      .exStyle = WS_EX_CONTROLPARENT,
                                      .bounds = PageArea(),
                                      .id = PageId(p)});
    }
    ShowPage(kGeneralPage);

    markTips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // The dialog's font: tips with Chinese and Latin text are measured as they are drawn.
    SetWindowFont(markTips_, font_.get(), FALSE);
    // Hidden, so not a control: it only holds the combinations tried for the marks.
    probe_ = ::CreateWindowExW(0, WC_STATICW, L"", WS_CHILD, 0, 0, 0, 0, hwnd_, nullptr, ::GetModuleHandleW(nullptr),
                               nullptr);
    CreateGeneralPage(pages_[kGeneralPage]);
    CreateSlotPage(pages_[kFirstSlotPage], kFirstSlotPage);
    CreateSlotPage(pages_[kSecondSlotPage], kSecondSlotPage);

    // Above the tab row, reachable from every page; the program's icon beside the caption.
    controls_.Create({.parent = hwnd_,
                      .className = WC_BUTTONW,
                      .text = L"设置完毕",
                      .style = BS_PUSHBUTTON | WS_TABSTOP,
                      .bounds = ApplyButton(),
                      .id = kApply,
                      .font = applyFont_.get()});
    FitExtrasToDpi();
    // The strip lies under the pages and the button, and clips them out when it paints.
    ::SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SettingsDialog::FitExtrasToDpi() {
    // The row of tabs as high as the layout has it, so that its display area is the pages' area.
    TabCtrl_SetPadding(tab_, controls_.Scaled(kTabPaddingX), controls_.Scaled(kTabPaddingY));
    TabCtrl_SetItemSize(tab_, 0, controls_.Scaled(kTabRowHeight));
    if (HWND tip = TabCtrl_GetToolTips(tab_)) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = tab_;
        tool.uId = kFirstTabTool;
        TabCtrl_GetItemRect(tab_, 0, &tool.rect);
        ::SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    ::SendMessageW(markTips_, TTM_SETMAXTIPWIDTH, 0, controls_.Scaled(kTipMaxWidth));

    // The icons replace those of the other DPI before these go. The button's icon goes in an image
    // list: Wine's button keeps a copy of every image BM_SETIMAGE gives it and never frees one (three
    // GDI objects for an icon), where it takes an image list as it is.
    const int size = controls_.Scaled(kApplyIconSize);
    UniqueImageList applyImage(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0));
    if (UniqueIcon icon = LoadIconAtSize(IDI_TVX_MAIN, size); applyImage && icon)
        ::ImageList_AddIcon(applyImage.get(), icon.get());
    BUTTON_IMAGELIST image{applyImage.get(), {controls_.Scaled(kApplyIconMargin), 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    Button_SetImageList(Control(kApply), &image);
    applyImage_ = std::move(applyImage);
    windowIcons_ = SetWindowIconsForDpi(hwnd_, IDI_TVX_MAIN, controls_.dpi());

    // The rows that show the missing-file icon take the one of this size before the other goes.
    UniqueIcon missing = MakeMissingFileIcon(SystemMetricForDpi(SM_CXSMICON, controls_.dpi()));
    for (int n = 0; n < kSlotCount; ++n)
        if (iconStates_[n] == PathIconState::Missing)
            ::SendMessageW(Control(SlotIconId(n)), STM_SETICON, reinterpret_cast<WPARAM>(missing.get()), 0);
    missingIcon_ = std::move(missing);
}

void SettingsDialog::CreateGeneralPage(HWND page) {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD rightCheckBox = BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP;
    const HFONT font = font_.get();
    const GeneralPageLayout at = GeneralPage();
    controls_.Create({.parent = page, .className = WC_STATICW, .text = L"(1)由快捷键启动的程序以:", .style = SS_LEFT,
                      .bounds = at.showModeLead, .id = kShowModeLead, .font = font});
    AddStrings(controls_.Create({.parent = page, .className = WC_COMBOBOXW, .style = list, .bounds = at.showMode,
                                 .id = kShowMode, .font = font}, kListFieldHeight),
               kShowModeNames);
    controls_.Create({.parent = page, .className = WC_STATICW, .text = L"方式启动", .style = SS_LEFT,
                      .bounds = at.showModeTail, .id = kShowModeTail, .font = font});
    controls_.Create({.parent = page, .className = WC_BUTTONW, .text = L"(2)用快捷键启动程序前始终询问；",
                      .style = rightCheckBox, .bounds = at.askBeforeLaunch, .id = kAskBeforeLaunch, .font = font});

    for (int f = 0; f < kFixedCount; ++f) {
        const FixedRowLayout row = FixedRow(f);
        controls_.Create({.parent = page, .className = WC_BUTTONW, .text = kFixedCaptions[f], .style = rightCheckBox,
                          .bounds = row.enable, .id = FixedEnableId(f), .font = font});
        AddStrings(controls_.Create({.parent = page, .className = WC_COMBOBOXW, .style = list | WS_DISABLED,
                                     .bounds = row.modifier, .id = FixedModifierId(f), .font = font}, kListFieldHeight),
                   kFixedModifierNames);
        controls_.Create({.parent = page, .className = WC_STATICW, .text = L"+", .style = SS_OWNERDRAW, .bounds = row.plus,
                          .id = FixedPlusId(f), .font = font});
        controls_.Keep(CreateKeyCaptureBox(page, controls_.Scaled(row.key), FixedKeyId(f), font, hwnd_), row.key, font);
        controls_.Create({.parent = page, .className = WC_STATICW, .text = L"内为键码", .style = SS_LEFT,
                          .bounds = row.keyName, .id = FixedKeyNameId(f), .font = font});
        // Empty until the row's combination will not work as expected; the reason is its tooltip.
        AddTip(controls_.Create({.parent = page, .className = WC_STATICW, .style = SS_LEFT | SS_NOTIFY,
                                 .bounds = row.mark, .id = FixedMarkId(f), .font = font}));
    }
    controls_.Create({.parent = page, .className = WC_BUTTONW, .text = L"全屏程序在前台时暂不响应快捷键",
                      .style = rightCheckBox, .bounds = at.fullScreenYield, .id = kFullScreenYield, .font = font});
    controls_.Create({.parent = page, .className = WC_STATICW, .text = L"在此输入URL:", .style = SS_LEFT,
                      .bounds = at.webAddressLabel, .id = kWebAddressLabel, .font = font});
    LimitToLaunch(controls_.Create({.parent = page, .className = WC_EDITW,
                                    .style = ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, .exStyle = WS_EX_CLIENTEDGE,
                                    .bounds = at.webAddress, .id = kWebAddress, .font = font}),
                  kWebAddressLimit);
}

void SettingsDialog::CreateSlotPage(HWND page, int pageIndex) {
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED;
    const HFONT font = font_.get();
    AcceptDroppedFiles(page);
    for (int r = 0; r < kRowsPerSlotPage; ++r) {
        const int n = SlotOnRow(pageIndex, r);
        const SlotRowLayout row = SlotRow(r);
        const std::wstring number = std::to_wstring(SlotNumber(n));
        controls_.Create({.parent = page, .className = WC_BUTTONW, .text = number.c_str(),
                          .style = BS_AUTOCHECKBOX | WS_TABSTOP, .bounds = row.enable, .id = SlotEnableId(n), .font = font});
        AddStrings(controls_.Create({.parent = page, .className = WC_COMBOBOXW,
                                     .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED,
                                     .bounds = row.modifier, .id = SlotModifierId(n), .font = font}, kListFieldHeight),
                   kSlotModifierNames);
        controls_.Create({.parent = page, .className = WC_STATICW, .text = L"+", .style = SS_OWNERDRAW, .bounds = row.plus,
                          .id = SlotPlusId(n), .font = font});
        controls_.Keep(CreateKeyCaptureBox(page, controls_.Scaled(row.key), SlotKeyId(n), font, hwnd_), row.key, font);
        // The program's icon; its tooltip says when nothing is at the path.
        AddTip(controls_.Create({.parent = page, .className = WC_STATICW, .style = SS_ICON | SS_CENTERIMAGE | SS_NOTIFY,
                                 .bounds = row.icon, .id = SlotIconId(n)}));
        HWND path = controls_.Create({.parent = page, .className = WC_EDITW,
                                      .style = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED,
                                      .exStyle = WS_EX_CLIENTEDGE, .bounds = row.path, .id = SlotPathId(n), .font = font});
        LimitToLaunch(path, kPathLimit);
        AcceptDroppedFiles(path);
        ::SetWindowSubclass(path, &PathBoxProc, static_cast<UINT_PTR>(n), reinterpret_cast<DWORD_PTR>(hwnd_));
        controls_.Create({.parent = page, .className = WC_BUTTONW, .text = L"...", .style = button, .bounds = row.browse,
                          .id = SlotBrowseId(n), .font = font});
        AddTip(controls_.Create({.parent = page, .className = WC_BUTTONW, .text = kOptionsButton, .style = button,
                                 .bounds = row.options, .id = SlotOptionsId(n), .font = font}));
        // Empty until the row's combination will not work as expected; the reason is its tooltip.
        AddTip(controls_.Create({.parent = page, .className = WC_STATICW, .style = SS_LEFT | SS_NOTIFY,
                                 .bounds = row.mark, .id = SlotMarkId(n), .font = font}));
    }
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

}  // namespace tvx
