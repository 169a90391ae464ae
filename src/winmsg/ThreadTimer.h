#pragma once
// ThreadTimer and its table thread_timers: a periodic tick on a thread timer (SetTimer without a window).
// Writing Interval starts, restarts or stops the timer, and every tick raises ThatTime. Create
// timers with std::make_shared: while a timer runs, the timer table holds a reference to it. The
// owner stops it (SetInterval(0)) before dropping it. A timer owned otherwise (a plain member) is
// held by address only; its destructor stops it, so no tick ever reaches a destroyed timer.

#include <windows.h>

#include <functional>
#include <memory>

namespace tvx {

class ThreadTimer : public std::enable_shared_from_this<ThreadTimer> {
public:
    ThreadTimer() = default;
    ~ThreadTimer();
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    long Interval() const { return interval_; }
    // Throws ComponentError 13651 (table full) or 13652 (no system timer).
    void SetInterval(long iIntervalA);
    // Raises ThatTime once, now.
    void PulseTimer();

    // The event; runs on the user-interface thread at every tick.
    std::function<void()> ThatTime;

    // Read and written by thread_timers only.
    UINT_PTR TimerId = 0;

private:
    long interval_ = 0;
};

namespace thread_timers {
bool StartSystemTimer(ThreadTimer& timer);
bool StopSystemTimer(ThreadTimer& timer);
void CALLBACK TimerCallback(HWND hwnd, UINT msg, UINT_PTR idEvent, DWORD time);
// Highest table slot ever filled (tests).
int TimerTableTop();
// Table slot (1 .. 100) that holds this timer, 0 when it is not running (tests).
int SlotOf(const ThreadTimer& timer);
}  // namespace thread_timers

}  // namespace tvx
