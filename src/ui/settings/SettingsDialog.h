#pragma once
// SettingsDialog: the modeless settings dialog, three pages on a tab strip (general options with the
// four fixed hotkeys, program slots 0 to 9, program slots 19 down to 10) and the apply button
// "设置完毕". It loads every value when it opens, gathers them from its controls and applies them
// (ui/settings/DialogValues.h). Its controls are built in SettingsDialogControls.cpp, at the places
// SettingsDialogLayout.h gives, with the ids of SettingsDialogIds.h.

#include "hotkeys/Registration.h"
#include "runtime/Handles.h"
#include "ui/settings/DialogLook.h"
#include "ui/settings/DialogValues.h"
#include "ui/settings/PathIcons.h"
#include "ui/settings/SettingsDialogIds.h"
#include "winmsg/WindowBase.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <memory>

namespace tvx {

class CaptionPainter;

inline const wchar_t kSettingsDialogClass[] = L"TolvenixFormPei";
inline const wchar_t kSettingsDialogCaption[] = L"　　　　设　　置";
// The window class of the three pages, and the tip of the first tab.
inline const wchar_t kSettingsPageClass[] = L"TolvenixPeiPage";
inline const wchar_t kFirstTabTip[] = L"设置一些通用选项";
// The options button of a row, and the same with options set.
inline const wchar_t kOptionsButton[] = L"选项";
inline const wchar_t kOptionsButtonSet[] = L"选项*";
// The tooltip of a row's icon when nothing is at the row's path.
inline const wchar_t kMissingFileTip[] = L"找不到这个文件";
// Told when more files were dropped on a row than it and the free rows below it take; the names of
// those left out follow, one per line.
inline const wchar_t kDropDidNotFitText[] = L"下面的文件没有空行可放，没有加入：";
// Asked when the dialog is closed with values that differ from those it loaded.
inline const wchar_t kDiscardQuestion[] = L"设置已更改。关闭并放弃更改吗？";

// Files dropped on a program row: wParam the HDROP (the handler frees it), lParam the slot, -1 for a
// drop beside the rows. The pages and the path boxes send it to the dialog.
constexpr UINT kFilesDroppedMessage = WM_APP + 3;

class SettingsDialog : public WindowBase<SettingsDialog> {
public:
    static constexpr wchar_t kWindowName[] = L"SettingsDialog";

    // The open dialog, or null.
    static SettingsDialog* Current();
    // Creates and shows the dialog, or shows the open one. owner may be null.
    static SettingsDialog* Open(IHotkeyRegistrar& registrar, HWND owner);
    // Destroys the open dialog without writing anything (deferred while an apply is running).
    static void Close();

    // A control of the dialog by id, wherever it sits.
    HWND Control(int id) const;
    const ChangeFlags& changes() const { return changes_; }
    int SlotKeyCode(int n) const { return slotKeyCodes_[n]; }
    const SlotOptions& Options(int n) const { return slotOptions_[n]; }

    // A combination (MOD_ flags, virtual key) for the key box that has the focus, handled as a key
    // pressed in it; false when no key box of the dialog has the focus.
    bool TakeCombination(UINT modifiers, UINT keyCode);

    // The values as the controls hold them now.
    DialogValues Gather() const;
    // The conflict marks set again (the system may answer otherwise now).
    void RefreshMarks() { UpdateMarks(); }
    // The caption painter of the skinned frame, made by every load; null once the window is gone.
    CaptionPainter* skin() const { return skin_.get(); }
    COLORREF backColor() const { return backColor_; }
    // The tooltips of the conflict marks and the options buttons (each window is a tool of its page).
    HWND markTips() const { return markTips_; }
    // The DPI the dialog is laid out for.
    int dpi() const { return controls_.dpi(); }
    // The image list of the apply button's icon, at the size of the DPI.
    HIMAGELIST applyImage() const { return applyImage_.get(); }
    // What the icon beside slot n's path shows, and the icon of a path where nothing is.
    PathIconState IconState(int n) const { return iconStates_[n]; }
    HICON missingFileIcon() const { return missingIcon_.get(); }

private:
    friend class WindowBase<SettingsDialog>;
    SettingsDialog(IHotkeyRegistrar& registrar);
    ~SettingsDialog();
    // The window owns the object: it goes with the window, once no handler of it runs.
    void OnFinalMessage() { delete this; }
    // The pages' class, and the common controls the dialog uses.
    static void RegisterClasses();
    bool Create(HWND owner);

