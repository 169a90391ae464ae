#include "ui/main/TrayProgram.h"

#include "app/ProgramState.h"
#include "app/SettingsStore.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "runtime/ScopeExit.h"
#include "ui/main/BulletinFetcherProcess.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/settings/OpenSettings.h"

namespace tvx {

namespace {

constexpr wchar_t kSettingsReplacedReason[] = L"设置已被导入的设置文件替换，对话框中未保存的修改已放弃。";

// At a slow logon the shell answers an add late or not at all for a while: a failed add is tried
// again after these waits (2 minutes in all), and at every new taskbar meanwhile.
const std::vector<DWORD> kTrayRetryDelaysMs = {2000, 4000, 8000, 16000, 30000, 60000};
std::vector<DWORD> g_trayRetryDelays = kTrayRetryDelaysMs;

}  // namespace

TrayProgram::TrayProgram() : window_(*this) {}

TrayProgram& TrayProgram::Instance() {
    static TrayProgram program;
    return program;
}

bool TrayProgram::Start() {
    if (window_.hwnd()) return true;
    trayAdded_ = trayTried_ = false;
    trayActive_ = true;
    bulletinPending_ = false;
    StopTrayRetries();
    StopWatches();
    trayTip_ = kTrayTip;
    fullScreenYield_ = ReadFullScreenYield(AppSettings());
    if (!window_.Create()) return false;

    // A failed add is tried again meanwhile; the box comes only when no try succeeded.
    AddTrayIconNow();
    MainWindowHandle = window_.hwnd();  // registration and the hotkeys' actions find the window here
    RegisterGroups();
    if (!window_.hwnd()) return true;
    // The hidden window's content comes after the hotkeys, which then work sooner.
    window_.CreateContent();
    window_.BeginRunning();
    HotkeysSuspended = false;
    window_.AttachSkin();
    window_.ShowLoaded();
    UpdateWatches();
    // The news check comes last, once everything else works.
    StartBulletinCheck();
    return true;
}

bool TrayProgram::RegisterSlotHotkeys() {
    const bool done = !window_.Ending() && tvx::RegisterSlotHotkeys();
    AfterRegistrationChange();
    return done;
}

bool TrayProgram::UnregisterSlotHotkeys() {
    tvx::UnregisterSlotHotkeys();
    AfterRegistrationChange();
    return true;
}

bool TrayProgram::RegisterFixedHotkeys() {
    const bool done = !window_.Ending() && tvx::RegisterFixedHotkeys();
    AfterRegistrationChange();
    return done;
}

bool TrayProgram::UnregisterFixedHotkeys() {
    tvx::UnregisterFixedHotkeys();
    AfterRegistrationChange();
    return true;
}

void TrayProgram::RegisterGroups() {
    if (!RegisterSlotHotkeys()) ShowMessage(L"无法注册快捷键", MB_OK, L"Tolvenix");
    if (window_.hwnd() && !RegisterFixedHotkeys()) ShowMessage(L"无法注册开关机与Internet快捷键", MB_OK, L"Tolvenix");
}

void TrayProgram::ToggleHotkeys() {
    tvx::ToggleHotkeys(*this, *this);
    UpdateWatches();
}

void TrayProgram::TakeReplacedSettings() {
    // The boxes below let messages in: settings replaced again meanwhile are taken once these are.
    if (takingSettings_) {
        takeAgain_ = true;
        return;
    }
    takingSettings_ = true;
    const auto done = ScopeExit([this] { takingSettings_ = false; });
    do {
        takeAgain_ = false;
        if (window_.Ending()) break;
        // The open dialog's edits belong to the settings that are gone.
        CloseSettingsWithoutSaving(kSettingsReplacedReason);
        if (window_.Ending()) break;
        LoadEnableFlags();
        fullScreenYield_ = ReadFullScreenYield(AppSettings());
        UpdateWatches();
        // Resuming registers what the settings say then; the suspend hotkey, which stays
        // registered meanwhile, takes its new combination now.
        if (HotkeysSuspended) {
            if (!tvx::RegisterSuspendHotkey() && !window_.Ending())
                ShowMessage(L"无法注册开关机与Internet快捷键", MB_OK, L"Tolvenix");
            if (!window_.Ending()) ReportRefusedHotkeys();
            continue;
        }
        UnregisterSlotHotkeys();
        UnregisterFixedHotkeys();
        RegisterGroups();
        if (!window_.Ending()) ReportRefusedHotkeys();
    } while (takeAgain_);
    UpdateWatches();
}

void TrayProgram::StartBulletinCheck() {
    if (!window_.hwnd() || bulletinPending_) return;
    news_ = CurrentNewsPlaces();
    bulletinPending_ = true;
    StartBulletinFetch(news_, window_.hwnd(), kBulletinFetchedMessage);
}

// One answer per start is taken, and a box is shown only while the program runs.
void TrayProgram::OnBulletinFetched(bool downloaded) {
    if (!bulletinPending_) return;
    bulletinPending_ = false;
    if (!downloaded || window_.Ending()) return;
    if (auto text = BulletinToShow(news_.downloadFile, news_.shownCopy))
        ShowMessage(*text, MB_OK, kBulletinTitle, window_.hwnd());
}

void TrayProgram::OnCommand(UINT id) { RunCommand(id); }

void TrayProgram::OnSettingsReplaced() { TakeReplacedSettings(); }

void TrayProgram::SetTrayRetryDelays(std::vector<DWORD> delays) {
    if (delays.empty())
        g_trayRetryDelays = kTrayRetryDelaysMs;
    else
        g_trayRetryDelays = std::move(delays);
}

bool TrayProgram::AddTrayIconNow() {
    window_.LoadTrayIcons();
    trayTried_ = true;
    trayAdded_ = AddTrayIcon(window_.hwnd(), TrayIconFor(trayActive_), trayTip_);
    if (trayAdded_) {
        StopTrayRetries();
    } else if (!trayRetry_ && !g_trayRetryDelays.empty()) {
        trayRetriesDone_ = 0;
        trayRetry_ = std::make_shared<ThreadTimer>();
        trayRetry_->SetTickHandler([this] { RetryTrayIcon(); });
        trayRetry_->SetInterval(static_cast<long>(g_trayRetryDelays.front()));
    }
    return trayAdded_;
}

void TrayProgram::RetryTrayIcon() {
    if (!trayRetry_ || window_.Ending()) return;
    ++trayRetriesDone_;
    if (AddTrayIconNow()) return;
    if (trayRetriesDone_ < g_trayRetryDelays.size()) {
        trayRetry_->SetInterval(static_cast<long>(g_trayRetryDelays[trayRetriesDone_]));
        return;
    }
    // Every try failed: without the icon a hidden window would be lost, so it is shown.
    StopTrayRetries();
    ShowMessage(L"无法向任务栏加入图标", MB_OK, L"Tolvenix");
    if (window_.Ending()) return;
    window_.Show();
}

void TrayProgram::StopTrayRetries() {
    if (!trayRetry_) return;
    trayRetry_->SetInterval(0);
    trayRetry_.reset();
}

// The shell restarted or the taskbar's DPI changed: the icon is added again, at the new size.
void TrayProgram::OnTaskbarCreated() {
    if (window_.Ending()) return;
    AddTrayIconNow();
}

// The unload. Every step runs whatever the earlier ones did; after it nothing acts any more
// (MainWindowAlive() is false).
void TrayProgram::OnWindowDestroyed() {
    StopBulletinFetch();
    bulletinPending_ = false;
    StopWatches();
    tvx::UnregisterSlotHotkeys();
    tvx::UnregisterFixedHotkeys();
    tvx::UnregisterSuspendHotkey();
    StopTrayRetries();
    // An add that reported a failure may still have taken effect later.
    if (trayTried_) RemoveTrayIcon(window_.hwnd());
    trayAdded_ = trayTried_ = false;
    CloseSettingsDialog();
    MainWindowHandle = nullptr;
    QuitMessageLoop(0);  // also from inside a menu's or a box's loop
}

void TrayProgram::SetToggleCaption(const wchar_t* caption) {
    ::ModifyMenuW(window_.trayMenu(), kToggleHotkeysCommand, MF_BYCOMMAND | MF_STRING, kToggleHotkeysCommand, caption);
}

void TrayProgram::UpdateTrayIcon(bool active) {
    trayActive_ = active;
    if (trayAdded_) tvx::UpdateTrayIcon(window_.hwnd(), TrayIconFor(active), trayTip_);
}

HICON TrayProgram::TrayIconFor(bool active) const { return active ? window_.trayIcon() : window_.suspendedIcon(); }

}  // namespace tvx
