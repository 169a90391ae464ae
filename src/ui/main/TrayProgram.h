#pragma once
// TrayProgram: the program that lives in the notification area for the whole run. It owns the main
// window, the hotkey registrations, the tray icon and the news bulletin's check of the start, and
// decides what the window's commands and program-wide events do (it is the window's delegate).

#include "hotkeys/Registration.h"
#include "ui/main/BulletinDecision.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayIcon.h"
#include "winmsg/ForegroundEvents.h"
#include "winmsg/ThreadTimer.h"

#include <windows.h>

#include <memory>
#include <vector>
#include <string>

namespace tvx {

class TrayProgram final : public IHotkeyRegistrar, private ITrayToggleView, private MainWindowDelegate {
public:
    static TrayProgram& Instance();

    // The load: the window created hidden, the tray icon, the hotkeys registered, then the window's
    // controls made (the hotkeys work sooner that way), the skin, the window shown, and last the
    // bulletin's check. A box of the load runs a message loop in which the session may end and the
    // window go: the load then stops and the program's loop ends at once on the quit message left
    // for it. False only when the window could not be created.
    bool Start();

    MainWindow& window() { return window_; }
    const MainWindow& window() const { return window_; }

    // The group operations of the settings dialog and the tray menu. Nothing is registered once the
    // window is going: a box of the settings dialog may return after it.
    bool RegisterSlotHotkeys() override;
    bool UnregisterSlotHotkeys() override;
    bool RegisterFixedHotkeys() override;
    bool UnregisterFixedHotkeys() override;
    // The settings dialog wrote its values: the full-screen option is read again.
    void SettingsApplied() override;

    // Does what the button or menu item of the command (MainWindowCommand) does; an unknown id
    // does nothing (TrayProgramCommands.cpp).
    void RunCommand(UINT id);
    // What "导入设置..." does once a file is chosen: the import, then a box with the outcome, owned
    // by the main window. A good import first makes the program take the new settings
    // (TakeReplacedSettings).
    void ImportSettingsFrom(const std::wstring& file);

    // The tray menu's "取消快捷键" / "恢复快捷键" (ToggleHotkeys of TrayIcon.h).
    void ToggleHotkeys();
    // The settings were replaced as a whole (an import, here or from the command line): an open
    // settings dialog closes without writing, the enable flags are read again and, unless the
    // hotkeys are suspended, both groups are registered again and what could not be taken is told
    // as at start.
    void TakeReplacedSettings();

    bool trayIconAdded() const { return trayAdded_; }
    // Whether the icon is being tried again after a failed add.
    bool trayIconRetrying() const { return trayRetry_ != nullptr; }
    // The waits between the tries after a failed add, in milliseconds: about two minutes in all
    // (kTrayRetryDelaysMs). Tests shorten them; an empty list puts the program's own back.
    static void SetTrayRetryDelays(std::vector<DWORD> delays);
    bool trayIconActive() const { return trayActive_; }
    const std::wstring& trayTip() const { return trayTip_; }

    // Stepping aside (TrayProgramForeground.cpp). While the full-screen option is on, a full-screen
    // program in front has the hotkeys let go (as the suspend does, but apart from it) and taken
    // again once another window is in front; a hotkey whose combination another program holds is
    // tried again at every change of the window in front and every kReclaimIntervalMs. The hooks
    // on the window in front exist only while either is needed, the timer only while a hotkey is
    // held elsewhere; neither while the user has the hotkeys suspended (but the option's hooks).
    bool fullScreenYield() const { return fullScreenYield_; }
    bool steppedAside() const { return steppedAside_; }
    bool foregroundHooked() const { return foreground_.Active(); }
    // The period of the tries of hotkeys held elsewhere; 0 while none runs.
    long reclaimInterval() const { return reclaim_ ? reclaim_->Interval() : 0; }
    static constexpr long kReclaimIntervalMs = 30000;
    // Tests shorten the period; 0 puts the program's own back.
    static void SetReclaimInterval(long milliseconds);

private:
    TrayProgram();
    // Both groups, telling a group that stopped on a stored value that is not a number.
    void RegisterGroups();
    // The news check of every start: the bulletin is fetched by a process of its own; the box comes
    // from the message loop once the fetch has ended (OnBulletinFetched).
    void StartBulletinCheck();
    HICON TrayIconFor(bool active) const;
    // The tray icon added with its images loaded at the notification area's size now. A failed add
    // starts the tries again (unless they run); the icon is taken away at the unload whenever an
    // add was tried.
    bool AddTrayIconNow();
    void RetryTrayIcon();
    void StopTrayRetries();

    // Stepping aside (TrayProgramForeground.cpp).
    // Whether the hooks and the timer are needed now; starts or stops them, and shows in the tray
    // icon's tip what is held elsewhere.
    void UpdateWatches();
    // A registration from elsewhere than stepping aside (the toggle, the dialog, an import, the
    // start) decides for itself: the program no longer counts itself stepped aside.
    void AfterRegistrationChange();
    // The hook's event: posts kForegroundChangedMessage once per change of what is in front.
    void HearForegroundEvent();
    void StepAside();
    void ComeBack();
    void RetryHeldElsewhere();
    void StopWatches();

    // MainWindowDelegate
    void OnCommand(UINT id) override;
    void OnBulletinFetched(bool downloaded) override;
    void OnSettingsReplaced() override;
    void OnTaskbarCreated() override;
    void OnForegroundChanged() override;
    bool PressBelongsToFront(UINT modifiers, UINT keyCode) override;
    void OnWindowDestroyed() override;
    // ITrayToggleView
    void SetToggleCaption(const wchar_t* caption) override;
    void UpdateTrayIcon(bool active) override;

    MainWindow window_;
    bool trayAdded_ = false;
    bool trayTried_ = false;                    // an add was tried: the shell may show the icon
    std::shared_ptr<ThreadTimer> trayRetry_;    // while a failed add is tried again
    size_t trayRetriesDone_ = 0;
    bool trayActive_ = true;
    bool bulletinPending_ = false;  // the fetch of this start has not answered yet
    bool takingSettings_ = false;   // TakeReplacedSettings runs (its boxes may let another come)
    bool takeAgain_ = false;        // settings were replaced again meanwhile
    NewsPlaces news_;
    std::wstring trayTip_ = kTrayTip;

    bool fullScreenYield_ = false;  // the option, as last read
    bool steppedAside_ = false;     // the hotkeys are let go for a full-screen program in front
    bool selfRegistering_ = false;  // stepping aside or back registers: no registration from elsewhere
    std::vector<RefusedHotkey> heldElsewhereBefore_;  // what another program held when stepping aside
    ForegroundEvents foreground_;
    std::shared_ptr<ThreadTimer> reclaim_;  // while a hotkey is held elsewhere
    HWND lastFront_ = nullptr;       // the window in front at the last event
    bool lastFullScreen_ = false;    // and whether it was a full-screen program's
    bool changePosted_ = false;      // kForegroundChangedMessage waits in the queue
    bool takingFront_ = false;       // OnForegroundChanged runs (its box lets others come)
    bool frontAgain_ = false;        // another change came meanwhile
};

}  // namespace tvx
