#pragma once
// The real Tolvenix.exe of the build, driven from outside as a user would: started in this Wine
// desktop, its window waited for, its message boxes read and answered, ended from the tray menu.
// Every end-to-end test of the program goes through this.

#include "app/SettingsStore.h"
#include "support/Programs.h"
#include "ui/main/MainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvx::test {

inline const wchar_t kExitTitle[] = L"退出程序";
constexpr UINT kTrayCallback = 0x0600;
constexpr UINT kTrayIconId = 11;

// True once no Tolvenix.exe runs in this Wine prefix, polled for up to ms.
bool NoTolvenixRunning(DWORD ms);

class Tolvenix {
public:
    Tolvenix() = default;
    // Stops the program when it still runs.
    ~Tolvenix();
    Tolvenix(const Tolvenix&) = delete;
    Tolvenix& operator=(const Tolvenix&) = delete;

    // Waits until no earlier copy runs, then starts the program (with the extra environment
    // variables "NAME=value"); check started().
    void Launch(const std::vector<std::wstring>& environment = {});
    // The main window once it is visible, or null after ms.
    HWND WaitForMainWindow(DWORD ms = 30000);
    // Launch, then wait until the main window shows. The window, or null (with a test failure).
    HWND Start(const std::vector<std::wstring>& environment = {});

    bool started() const { return process_ && process_->started(); }
    HWND main() const { return main_; }
    DWORD pid() const { return process_ ? process_->pid() : 0; }
    bool Running() const { return process_ && process_->Running(); }
    bool WaitForExit(DWORD ms) const { return process_ && process_->WaitForExit(ms); }
    std::optional<DWORD> ExitCode() const { return process_ ? process_->ExitCode() : std::nullopt; }
    RunningProgram& process() { return *process_; }

    // A message box of the program within ms, with that title when one is given.
    std::optional<ForeignBox> WaitForBox(DWORD ms, const wchar_t* title = nullptr) const;
    std::vector<ForeignBox> Boxes() const;
    // True when no message box appears within ms.
    bool NoBoxFor(DWORD ms) const;

    // Whether the program's tray icon is there (its main window as last seen, icon id 11). Only
    // while the program runs: Wine's taskbar drops every icon of a process that has ended, so an
    // icon the program failed to remove shows only in this process's own tests (FormMainTest).
    bool TrayIconShown() const;

    // A right-button press on the tray icon; the tray menu's popup window, or null.
    HWND OpenTrayMenu() const;
    // The program's popup menus on the screen now.
    std::vector<HWND> Popups() const;
    // "退出程序" from the tray menu (its last item), and Yes to the question it asks. True when
    // the question was answered.
    bool ExitFromTray() const;
    // The close box, and Yes to the question. True when the question was answered.
    bool CloseAndConfirm() const;
    // Ends the program as a user would: from the tray menu, else by the close box; terminates it
    // only when neither ends it (a test failure). Waits until the process is gone and returns its
    // exit code.
    std::optional<DWORD> Stop();

private:
    std::unique_ptr<RunningProgram> process_;
    HWND main_ = nullptr;
};

// The program run with command-line arguments (as "/export FILE") beside whatever copy runs, its
// standard output a pipe: the exit code once it has ended within ms (none when it has not), and
// what it wrote.
struct CommandRun {
    std::optional<DWORD> exitCode;
    std::string output;
};
CommandRun RunTolvenixCommand(const std::wstring& arguments, DWORD ms = 30000);

// The same in two steps, for commands that run side by side: started here, waited for in Finish.
class TolvenixCommand {
public:
    explicit TolvenixCommand(const std::wstring& arguments);
    ~TolvenixCommand();  // ends the program if it still runs
    TolvenixCommand(const TolvenixCommand&) = delete;
    TolvenixCommand& operator=(const TolvenixCommand&) = delete;
    CommandRun Finish(DWORD ms = 30000);

private:
    std::wstring arguments_;
    UniqueKernelHandle reader_;
    std::unique_ptr<RunningProgram> command_;
};

// Base of the end-to-end tests of the program: the program's own settings in the test prefix
// are cleared before and after each test, and the program is stopped at its end.
class TolvenixTest : public ::testing::Test {
protected:
    void SetUp() override { store.DeleteAll(); }
    void TearDown() override {
        if (program.Running()) program.Stop();
        store.DeleteAll();
    }
    // Slot 0 enabled on Ctrl+Q with that program path.
    void EnableCtrlQ(const std::wstring& path) {
        store.SaveValue(L"0", L"1");
        store.SaveValue(L"700", L"1");    // Ctrl
        store.SaveValue(L"1000", L"81");  // Q
        store.SaveValue(L"100", path);
    }

    SettingsStore store;  // the program's own store in the test prefix
    Tolvenix program;
};

}  // namespace tvx::test
