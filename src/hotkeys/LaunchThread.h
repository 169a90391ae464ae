#pragma once
// Every launch of a slot's program runs on a thread of its own (the system's thread pool), so that a start that takes long (a
// path on a share that does not answer, the shell's own work) never holds up the main thread, which
// takes the hotkeys, the tray icon and the session's end. A launch that fails leaves its text for
// the main thread, which shows it in a box as it shows every other.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace tvx {

// Posted to the main window (MainWindowHandle) when a launch thread left a refusal to tell.
constexpr UINT kLaunchRefusedMessage = WM_APP + 0x20;

// What a launch thread runs: the start of a program, giving the text of the box that tells why it
// did not start, or nothing.
using LaunchWork = std::function<std::optional<std::wstring>()>;

// Runs work on a thread of the process's thread pool and returns at once; a launch that is still
// running never holds up the next, which gets another thread. Nothing waits for it: the program may
// end while it runs, and its refusal is then never shown. Where the pool takes no work, it runs here.
void RunLaunchThread(LaunchWork work);

// The main window's handler of kLaunchRefusedMessage: shows each refusal left so far in a box
// titled "快捷键启动", owned as the main thread's boxes are; none once the program is ending.
void ShowLaunchRefusals();

// The number of launch threads still running (tests wait for them).
long LaunchThreadsRunning();

// Test builds: a launch of the program TVX_TEST_SLOW_LAUNCH_PATH (in the environment) first waits
// TVX_TEST_SLOW_LAUNCH_MS milliseconds, as a start from a share that does not answer would. Release
// builds do nothing here.
void WaitAsATestAsks(const std::wstring& path);

}  // namespace tvx
