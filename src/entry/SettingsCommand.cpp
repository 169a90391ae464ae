#include "entry/SettingsCommand.h"

#include "app/SettingsTransfer.h"
#include "runtime/Handles.h"
#include "runtime/Utf16.h"
#include "ui/main/MainWindow.h"

#include <shellapi.h>

namespace tvx {
namespace {

bool SameSwitch(const std::wstring& argument, const wchar_t* name) {
    return ::CompareStringOrdinal(argument.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL;
}

// One line to the standard output: a console gets it as text, a pipe or a file as UTF-8. A program
// of the window subsystem has a standard output only when its starter passed one; else it tries
// the console of the process that started it.
void WriteResultLine(const std::wstring& text) {
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    UniqueFileHandle console;
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        console.reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
        out = console.get();
    }
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    const std::wstring line = text + L"\r\n";
    DWORD mode = 0, written = 0;
    if (::GetConsoleMode(out, &mode)) {
        ::WriteConsoleW(out, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr);
    } else {
        const std::string bytes = FromUtf16(line, CP_UTF8);
        ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

}  // namespace

std::vector<std::wstring> ProgramArguments() {
    int count = 0;
    UniqueLocal<LPWSTR*> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::wstring> arguments;
    for (int i = 1; argv && i < count; ++i) arguments.emplace_back(argv.get()[i]);
    return arguments;
}

std::optional<int> RunSettingsCommand(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) return std::nullopt;
    const bool exporting = SameSwitch(arguments[0], L"/export");
    if (!exporting && !SameSwitch(arguments[0], L"/import")) return std::nullopt;
    if (arguments.size() != 2 || arguments[1].empty()) {
        WriteResultLine(L"用法：Tolvenix.exe /export 文件  或  Tolvenix.exe /import 文件");
        return kTransferFailed;
    }
    SettingsStore& store = AppSettings();
    TransferResult result = exporting ? ExportSettings(store, arguments[1])
                                      : ImportSettings(arguments[1], store, WriterOf(store), SettingsBackupFolder());
    WriteResultLine(result.message);
    if (!exporting && result.code == kTransferDone) TellSettingsReplaced(kMainWindowClass);
    return result.code;
}

}  // namespace tvx
