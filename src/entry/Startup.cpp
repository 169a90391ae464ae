#include "entry/Startup.h"

#include "app/ProgramState.h"
#include "app/SingleInstance.h"
#include "entry/SettingsCommand.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NewsBulletin.h"
#include "ui/main/TrayProgram.h"

#include <optional>
#include <string>
#include <vector>

namespace tvx {

namespace {

// The bulletin's fetch, which the tray program starts; nothing when the arguments ask for another.
std::optional<int> RunHelperMode(const std::vector<std::wstring>& arguments) {
    if (arguments.size() == 3 && arguments[0] == kFetchBulletinSwitch) return RunBulletinFetcher(arguments[1], arguments[2]);
    return std::nullopt;
}

}  // namespace

int RunProgram() {
    const std::vector<std::wstring> arguments = ProgramArguments();
    // Modes that do one piece of work and open no window (export and import of the settings, the
    // bulletin's fetch) run beside the tray program and never start it.
    if (auto code = RunHelperMode(arguments)) return *code;
    if (auto code = RunSettingsCommand(arguments)) return *code;

    // The tray program runs once per session: a second start shows the first copy and ends.
    SingleInstance instance;
    if (!instance.First()) {
        SingleInstance::ShowRunningCopy(kMainWindowClass);
        return 0;
    }

    // The two directory queries only check that the system is sane; their answers are not kept.
    wchar_t directory[256];
    if (::GetWindowsDirectoryW(directory, 255) == 0) ShowMessage(L"程序启动出错，请重新启动计算机，或查毒", MB_OK);
    if (::GetSystemDirectoryW(directory, 255) == 0) ShowMessage(L"程序启动出错，请重新启动计算机，或查毒", MB_OK);

    LoadEnableFlags();

    if (!TrayProgram::Instance().Start()) return 1;
    return RunMessageLoop();
}

}  // namespace tvx