    // Building the controls, at the places SettingsDialogLayout gives (SettingsDialogControls.cpp).
    void CreateControls();
    void CreateGeneralPage(HWND page);
    void CreateSlotPage(HWND page, int pageIndex);
    // What the controls' places do not cover: the tabs' row and padding, the first tab's tip, the
    // tooltips' width, the apply button's image and the window's icons, for the DPI.
    void FitExtrasToDpi();
    // The window moved to a monitor of another scale, or the scale changed (WM_DPICHANGED).
    void OnDpiChanged(int dpi, const RECT& suggested);
    void AddTip(HWND window);
    void SetTip(HWND window, const wchar_t* tip);

    // Loading: every control from the stored values, then the skin.
    void Load();
    void AttachSkin();
    void ShowSlotKey(int n, int keyCode);
    void ShowFixedKey(int f, const std::wstring& keyText);
    // A row's controls follow its enable box.
    void SetSlotEnabledState(int n, bool on);
    void SetFixedEnabledState(int f, bool on);
    void ShowPage(int page);
    // The page step pages on (Ctrl+Tab 1, Ctrl+Shift+Tab -1), as the tab strip would show it; the
    // focus goes along when it was on the page that goes.
    void StepPage(int step);
    // The dialog's own keys, before IsDialogMessage: Ctrl+Tab and the like switch pages.
    bool OnDialogKey(const MSG& msg);
    static bool FilterDialogKeys(HWND dialog, const MSG& msg);

    // The icons beside the paths: looked up for a row whose path changed (after a pause in typing),
    // for every row at load and at a new DPI, and shown when the lookup answers.
    void OnPathChanged(int n);
    void RequestIcon(int n);
    void RequestAllIcons();
    void ShowFoundIcons();
    void ShowIcon(int n, PathIcon found);
    // Files dropped on slot n's row (-1: outside the rows): n and the free rows below it take them.
    void OnFilesDropped(HDROP drop, int n);
    // A row of a page at a point of the page's client area, or -1.
    int SlotAtPagePoint(HWND page, POINT at) const;

    // A key pressed in the key box with this id, with the modifier keys held (MOD_ flags).
    void OnKeyPressed(int boxId, int keyCode, UINT modifiers);
    // Sets the marks beside every row from the combinations the rows hold now.
    void UpdateMarks();
    // Whether the system refuses a registration of the combination now: tried on a scratch window.
    bool RefusedBySystem(UINT modifiers, UINT keyCode) const;
    // Browsing for slot n's program: the open-file dialog, then the path box.
    void Browse(int n);
    // The options dialog of slot n; a new value counts as an edit of the row.
    void EditOptions(int n);
    // The options button of slot n: its mark and its tooltip.
    void ShowOptions(int n);
    // The apply button.
    void Apply();
    // Esc, the close box or the system menu: with values changed, only when the user agrees.
    void OnClose();

    void OnCommand(int id, int code);
    // A click on a button or check box of the dialog.
    void OnButton(int id);
    bool OnNotify(const NMHDR& header, LPARAM lParam);
    static MessageRows<SettingsDialog> MessageMap();
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    IHotkeyRegistrar& registrar_;
    HWND tab_ = nullptr;
    std::array<HWND, 3> pages_{};
    HWND lastFocus_ = nullptr;  // the control to get the focus back at the next activation
    HWND probe_ = nullptr;      // hidden window on which combinations are tried
    HWND markTips_ = nullptr;   // tooltips of the marks
    // Every control with its place at 96 DPI, laid out at the dialog's DPI.
    ScaledControls controls_;
    UniqueFont font_;
    UniqueFont applyFont_;
    UniqueImageList applyImage_;
    WindowIcons windowIcons_;
    std::unique_ptr<PathIconLoader> iconLoader_;
    std::array<UniqueIcon, kSlotCount> rowIcons_;
    std::array<PathIconState, kSlotCount> iconStates_{};
    std::array<bool, kSlotCount> iconDue_{};  // typed in, looked up when the typing pauses
    UniqueIcon missingIcon_;
    UniqueBrush backBrush_;
    COLORREF backColor_ = 0;
    std::unique_ptr<CaptionPainter> skin_;
    std::array<int, kSlotCount> slotKeyCodes_{};
    std::array<SlotOptions, kSlotCount> slotOptions_{};
    ChangeFlags changes_;
    DialogValues loaded_;  // what the controls held when loading ended
};

}  // namespace tvx
