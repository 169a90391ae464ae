#pragma once
// MainWindow: the main window (class "TolvenixFormMain"), an information panel with five buttons and
// two menus, and the owner of everything that lives for the whole run (hotkey registrations, the
// dispatching procedure, the tray icon and its menu, the skinned frame).

#include "hotkeys/Registration.h"
#include "runtime/Handles.h"
#include "runtime/Picture.h"
#include "ui/main/NewsBulletin.h"
#include "ui/main/TrayIcon.h"

#include <windows.h>

#include <memory>
#include <string>

namespace tvx {

class CaptionPainter;

inline const wchar_t kMainWindowClass[] = L"TolvenixFormMain";

// Command ids: menu items, tray menu items and the buttons. Beside each, the item's name on the
// form: szzqd / cxzqd set / cancel auto-start (设置 / 撤消自启动), QS clear the settings, OP open the
// settings dialog, Hp help, Ab about; the tray menu's items start with "Task" (QxKjj 取消快捷键, the
// suspend toggle; ExP exit the program). Export and import of the settings came later and have no
// form names.
enum MainWindowCommand : UINT {
    kCmdSetAutoStart = 1001,  // szzqd
    kCmdCancelAutoStart,      // cxzqd
    kCmdClearSettings,        // QS
    kCmdOpenSettings,         // OP
    kCmdHelp,                 // Hp
    kCmdAbout,                // Ab
    kCmdExportSettings,       // 导出设置...
    kCmdImportSettings,       // 导入设置...
    kCmdTaskToggle = 1101,    // TaskQxKjj
    kCmdTaskSetAutoStart,     // TaskSzzqd
    kCmdTaskCancelAutoStart,  // TaskCxzqd
    kCmdTaskClearSettings,    // TaskQcsz
    kCmdTaskSettings,         // TaskXx
    kCmdTaskHelp,             // TaskHelp
    kCmdTaskAbout,            // TaskAbout
    kCmdTaskExit,             // TaskExP
    kCmdTaskExportSettings,   // 导出设置...
    kCmdTaskImportSettings,   // 导入设置...
};
// Control ids, with the controls' names on the form.
enum MainWindowControl : int {
    kCommand1 = 2000,  // Command1(0) to (3), ids 2000 to 2003: 设置自启动, 撤消自启动, 热键设置, 清除设置
    kCommand2 = 2010,  // Command2: the tall button "隐藏" that hides the window
    kText1 = 2020,     // Text1: the multi-line introduction text, which never keeps the focus
    kText2 = 2021,     // Text2: a small edit box below the visible area that takes the focus instead
    kImage2 = 2030,    // Image2: the publisher's picture; a click opens the publisher's home page
};

class MainWindow final : public IHotkeyRegistrar, private ITrayToggleView {
public:
    static MainWindow& Instance();

    // The load sequence: tray icon, hotkeys, the dispatching procedure, the window shown, then
    // the news check started. False only when the window could not be created.
    bool Load();
    HWND hwnd() const { return hwnd_; }

    // Public operations used by the tray menu and the settings dialog.
    bool RegisterSlotHotkeys() override;
    bool UnregisterSlotHotkeys() override;
    bool RegisterFixedHotkeys() override;
    bool UnregisterFixedHotkeys() override;
    // StartBulletinCheck (after the bulletin file MsgboxText.txt): the news check of every start; fetches
    // the bulletin on a thread of its own; the box comes from the message loop once it has arrived.
    void StartBulletinCheck();

    // The tray icon's events (MainWindowProc calls these).
    void ShowTrayMenu();
    void ShowFromTray();

    // Runs a menu, tray-menu or button command as its Click would.
    void RunCommand(UINT id);
    // What "导出设置..." and "导入设置..." do once a file is chosen: the work, then a box with the
    // outcome. A good import first makes the program take the new settings (TakeReplacedSettings).
    void ExportSettingsTo(const std::wstring& file);
    void ImportSettingsFrom(const std::wstring& file);
    // The settings were replaced as a whole (an import, here or from the command line): an open
    // settings dialog closes without writing, the enable flags are read again and, unless the
    // hotkeys are suspended, both groups are registered again and what could not be taken is told
    // as at start.
    void TakeReplacedSettings();
    // Draws the client area (background, the frames around the picture and the text) into dc.
    void PaintClient(HDC dc, const RECT& area) const;

    HMENU mainMenu() const { return mainMenu_.get(); }
    HMENU trayMenu() const { return trayMenu_.get(); }
    HWND control(int id) const { return hwnd_ ? ::GetDlgItem(hwnd_, id) : nullptr; }
    bool trayIconAdded() const { return trayAdded_; }
    bool trayIconActive() const { return trayActive_; }
    COLORREF backColor() const { return backColor_; }
    // The skin sets its own background; the next paint puts the form's colour back.
    void SetBackColor(COLORREF color) { backColor_ = color; }
    // The caption painter of the skinned frame while the window exists, else null.
    CaptionPainter* skin() const { return skin_.get(); }

private:
    MainWindow();
    ~MainWindow();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    bool CreateFormWindow();
    void CreateResources();
    void ReleaseResources();
    void CreateContent();
    void CreateControls();
    void CreateMenus();
    void RegisterGroups();
    // The file dialog of export (save) or import (open); the chosen path, or empty.
    std::wstring AskSettingsFile(bool forExport);
    void AttachSkin();
    void FitHeight();
    void CreateIntroduction(const RECT& r, DWORD scrollBar);
    void FitIntroduction();
    void Unload();
    void OnClose();
    void ConfirmExit();
    void Hide();
    void OnPaint();
    void OnBulletinFetched(bool downloaded);
    bool DrawItem(const DRAWITEMSTRUCT& item);
    // ITrayToggleView
    void SetToggleCaption(const wchar_t* caption) override;
    void UpdateTrayIcon(bool active) override;

    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    UniqueMenu mainMenu_;
    UniqueMenu trayMenu_;
    UniqueIcon iconLarge_, iconSmall_, suspendedIcon_;
    UniqueFont formFont_, buttonFont_, hideButtonFont_, textFont_;
    UniqueBrush textBrush_;
    Picture picture_;  // Image2
    // Made at every load and kept until the window is gone; detached while the window still
    // exists, before the window procedures are unwound.
    std::unique_ptr<CaptionPainter> skin_;
    COLORREF backColor_ = 0;
    bool trayAdded_ = false;
    bool trayActive_ = true;
    bool closeFromControlMenu_ = false;
    bool clickStarted_ = false;
    bool exiting_ = false;          // the unload has begun
    bool bulletinPending_ = false;  // the fetch of this start has not answered yet
    bool takingSettings_ = false;   // TakeReplacedSettings runs (its boxes may let another come)
    bool takeAgain_ = false;        // settings were replaced again meanwhile
    NewsPlaces news_;
    UINT taskbarCreated_ = 0;
};

}  // namespace tvx
