#pragma once
// One copy of the tray program per user session. The first copy holds a named mutex for its whole
// run; a later start finds it, asks it to show its main window in front, and ends.

#include "runtime/Handles.h"

#include <windows.h>

namespace tvx {

// The mutex the first copy holds. "Local\": the namespace of this logon session, so other users'
// copies do not count.
inline constexpr wchar_t kOneCopyMutexName[] = L"Local\\Solmira-Tolvenix-TrayProgram";

// The message a later start posts to the running copy's main window: show yourself, in front.
UINT ShowRunningCopyMessage();

// Whether CreateMutexW's answer for the one-copy mutex says that a copy runs: the mutex existed
// (ERROR_ALREADY_EXISTS), or it exists and this process may not open it (no handle,
// ERROR_ACCESS_DENIED: a copy started as administrator, seen from the user's normal level).
bool AnotherCopyHoldsMutex(HANDLE created, DWORD error);

class SingleInstance {
public:
    SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy of the tray program runs in this session.
    bool First() const { return first_; }
    // Lets the running copy come to the front and asks its main window (of that window class) to
    // show itself. Waits a few seconds for that window when the running copy is still starting.
    // False when no window of it turned up or it refused the message.
    static bool ShowRunningCopy(const wchar_t* mainWindowClass);

private:
    UniqueKernelHandle mutex_;
    bool first_ = true;
};

}  // namespace tvx
