#pragma once
// SettingsDialog: the modeless settings dialog, three pages on a tab strip (general options with the three
// fixed hotkeys, program slots 0 to 9, program slots 19 down to 10) and the apply button "设置完毕".

#include "hotkeys/Registration.h"
#include "runtime/Handles.h"
#include "ui/settings/DialogValues.h"

#include <windows.h>

#include <array>
#include <memory>

namespace tvx {

class CaptionPainter;

// Control ids, also used by tests to find the controls (they sit inside the page frames). Beside
// each, the control's name on the form: a type prefix (Cb drop-down list, Txt text box, Chk or Check
// check box, Lbl or Label label, Cmd or Command button, Frame page) and an abbreviation: Qz 前缀,
// the prefix (modifier); Hz 后缀, the suffix (key); Pow the fixed "power" hotkeys; Iet the web
// (Internet) address; SM the show mode.
namespace settings_ids {
constexpr int kTab = 100;
constexpr int kOk = 101;                       // CmdOk
constexpr int kPage = 110;                     // Frame1(0..2): 110 + page
constexpr int kShowMode = 120;                 // CbSM
constexpr int kAsk = 121;                      // Check2
constexpr int kShowModeLead = 122;             // Label1(0)
constexpr int kShowModeTail = 123;             // Label2
constexpr int kFixedEnable = 130;              // ChkHs(f): 130 + f, fixed hotkey f's enable box
constexpr int kFixedModifier = 140;            // CbPow(f)
constexpr int kFixedKey = 150;                 // TxtPow(f)
constexpr int kFixedLabel = 160;               // LblPow(i): 160 + i, i = 0 to 6
constexpr int kWebAddress = 170;               // TxtIet
constexpr int kSlotEnable = 200;               // Check1(n): 200 + n
constexpr int kSlotModifier = 300;             // CbQz(n)
constexpr int kSlotKey = 400;                  // TxtHz(n)
constexpr int kSlotPath = 500;                 // Text1(n)
constexpr int kSlotBrowse = 600;               // Command1(n)
constexpr int kSlotPlus = 700;                 // Label1(4..23): 700 + index
constexpr int kFixedMark = 180;                // conflict mark beside fixed row f: 180 + f
constexpr int kSlotMark = 800;                 // conflict mark beside slot row n: 800 + n
constexpr int kSlotOptions = 900;              // launch options button of slot n: 900 + n
}  // namespace settings_ids

inline const wchar_t kSettingsDialogClass[] = L"TolvenixFormPei";
inline const wchar_t kSettingsDialogCaption[] = L"　　　　设　　置";
inline const wchar_t kRefusedKeyText[] = L"不是许可的键";
// The marks beside a row whose combination will not work as the user expects.
inline const wchar_t kTakenMark[] = L"×已被占用";
inline const wchar_t kDuplicateMark[] = L"×重复";
inline const wchar_t kBareKeyMark[] = L"×无前缀";
// The options button of a row, and the same with options set.
inline const wchar_t kOptionsButton[] = L"选项";
inline const wchar_t kOptionsButtonSet[] = L"选项*";

class SettingsDialog {
public:
    // The open dialog, or null.
    static SettingsDialog* Current();
    // Creates and shows the dialog, or shows the open one. owner may be null.
    static SettingsDialog* Open(IHotkeyRegistrar& registrar, HWND owner);
    // Destroys the open dialog without writing anything (deferred while an apply is running).
    static void Close();

    HWND hwnd() const { return hwnd_; }
    // A control of the dialog by id, wherever it sits.
    HWND Control(int id) const;
    const ChangeFlags& changes() const { return changes_; }
    int SlotKeyCode(int n) const { return slotKeyCodes_[n]; }
    const SlotOptions& Options(int n) const { return slotOptions_[n]; }

    // The values as the controls hold them now.
    DialogValues Gather() const;
    // The caption painter of the skinned frame, made by every load; null once the window is gone.
    CaptionPainter* skin() const { return skin_.get(); }
    COLORREF backColor() const { return backColor_; }
    // The tooltips of the conflict marks and the options buttons (each window is a tool of its page).
    HWND markTips() const { return markTips_; }

private:
    // Key capture, as a key-down in the key box of slot n or fixed hotkey f, with the modifier
    // keys held at that moment (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN).
    void CaptureSlotKey(int n, int code, UINT modifiers);
    void CaptureFixedKey(int f, int code, UINT modifiers);
    // Sets the marks beside every row from the combinations the rows hold now.
    void UpdateMarks();
    // Whether another program holds the combination: tried on a scratch window of the dialog.
    bool TakenElsewhere(UINT modifiers, UINT keyCode) const;
    void SetMark(int markId, const wchar_t* text, const wchar_t* tip);
    // Browsing for slot n's program: the open-file dialog, then the path box.
    void Browse(int n);
    // The options dialog of slot n; a new value counts as an edit of the row.
    void EditOptions(int n);
    // The options button of slot n: its mark and its tooltip.
    void ShowOptions(int n);
    // The apply button.
    void Apply();

    SettingsDialog(IHotkeyRegistrar& registrar);
    ~SettingsDialog();
    bool Create(HWND owner);
    void CreateControls();
    void CreateGeneralPage(HWND page);
    void CreateSlotPage(HWND page, int firstSlot, int step);
    HWND Make(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, int id,
              HFONT font = nullptr);
    void MakeKeyBox(HWND page, int x, int y, int width, int id);
    void MakeMark(HWND page, int x, int y, int width, int id);
    void AddTip(HWND window);
    void SetTip(HWND window, const wchar_t* tip);
    void Load();
    void AttachSkin();
    void SetSlotEnabledState(int n, bool on);
    void SetFixedEnabledState(int f, bool on);
    void ShowPage(const wchar_t* key);
    void OnCommand(int id, int code);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ref);
    static void RegisterClasses();

    IHotkeyRegistrar& registrar_;
    HWND hwnd_ = nullptr;
    HWND tab_ = nullptr;
    std::array<HWND, 3> pages_{};
    HWND lastFocus_ = nullptr;  // the control to get the focus back at the next activation
    HWND probe_ = nullptr;      // hidden window on which combinations are tried
    HWND markTips_ = nullptr;   // tooltips of the marks
    UniqueFont font_;
    UniqueFont okFont_;
    UniqueBrush backBrush_;
    COLORREF backColor_ = 0;
    std::unique_ptr<CaptionPainter> skin_;
    std::array<int, kSlotCount> slotKeyCodes_{};
    std::array<SlotOptions, kSlotCount> slotOptions_{};
    ChangeFlags changes_;
    bool busy_ = false;          // a message of the dialog is being handled
    bool closePending_ = false;  // close once that handler has returned
    bool orphaned_ = false;      // the window is gone; delete once that handler has returned
};

}  // namespace tvx
