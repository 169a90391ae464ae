#include "entry/Startup.h"

#include "app/BulletinFetch.h"
#include "app/ProgramState.h"
#include "app/SettingsTransfer.h"
#include "app/SingleInstance.h"
#include "entry/SettingsCommand.h"
#include "runtime/Dialogs.h"
#include "runtime/MessageLoop.h"
#include "runtime/Path.h"
#include "runtime/SystemLibrary.h"
#include "runtime/Text.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayProgram.h"

#include <optional>
#include <string>
#include <vector>

namespace tvx {

namespace {

// A second start that cannot reach the running copy (one started as administrator, seen from the
// user's level, or one that does not answer).
constexpr wchar_t kRunningCopyUnreachable[] = L"Tolvenix 已在运行，但无法显示它的窗口（它可能以管理员身份运行）。";

// Whether file names a file (not a folder) whose folder exists.
bool IsFileInExistingFolder(const std::wstring& file) {
    const DWORD length = ::GetFullPathNameW(file.c_str(), 0, nullptr, nullptr);
    if (file.empty() || length == 0) return false;
    std::wstring full(length, L'\0');
    full.resize(::GetFullPathNameW(file.c_str(), length, full.data(), nullptr));
    const std::wstring folder = FolderOf(full);
    const DWORD folderAttributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    const DWORD fileAttributes = ::GetFileAttributesW(full.c_str());
    return folderAttributes != INVALID_FILE_ATTRIBUTES && (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (fileAttributes == INVALID_FILE_ATTRIBUTES || !(fileAttributes & FILE_ATTRIBUTE_DIRECTORY));
}

// The bulletin's fetch, which the tray program starts ("/fetch-bulletin FILE ADDRESS"); nothing when
// the arguments ask for another mode. Arguments other than an http or https address and a file in an
// existing folder are refused with exit code 1 before anything is touched.
std::optional<int> RunHelperMode(const std::vector<std::wstring>& arguments) {
    if (arguments.empty() || arguments[0] != kFetchBulletinSwitch) return std::nullopt;
    if (arguments.size() != 3 || !IsWebAddress(arguments[2]) || !IsFileInExistingFolder(arguments[1])) return 1;
    return RunBulletinFetcher(arguments[1], arguments[2]);
}

}  // namespace

int RunProgram() {
    // The system DLLs' own dependencies, and any DLL loaded by name, come from the system folder.
    RestrictDllSearchToSystemFolder();
    const std::vector<std::wstring> arguments = ProgramArguments();
    // Modes that do one piece of work and open no window (export and import of the settings, the
    // bulletin's fetch) run beside the tray program and never start it.
    if (auto code = RunHelperMode(arguments)) return *code;
    if (auto code = RunSettingsCommand(arguments)) return *code;

    // The tray program runs once per session: a second start shows the first copy and ends.
    SingleInstance instance;
    if (!instance.First()) {
        if (!SingleInstance::ShowRunningCopy(kMainWindowClass))
            ShowMessage(kRunningCopyUnreachable, MB_OK | MB_ICONINFORMATION, L"Tolvenix");
        return 0;
    }

    // The two directory queries only check that the system is sane; their answers are not kept.
    wchar_t directory[256];
    if (::GetWindowsDirectoryW(directory, 255) == 0) ShowMessage(L"程序启动出错，请重新启动计算机，或查毒", MB_OK);
    if (::GetSystemDirectoryW(directory, 255) == 0) ShowMessage(L"程序启动出错，请重新启动计算机，或查毒", MB_OK);

    // A write of the settings cut short (the program killed during "设置完毕" or an import) is
    // finished before anything reads them.
    FinishPendingSettings(AppSettings());
    LoadEnableFlags();

    if (!TrayProgram::Instance().Start()) return 1;
    return RunMessageLoop();
}

}  // namespace tvx
