#pragma once
// The desktop shell (the process that owns the desktop and the taskbar) as a launcher: whether it
// and this process run elevated, and a start through the shell's own process, which gives the
// started program the shell's level, not this process's.

#include <optional>
#include <string>

namespace tvx {

struct Elevation {
    bool process = false;       // this process runs as administrator (an elevated token)
    std::optional<bool> shell;  // the desktop shell does; none when there is no shell or it cannot be read
};

// This process's elevation (read once: it does not change) and the shell's now (GetShellWindow's
// process).
Elevation CurrentElevation();

// Starts file with the verb "open" through the desktop shell's process: its window on the desktop
// (IShellWindows::FindWindowSW for the desktop), its view's dispatch, and IShellDispatch2::
// ShellExecute, with parameters (empty: none), the start-in folder (empty: the system's choice) and
// the show code. COM must be ready on the calling thread. False when any step failed; the shell
// answers before the program has started and shows its own box when the start fails then.
bool StartThroughDesktopShell(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                              int showCode);

}  // namespace tvx
