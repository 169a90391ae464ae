#pragma once
// One launch per press. A hotkey held down makes the system send WM_HOTKEY again with every key
// repeat wherever MOD_NOREPEAT is not honoured; after a hotkey has fired, it is ignored until its
// key has been seen released. No time window: a quick second press always acts.

#include <windows.h>

#include <vector>

namespace tvx {

class RepeatGuard {
public:
    // How long a release is remembered: far longer than a message waits in the queue of a program
    // that answers, far shorter than the 24.9 days after which message times no longer compare.
    static constexpr ULONGLONG kReleaseKeptMs = ULONGLONG{60} * 1000;

    // keyDown tells whether a virtual key is down now (GetAsyncKeyState in the program).
    using KeyDown = bool (*)(UINT vk);
    // clock: milliseconds since the system started, never wrapping; nullptr: GetTickCount64.
    using Clock = ULONGLONG (*)();
    explicit RepeatGuard(KeyDown keyDown, Clock clock = nullptr) : keyDown_(keyDown), clock_(clock) {}

    // A WM_HOTKEY for id, whose key is vk, posted at time (its message time, GetTickCount's clock):
    // true when it is a new press that should act; false for a repeat of a press whose key has not
    // been seen released yet, or a repeat posted before that release was seen (still queued then:
    // a loop that runs the polling timer ahead of queued input can let it through otherwise).
    // A release is forgotten once no message posted before it can still be waiting
    // (kReleaseKeptMs on the clock), so message times are only compared within that window, and
    // any time since an earlier press is safe, the tick counter's wrap included.
    bool Admit(int id, UINT vk, DWORD time);
    // Looks at the held keys at time now and forgets each hotkey whose key reads released. True
    // while any hotkey is still held (the caller keeps looking).
    bool Poll(DWORD now);
    bool Holding() const { return !held_.empty(); }

private:
    struct Held {
        int id;
        UINT vk;
    };
    struct Released {
        int id;
        DWORD seenAt;        // when Poll saw the key up: the message time it was given
        ULONGLONG seenTick;  // and the clock then
    };
    ULONGLONG Now() const { return clock_ ? clock_() : ::GetTickCount64(); }
    void ForgetOldReleases();
    KeyDown keyDown_;
    Clock clock_;
    std::vector<Held> held_;
    std::vector<Released> released_;  // the last release of each hotkey seen within kReleaseKeptMs
};

// The guard of the main window's hotkeys, on the system's key state. Admit starts a thread timer
// that polls the held keys every few milliseconds until they are all released.
bool AdmitHotkeyPress(int id, UINT vk, DWORD time);
// True until every hotkey that fired has its key seen released (by the polling timer).
bool HotkeyPressHeld();

}  // namespace tvx
