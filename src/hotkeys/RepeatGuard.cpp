#include "hotkeys/RepeatGuard.h"

#include <algorithm>

namespace tvx {

bool RepeatGuard::Admit(int id, UINT vk) {
    // A queued repeat can arrive after the key went up: only a release seen by Poll ends a press.
    for (const Held& h : held_)
        if (h.id == id) return false;
    held_.push_back({id, vk});
    return true;
}

bool RepeatGuard::Poll() {
    held_.erase(std::remove_if(held_.begin(), held_.end(), [this](const Held& h) { return !keyDown_(h.vk); }),
                held_.end());
    return !held_.empty();
}

namespace {

// A press lasts tens of milliseconds at the least, and so does the pause between two presses.
constexpr UINT kPollMs = 10;

bool SystemKeyDown(UINT vk) { return (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

RepeatGuard g_guard(&SystemKeyDown);
UINT_PTR g_timer = 0;

void CALLBACK PollTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_guard.Poll() && g_timer) {
        ::KillTimer(nullptr, g_timer);
        g_timer = 0;
    }
}

}  // namespace

bool HotkeyPressHeld() { return g_guard.Holding(); }

bool AdmitHotkeyPress(int id, UINT vk) {
    if (!g_guard.Admit(id, vk)) return false;
    if (!g_timer) g_timer = ::SetTimer(nullptr, 0, kPollMs, &PollTimer);
    return true;
}

}  // namespace tvx
