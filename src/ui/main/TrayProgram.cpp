#include "ui/main/TrayProgram.h"

#include "app/ProgramState.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "runtime/ScopeExit.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/settings/OpenSettings.h"

namespace tvx {

namespace {

constexpr wchar_t kSettingsReplacedReason[] = L"设置已被导入的设置文件替换，对话框中未保存的修改已放弃。";

}  // namespace

TrayProgram::TrayProgram() : window_(*this) {}

TrayProgram& TrayProgram::Instance() {
    static TrayProgram program;
    return program;
}

bool TrayProgram::Start() {
    if (window_.hwnd()) return true;
    trayAdded_ = false;
    trayActive_ = true;
    bulletinPending_ = false;
    if (!window_.Create()) return false;

    trayAdded_ = AddTrayIcon(window_.hwnd(), window_.trayIcon());
    if (!trayAdded_) {
        ShowMessage(L"无法向任务栏加入图标", MB_OK, L"Tolvenix");
        if (!window_.hwnd()) return true;
        window_.CreateContent();
        window_.Show();
    }
    MainWindowHandle = window_.hwnd();  // registration and the hotkeys' actions find the window here
    RegisterGroups();
    if (!window_.hwnd()) return true;
    // The hidden window's content comes after the hotkeys, which then work sooner.
    window_.CreateContent();
    window_.BeginRunning();
    HotkeysSuspended = false;
    window_.AttachSkin();
    window_.ShowLoaded();
    // The news check comes last, once everything else works.
    StartBulletinCheck();
    return true;
}

bool TrayProgram::RegisterSlotHotkeys() { return !window_.Ending() && tvx::RegisterSlotHotkeys(); }
bool TrayProgram::UnregisterSlotHotkeys() { return tvx::UnregisterSlotHotkeys(); }
bool TrayProgram::RegisterFixedHotkeys() { return !window_.Ending() && tvx::RegisterFixedHotkeys(); }
bool TrayProgram::UnregisterFixedHotkeys() { return tvx::UnregisterFixedHotkeys(); }

void TrayProgram::RegisterGroups() {
    if (!RegisterSlotHotkeys()) ShowMessage(L"无法注册快捷键", MB_OK, L"Tolvenix");
    if (window_.hwnd() && !RegisterFixedHotkeys()) ShowMessage(L"无法注册开关机与Internet快捷键", MB_OK, L"Tolvenix");
}

void TrayProgram::ToggleHotkeys() { tvx::ToggleHotkeys(*this, *this); }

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
        if (HotkeysSuspended) continue;  // resuming registers what the settings say then
        UnregisterSlotHotkeys();
        UnregisterFixedHotkeys();
        RegisterGroups();
        if (!window_.Ending()) ReportRefusedHotkeys();
    } while (takeAgain_);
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

// Without the icon a hidden window would be lost.
void TrayProgram::OnTaskbarCreated() { trayAdded_ = AddTrayIcon(window_.hwnd(), TrayIconFor(trayActive_)); }

// The unload. Every step runs whatever the earlier ones did; after it nothing acts any more
// (MainWindowAlive() is false).
void TrayProgram::OnWindowDestroyed() {
    StopBulletinFetch();
    bulletinPending_ = false;
    UnregisterSlotHotkeys();
    UnregisterFixedHotkeys();
    if (trayAdded_) RemoveTrayIcon(window_.hwnd());
    trayAdded_ = false;
    CloseSettingsDialog();
    MainWindowHandle = nullptr;
    QuitMessageLoop(0);  // also from inside a menu's or a box's loop
}

void TrayProgram::SetToggleCaption(const wchar_t* caption) {
    ::ModifyMenuW(window_.trayMenu(), kToggleHotkeysCommand, MF_BYCOMMAND | MF_STRING, kToggleHotkeysCommand, caption);
}

void TrayProgram::UpdateTrayIcon(bool active) {
    trayActive_ = active;
    tvx::UpdateTrayIcon(window_.hwnd(), TrayIconFor(active));
}

HICON TrayProgram::TrayIconFor(bool active) const { return active ? window_.trayIcon() : window_.suspendedIcon(); }

}  // namespace tvx
