#include "entry/Startup.h"

#include "app/Module1.h"
#include "app/SingleInstance.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "ui/main/FormMain.h"
#include "ui/main/NewsBulletin.h"
#include "runtime/Handles.h"

#include <shellapi.h>

#include <optional>
#include <string>

namespace tvx {

namespace {

// Modes that do one piece of work for the tray program and open no window; nothing when the
// command line asks for none.
std::optional<int> RunHelperMode() {
    int count = 0;
    UniqueLocal<LPWSTR*> args(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!args || count < 2) return std::nullopt;
    if (count == 4 && std::wstring(args.get()[1]) == kFetchBulletinSwitch)
        return RunBulletinFetcher(args.get()[2], args.get()[3]);
    return std::nullopt;
}

}  // namespace

int RunProgram() {
    if (auto code = RunHelperMode()) return *code;
    // The tray program runs once per session: a second start shows the first copy and ends. Modes
    // that only work on the settings and open no window belong before this check.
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
