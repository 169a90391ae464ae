#include "ui/main/MainWindowCommands.h"

#include "app/SettingsStore.h"
#include "app/SettingsTransfer.h"
#include "runtime/Dialogs.h"
#include "runtime/FileDialog.h"
#include "ui/main/AutoStart.h"
#include "ui/main/Information.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/TrayProgram.h"
#include "ui/settings/OpenSettings.h"

#include <initializer_list>
#include <iterator>

namespace tvx {

namespace {

struct MenuEntry {
    UINT id;
    const wchar_t* text;  // null: a separator
};

// The items of the settings' actions, as both menus list them before their settings dialog item.
const MenuEntry kSettingsEntries[] = {
    {kSetAutoStartCommand, L"设置自启动"},
    {kCancelAutoStartCommand, L"撤消自启动"},
    {0, nullptr},
    {kClearSettingsCommand, L"清除设置"},
    {0, nullptr},
    {kExportSettingsCommand, L"导出设置..."},
    {kImportSettingsCommand, L"导入设置..."},
    {0, nullptr},
};

void Append(HMENU menu, const MenuEntry* first, const MenuEntry* last) {
    for (const MenuEntry* e = first; e != last; ++e)
        ::AppendMenuW(menu, e->text ? MF_STRING : MF_SEPARATOR, e->id, e->text);
}

void Append(HMENU menu, std::initializer_list<MenuEntry> entries) { Append(menu, entries.begin(), entries.end()); }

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

}  // namespace

UniqueMenu CreateMainMenu() {
    HMENU settings = ::CreatePopupMenu();
    Append(settings, std::begin(kSettingsEntries), std::end(kSettingsEntries));
    Append(settings, {{kOpenSettingsCommand, L"快捷键设置..."}});
    HMENU help = ::CreatePopupMenu();
    Append(help, {{kHelpCommand, L"帮助"}, {0, nullptr}, {kAboutCommand, L"关于..."}});
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"设置(&S)");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"帮助(&B)");
    return UniqueMenu(bar);
}

UniqueMenu CreateTrayMenu() {
    UniqueMenu menu(::CreatePopupMenu());
    Append(menu.get(), {{kToggleHotkeysCommand, kSuspendCaption}, {0, nullptr}});
    Append(menu.get(), std::begin(kSettingsEntries), std::end(kSettingsEntries));
    Append(menu.get(), {{kOpenSettingsCommand, L"快捷键设置"},
                        {0, nullptr},
                        {kHelpCommand, L"帮助"},
                        {kAboutCommand, L"关于..."},
                        {0, nullptr},
                        {kExitCommand, L"退出程序"}});
    return menu;
}

void RunMainWindowCommand(TrayProgram& program, UINT id) {
    MainWindow& window = program.window();
    switch (id) {
        case kSetAutoStartCommand: SetAutoStartCommand(SystemAutoStartPlaces()); break;
        case kCancelAutoStartCommand: CancelAutoStartCommand(SystemAutoStartPlaces()); break;
        case kOpenSettingsCommand: OpenSettingsDialog(program); break;
        case kClearSettingsCommand: ClearSettingsCommand(); break;
        case kExportSettingsCommand:
            if (std::wstring file = AskSettingsFile(window, true); !file.empty()) ExportSettingsTo(window.hwnd(), file);
            break;
        case kImportSettingsCommand:
            if (std::wstring file = AskSettingsFile(window, false); !file.empty()) ImportSettingsFrom(program, file);
            break;
        case kHideCommand: window.Hide(); break;
        case kHelpCommand:
            if (OpenHelp(window.hwnd())) window.Hide();
            break;
        case kAboutCommand: ShowAbout(window.hwnd(), window.largeIcon()); break;
        case kToggleHotkeysCommand: program.ToggleHotkeys(); break;
        case kExitCommand: window.ConfirmExit(); break;
        case kOpenPublisherHomeCommand: OpenPublisherHome(); break;
        default: break;
    }
}

void ExportSettingsTo(HWND owner, const std::wstring& file) {
    TransferResult result = ExportSettings(AppSettings(), file);
    ShowMessage(result.message, MB_OK | (result.code == kTransferDone ? MB_ICONINFORMATION : MB_ICONERROR), L"导出设置",
                owner);
}

void ImportSettingsFrom(TrayProgram& program, const std::wstring& file) {
    SettingsStore& store = AppSettings();
    TransferResult result = ImportSettings(file, store, WriterOf(store), SettingsBackupFolder());
    if (result.code == kTransferDone) program.TakeReplacedSettings();
    if (program.window().Ending()) return;
    const UINT icon = result.code == kTransferDone      ? MB_ICONINFORMATION
                      : result.code == kTransferRefused ? MB_ICONWARNING
                                                        : MB_ICONERROR;
    ShowMessage(result.message, MB_OK | icon, L"导入设置", program.window().hwnd());
}

}  // namespace tvx
