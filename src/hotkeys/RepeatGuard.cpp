#include "hotkeys/RepeatGuard.h"

#include "runtime/Boundary.h"

#include <algorithm>

namespace tvx {

void RepeatGuard::ForgetOldReleases() {
    const ULONGLONG now = Now();
    released_.erase(std::remove_if(released_.begin(), released_.end(),
                                   [now](const Released& r) { return now - r.seenTick > kReleaseKeptMs; }),
                    released_.end());
}

bool RepeatGuard::Admit(int id, UINT vk, DWORD time) {
    // A queued repeat can arrive after the key went up: only a release seen by Poll ends a press,
    // and a message posted before that release was seen still belongs to the press it ended.
    ForgetOldReleases();
    for (const Held& h : held_)
        if (h.id == id) return false;
    for (const Released& r : released_)
        if (r.id == id && static_cast<LONG>(time - r.seenAt) < 0) return false;
    held_.push_back({id, vk});
    return true;
}

bool RepeatGuard::Poll(DWORD now) {
    auto up = std::partition(held_.begin(), held_.end(), [this](const Held& h) { return keyDown_(h.vk); });
    for (auto it = up; it != held_.end(); ++it) {
        auto same = std::find_if(released_.begin(), released_.end(), [&](const Released& r) { return r.id == it->id; });
        if (same != released_.end()) *same = {it->id, now, Now()};
        else released_.push_back({it->id, now, Now()});
    }
    held_.erase(up, held_.end());
    ForgetOldReleases();
    return !held_.empty();
}

namespace {

// A press lasts tens of milliseconds at the least, and so does the pause between two presses.
constexpr UINT kPollMs = 10;

bool SystemKeyDown(UINT vk) { return (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

RepeatGuard g_guard(&SystemKeyDown);
UINT_PTR g_timer = 0;

void CALLBACK PollTimer(HWND, UINT, UINT_PTR, DWORD) {
    Guarded(L"RepeatGuard PollTimer", [] {
        // The timer message's own time: a hotkey message posted before it is older, one after newer.
        if (!g_guard.Poll(static_cast<DWORD>(::GetMessageTime())) && g_timer) {
            ::KillTimer(nullptr, g_timer);
            g_timer = 0;
        }
    }, [] {});
}

}  // namespace

bool HotkeyPressHeld() { return g_guard.Holding(); }

bool AdmitHotkeyPress(int id, UINT vk, DWORD time) {
    if (!g_guard.Admit(id, vk, time)) return false;
    if (!g_timer) g_timer = ::SetTimer(nullptr, 0, kPollMs, &PollTimer);
    return true;
}

}  // namespace tvx
