#pragma once
// ForegroundEvents: hears from the system, as it happens, that another window may have come to the
// front: out-of-context WinEvent hooks (no DLL in other processes, no keyboard hook) on
// EVENT_SYSTEM_FOREGROUND and EVENT_OBJECT_FOCUS. Windows sends the first at every change of the
// foreground window; some systems (Wine) send only the second, at every activation, so both are
// heard and the handler asks GetForegroundWindow what is in front. The events come through this
// thread's message loop; nothing runs between them.

#include "runtime/Handles.h"

#include <windows.h>

#include <functional>

namespace tvx {

class ForegroundEvents {
public:
    ForegroundEvents() = default;
    ~ForegroundEvents() { Stop(); }
    ForegroundEvents(const ForegroundEvents&) = delete;
    ForegroundEvents& operator=(const ForegroundEvents&) = delete;

    // Installs the hooks (one set per thread at a time); the handler runs on this thread at every
    // event. False when the system gave neither hook.
    bool Start(std::function<void()> handler);
    void Stop();
    bool Active() const { return static_cast<bool>(foreground_) || static_cast<bool>(focus_); }

private:
    static void CALLBACK EventProc(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                                   DWORD time);

    UniqueWinEventHook foreground_, focus_;
    std::function<void()> handler_;
};

}  // namespace tvx
