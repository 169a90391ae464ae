#pragma once
// MainWindow: the main window (class "TolvenixFormMain"): the introduction, the publisher's picture
// and five buttons under a menu bar, in the skinned frame, and the owner of the tray icon's popup
// menu. The message loop treats it as a dialog: Tab, Enter, Space and Esc work among its buttons.
// Its procedure is WindowBase's, reading one message table (MessageMap in MainWindow.cpp). The window
// handles what concerns itself (painting, hiding, closing, the tray icon's clicks) and hands a
// hotkey press to the hotkeys layer; what concerns the program (commands, the unload, the
// bulletin, replaced settings, a new taskbar) goes to its delegate, the tray program.

#include "runtime/Handles.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/TrayHotkeyItems.h"
#include "ui/main/TrayIcon.h"
#include "winmsg/WindowBase.h"

#include <windows.h>

#include <memory>

namespace tvx {

class CaptionPainter;

inline const wchar_t kMainWindowClass[] = L"TolvenixFormMain";

// Posted to the window when the bulletin's fetching process has ended; wParam 1 when a download is
// in place.
constexpr UINT kBulletinFetchedMessage = WM_APP + 0x10;
// Posted to the window when another window may have come to the front (ForegroundEvents): the
// program looks at what is in front from its message loop, where it may show a box.
constexpr UINT kForegroundChangedMessage = WM_APP + 0x11;

// What the main window leaves to the program that owns it.
class MainWindowDelegate {
public:
    virtual ~MainWindowDelegate() = default;
    // A button, a menu-bar item or a tray-menu item was chosen (MainWindowCommand).
    virtual void OnCommand(UINT id) = 0;
    // The bulletin's fetching process has ended; downloaded: a new bulletin is in place.
    virtual void OnBulletinFetched(bool downloaded) = 0;
    // Another process imported settings: they were replaced as a whole.
    virtual void OnSettingsReplaced() = 0;
    // The shell has (re)started and shows no icon of this program.
    virtual void OnTaskbarCreated() = 0;
    // kForegroundChangedMessage: another window may be in front.
    virtual void OnForegroundChanged() = 0;
    // A hotkey press (MOD_ flags, virtual key) that the window in front should have had: true when
    // the program gave the press to it instead of acting.
    virtual bool PressBelongsToFront(UINT modifiers, UINT keyCode) = 0;
    // WM_DESTROY: the program unloads while the window still exists, after the skin has let go of
    // it and before its menus go.
    virtual void OnWindowDestroyed() = 0;
};

class MainWindow : public WindowBase<MainWindow> {
public:
    static constexpr wchar_t kWindowName[] = L"MainWindow";

    explicit MainWindow(MainWindowDelegate& delegate);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Registers the window class, loads the icons, makes both menus and creates the window, hidden
    // and without its controls. False when the window could not be created.
    bool Create();
    // The controls and what they are drawn with (MainWindowLayout); made once.
    void CreateContent();
    // From now until the unload, hotkeys and the tray icon's clicks act. Before, a box of the load
    // runs a message loop in which a tray menu would act on a window that is not whole yet.
    void BeginRunning();
    // Puts the skinned frame on and sizes the window for it.
    void AttachSkin();
    // The first showing at the end of the load; once the message loop runs, the hotkeys that could
    // not be taken are told, so the ones that were taken already work while that box is open.
    void ShowLoaded();
    void Show();
    void Hide();
    // The exit question of the tray menu: Yes destroys the window, which ends the program.
    void ConfirmExit();
    // Loads both tray images again at the notification area's current size (TrayIconSize); the
    // images they replace go now, so the icon must be added or changed with the new ones.
    void LoadTrayIcons();

    // True while there is no window and once its unload has begun: nothing new may start then.
    bool Ending() const { return !hwnd_ || stage_ == Stage::Unloading; }
    HWND control(int id) const { return hwnd_ ? ::GetDlgItem(hwnd_, id) : nullptr; }
    HMENU mainMenu() const { return mainMenu_.get(); }
    HMENU trayMenu() const { return trayMenu_.get(); }
    HICON largeIcon() const { return largeIcon_.get(); }
    HICON smallIcon() const { return smallIcon_.get(); }
    // The tray icon's two images, at the size the notification area had at the last LoadTrayIcons.
    HICON trayIcon() const { return trayIcon_.get(); }
    HICON suspendedIcon() const { return suspendedIcon_.get(); }
    COLORREF backColor() const { return backColor_; }
    // The skin sets its own background; the next paint puts the window's colour back.
    void SetBackColor(COLORREF color) { backColor_ = color; }
    // The caption painter of the skinned frame while the window exists, else null.
    CaptionPainter* skin() const { return skin_.get(); }

private:
    friend class WindowBase<MainWindow>;
    enum class Stage { Loading, Running, Unloading };
    using Message = WindowMessage;
    static MessageRows<MainWindow> MessageMap();

    void OnHotkey(WPARAM wParam, LPARAM lParam);
    void OnTrayIcon(WPARAM wParam, LPARAM lParam);
    // The tray menu at the pointer, or at the icon (where the shell tells its place).
    void ShowTrayMenu(bool atIcon);
    void OnCommand(int id, int code, HWND control);
    LRESULT OnActivate(const Message& m, bool active);
    LRESULT OnControlColor(const Message& m, HDC dc, HWND control);
    LRESULT OnMouseWheel(const Message& m, POINT at);
    LRESULT OnSetCursor(const Message& m, HWND over);
    void OnPaint();
    void OnLButtonUp();
    LRESULT OnSysCommand(const Message& m, UINT command);
    void OnClose();
    void OnEndSession(bool ending);
    void OnShowRunningCopy();
    void OnDestroy();
    LRESULT OnNcDestroy(const Message& m);
    int AskExit() const;
    void SetWindowIcons(int dpi);
    void OnDpiChanged(int dpi, const RECT& suggested);

    MainWindowDelegate& delegate_;
    Stage stage_ = Stage::Loading;
    UniqueMenu mainMenu_;
    UniqueMenu trayMenu_;
    // The tray menu's list of hotkeys while the menu is open.
    TrayHotkeyItems hotkeyItems_;
    // The window's icons at its DPI, and the tray icon's while the hotkeys are active and suspended.
    UniqueIcon largeIcon_, smallIcon_, trayIcon_, suspendedIcon_;
    TrayClicks trayClicks_;
    MainWindowLayout layout_;
    // Made at every load and kept until the window is gone; detached while the window still
    // exists, first thing in the unload.
    std::unique_ptr<CaptionPainter> skin_;
    COLORREF backColor_ = kMainWindowBackColor;
    bool closeFromControlMenu_ = false;
    bool clickStarted_ = false;
    HWND lastFocus_ = nullptr;  // the control to get the focus back at the next activation
};

}  // namespace tvx
