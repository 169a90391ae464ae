#include "entry/Startup.h"

#include "app/Module1.h"
#include "app/SingleInstance.h"
#include "entry/SettingsCommand.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "ui/main/FormMain.h"

namespace tvx {

int RunProgram() {
    // Export and import work on the settings only and open no window: they run beside the tray
    // program and never start it.
    if (auto code = RunSettingsCommand(ProgramArguments())) return *code;

    // The tray program runs once per session: a second start shows the first copy and ends.
    SingleInstance instance;
    if (!instance.First()) {
        SingleInstance::ShowRunningCopy(kFormMainClass);
        return 0;
    }

    // The two directory queries only check that the system is sane; their answers are not kept.
    wchar_t directory[256];
    if (::GetWindowsDirectoryW(directory, 255) == 0) ShowMessage(L"程序启动出错，请重新启动计算机，或查毒", MB_OK);
    if (::GetSystemDirectoryW(directory, 255) == 0) ShowMessage(L"程序启动出错，请重新启动计算机，或查毒", MB_OK);

    LoadEnableFlags();

    FormMain& form = FormMain::Instance();
    if (!form.Load()) return 1;
    return RunMessageLoop();
}

}  // namespace tvx
