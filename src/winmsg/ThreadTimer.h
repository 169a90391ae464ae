#pragma once
// ThreadTimer: a periodic tick on a thread timer (SetTimer without a window). SetInterval starts,
// restarts or stops the timer, and every tick calls the tick handler. Create timers with
// std::make_shared: while a timer runs, the timer table holds a reference to it, and the owner stops
// it (SetInterval(0)) before dropping it. A timer owned otherwise (a plain member) is held by address
// only; its destructor stops it, so no tick ever reaches a destroyed timer.
//
// thread_timers: the table of running timers (kTimerSlots at most) and the callback that routes the
// system's ticks to them.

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

    // The period in milliseconds; 0 while stopped.
    long Interval() const { return interval_; }
    // 0 or less stops the timer. Throws ComponentError 13651 (table full) or 13652 (no system timer).
    void SetInterval(long milliseconds);
    // Runs on the user-interface thread at every tick.
    void SetTickHandler(std::function<void()> handler) { tickHandler_ = std::move(handler); }
    // Calls the tick handler once, now.
    void Pulse();
    // The system's id of the running timer; 0 before the first start (it stays after a stop).
    UINT_PTR SystemId() const { return systemId_; }

private:
    // False when the system gives no timer (the interval is back to 0 then).
    bool StartSystemTimer();
    void StopSystemTimer() noexcept;

    std::function<void()> tickHandler_;
    long interval_ = 0;
    UINT_PTR systemId_ = 0;
};

namespace thread_timers {

constexpr int kTimerSlots = 100;

// The SetTimer callback of every thread timer.
void CALLBACK TimerCallback(HWND hwnd, UINT message, UINT_PTR systemId, DWORD time);
// Highest table slot ever filled (tests).
int TimerTableTop();
// Table slot (1 .. kTimerSlots) that holds this timer, 0 when it is not running (tests).
int SlotOf(const ThreadTimer& timer);

}  // namespace thread_timers
}  // namespace tvx
