// What the main window's buttons and menu items do (MainWindowCommands.h lists them): the tray
// program runs them, since most act on what it owns (the hotkeys, the settings, the window).

#include "ui/main/TrayProgram.h"

#include "app/ProgramState.h"
#include "app/SettingsStore.h"
#include "hotkeys/Actions.h"
#include "app/SettingsTransfer.h"
#include "runtime/Dialogs.h"
#include "runtime/FileDialog.h"
#include "ui/main/AutoStart.h"
#include "ui/main/Information.h"
#include "ui/main/MainWindowCommands.h"
#include "ui/settings/OpenSettings.h"

#include <string>

namespace tvx {

namespace {

// The file dialog of export (save) or import (open), owned by the main window; the chosen path, or
// empty when none was chosen or the program began to end meanwhile.
std::wstring AskSettingsFile(const MainWindow& window, bool forExport) {
    FileDialogRequest request;
    request.owner = window.hwnd();
    request.filter = L"设置文件 (*.ini)\0*.ini\0所有文件 (*.*)\0*.*\0";
    request.title = forExport ? L"导出设置" : L"导入设置";
    request.initialName = forExport ? L"Tolvenix.ini" : L"";
    request.defaultExtension = L"ini";
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (forExport ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    request.save = forExport;
    auto file = AskFileName(request);
    if (!file || window.Ending()) return {};
    return *file;
}

// What "导出设置..." does once a file is chosen: the export, then a box with the outcome.
void ExportSettingsTo(HWND owner, const std::wstring& file) {
    TransferResult result = ExportSettings(AppSettings(), file);
    ShowMessage(result.message, MB_OK | (result.code == kTransferDone ? MB_ICONINFORMATION : MB_ICONERROR), L"导出设置",
                owner);
}

}  // namespace

void TrayProgram::RunCommand(UINT id) {
    switch (id) {
        case kSetAutoStartCommand: SetAutoStartCommand(SystemAutoStartPlaces()); break;
        case kCancelAutoStartCommand: CancelAutoStartCommand(SystemAutoStartPlaces()); break;
        case kOpenSettingsCommand: OpenSettingsDialog(*this); break;
        case kClearSettingsCommand: ClearSettingsCommand(); break;
        case kExportSettingsCommand:
            if (std::wstring file = AskSettingsFile(window_, true); !file.empty()) ExportSettingsTo(window_.hwnd(), file);
            break;
        case kImportSettingsCommand:
            if (std::wstring file = AskSettingsFile(window_, false); !file.empty()) ImportSettingsFrom(file);
            break;
        case kHideCommand: window_.Hide(); break;
        case kHelpCommand:
            if (OpenHelp(window_.hwnd())) window_.Hide();
            break;
        case kAboutCommand: ShowAbout(window_.hwnd(), window_.largeIcon()); break;
        case kToggleHotkeysCommand: ToggleHotkeys(); break;
        case kExitCommand: window_.ConfirmExit(); break;
        case kOpenPublisherHomeCommand: OpenPublisherHome(); break;
        default:
            // An item of the tray menu's list of hotkeys: what a press of that hotkey does, whether
            // or not the hotkeys are suspended (a click is no hotkey).
            if (IsLaunchSlotCommand(id)) {
                const auto n = static_cast<int>(id - kFirstLaunchSlotCommand);
                if (SlotEnabled[static_cast<size_t>(n)]) LaunchSlot(n);
            } else if (IsFixedActionCommand(id)) {
                const auto f = static_cast<int>(id - kFirstFixedActionCommand);
                if (FixedEnabled[static_cast<size_t>(f)]) RunFixedHotkey(f);
            }
            break;
    }
}

void TrayProgram::ImportSettingsFrom(const std::wstring& file) {
    SettingsStore& store = AppSettings();
    TransferResult result = ImportSettings(file, store, WriterOf(store), SettingsBackupFolder());
    if (result.code == kTransferDone) TakeReplacedSettings();
    if (window_.Ending()) return;
    const UINT icon = result.code == kTransferDone      ? MB_ICONINFORMATION
                      : result.code == kTransferRefused ? MB_ICONWARNING
                                                        : MB_ICONERROR;
    ShowMessage(result.message, MB_OK | icon, L"导入设置", window_.hwnd());
}

}  // namespace tvx
