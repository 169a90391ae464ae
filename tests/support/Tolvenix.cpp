#include "support/Tolvenix.h"
#include "runtime/Handles.h"

#include <tlhelp32.h>

namespace tvx::test {
namespace {

bool TolvenixRuns() {
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));  // INVALID_HANDLE_VALUE on failure
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more && !found;
         more = ::Process32NextW(snapshot.get(), &entry))
        found = ::lstrcmpiW(entry.szExeFile, L"Tolvenix.exe") == 0;
    return found;
}

std::vector<HWND> VisiblePopups(DWORD pid) {
    std::vector<HWND> popups;
    HWND w = nullptr;
    while ((w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == pid && ::IsWindowVisible(w)) popups.push_back(w);
    }
    return popups;
}

}  // namespace

TolvenixCommand::TolvenixCommand(const std::wstring& arguments) : arguments_(arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 16)) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    reader_.reset(readEnd);
    UniqueKernelHandle writer(writeEnd);
    ::SetHandleInformation(reader_.get(), HANDLE_FLAG_INHERIT, 0);
    // Under Wine a CreateProcessW beside another start now and then fails at once, before anything
    // of the program runs; a second try a moment later starts it.
    for (int attempt = 0; attempt < 3 && !(command_ && command_->started()); ++attempt) {
        if (attempt) ::Sleep(200);
        command_ = std::make_unique<RunningProgram>(BinDir() + L"\\Tolvenix.exe", arguments,
                                                    std::vector<std::wstring>{}, writer.get());
    }
    EXPECT_TRUE(command_->started()) << "Tolvenix.exe did not start";
}

TolvenixCommand::~TolvenixCommand() = default;

CommandRun TolvenixCommand::Finish(DWORD ms) {
    CommandRun run;
    if (!command_ || !command_->WaitForExit(ms)) {
        ADD_FAILURE() << "Tolvenix.exe " << std::string(arguments_.begin(), arguments_.end()) << " did not end";
        return run;
    }
    run.exitCode = command_->ExitCode();
    // What it wrote is in the pipe by now; Wine's helper processes may hold the write end on, so
    // only what is there is read.
    DWORD available = 0;
    while (::PeekNamedPipe(reader_.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        std::string chunk(available, '\0');
        DWORD got = 0;
        if (!::ReadFile(reader_.get(), chunk.data(), available, &got, nullptr) || got == 0) break;
        run.output.append(chunk, 0, got);
    }
    return run;
}

CommandRun RunTolvenixCommand(const std::wstring& arguments, DWORD ms) { return TolvenixCommand(arguments).Finish(ms); }

bool NoTolvenixRunning(DWORD ms) { return Eventually([] { return !TolvenixRuns(); }, ms); }

Tolvenix::~Tolvenix() {
    if (Running()) Stop();
}

void Tolvenix::Launch(const std::vector<std::wstring>& environment) {
    // A second copy of the program does not start while one runs: the previous test's copy must
    // be gone first.
    EXPECT_TRUE(NoTolvenixRunning(15000)) << "an earlier Tolvenix.exe still runs";
    main_ = nullptr;
    process_ = std::make_unique<RunningProgram>(BinDir() + L"\\Tolvenix.exe", L"", environment);
    EXPECT_TRUE(process_->started()) << "Tolvenix.exe did not start";
}

HWND Tolvenix::WaitForMainWindow(DWORD ms) {
    if (!started()) return nullptr;
    main_ = process_->WaitForShownWindow(kMainWindowClass, ms);
    return main_;
}

HWND Tolvenix::Start(const std::vector<std::wstring>& environment) {
    Launch(environment);
    HWND shown = WaitForMainWindow();
    EXPECT_NE(nullptr, shown) << "the main window did not show";
    return shown;
}

std::optional<ForeignBox> Tolvenix::WaitForBox(DWORD ms, const wchar_t* title) const {
    return WaitForMessageBox(pid(), ms, title);
}

std::vector<ForeignBox> Tolvenix::Boxes() const { return MessageBoxesOf(pid()); }

bool Tolvenix::NoBoxFor(DWORD ms) const { return !WaitForBox(ms).has_value(); }

bool Tolvenix::TrayIconShown() const { return TrayIconPresent(main_, kTrayIconId); }

HWND Tolvenix::OpenTrayMenu() const {
    HWND window = main_ ? main_ : process_->WaitForWindow(kMainWindowClass, 0);
    if (!window) return nullptr;
    ::PostMessageW(window, kTrayCallback, kTrayIconId, WM_RBUTTONDOWN);
    HWND popup = nullptr;
    Eventually([&] {
        auto open = VisiblePopups(pid());
        popup = open.empty() ? nullptr : open.front();
        return popup != nullptr;
    }, 5000);
    return popup;
}

std::vector<HWND> Tolvenix::Popups() const { return VisiblePopups(pid()); }

bool Tolvenix::ExitFromTray() const {
    // A menu opened the moment a box appears does not always take keys yet: the user tries again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        HWND menu = VisiblePopups(pid()).empty() ? OpenTrayMenu() : VisiblePopups(pid()).front();
        if (!menu) return false;
        // Keys go to the menu's own loop, whichever window has the focus: Up from no selection
        // selects the last item.
        ::Sleep(100);
        ::PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
        ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        if (auto question = WaitForBox(2000, kExitTitle)) {
            AnswerMessageBox(*question, IDYES);
            return true;
        }
    }
    return false;
}

bool Tolvenix::CloseAndConfirm() const {
    HWND window = main_ ? main_ : process_->WaitForWindow(kMainWindowClass, 0);
    if (!window) return false;
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    auto question = WaitForBox(5000, kExitTitle);
    if (!question) return false;
    AnswerMessageBox(*question, IDYES);
    return true;
}

std::optional<DWORD> Tolvenix::Stop() {
    if (!process_) return std::nullopt;
    if (Running() && !(ExitFromTray() && WaitForExit(10000)) && !(CloseAndConfirm() && WaitForExit(10000)) &&
        Running()) {
        ADD_FAILURE() << "Tolvenix.exe did not end from its tray menu nor by its close box: terminated";
        process_->Kill();
    }
    WaitForExit(10000);
    return ExitCode();
}

}  // namespace tvx::test
