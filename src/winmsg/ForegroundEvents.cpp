#include "winmsg/ForegroundEvents.h"

#include "runtime/Boundary.h"

namespace tvx {
namespace {

// The hooks of this thread: the system's procedure has no place for a pointer of ours.
thread_local ForegroundEvents* t_listening = nullptr;

}  // namespace

bool ForegroundEvents::Start(std::function<void()> handler) {
    handler_ = std::move(handler);
    if (Active()) return true;
    if (t_listening && t_listening != this) t_listening->Stop();
    constexpr DWORD flags = WINEVENT_OUTOFCONTEXT;
    foreground_.reset(::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &EventProc, 0, 0, flags));
    focus_.reset(::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &EventProc, 0, 0, flags));
    if (Active()) t_listening = this;
    return Active();
}

void ForegroundEvents::Stop() {
    foreground_.reset();
    focus_.reset();
    if (t_listening == this) t_listening = nullptr;
}

void CALLBACK ForegroundEvents::EventProc(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    Guarded(L"ForegroundEvents::EventProc", [] {
        // A copy: the handler may stop the hooks and replace it.
        if (!t_listening || !t_listening->handler_) return;
        const std::function<void()> handler = t_listening->handler_;
        handler();
    }, [] {});
}

}  // namespace tvx
