#pragma once
// CTimer and its table MTimer: a periodic tick on a thread timer (SetTimer without a window).
// Writing Interval starts, restarts or stops the timer, and every tick raises ThatTime. Create
// timers with std::make_shared: while a timer runs, the timer table holds a reference to it. The
// owner stops it (SetInterval(0)) before dropping it. A timer owned otherwise (a plain member) is
// held by address only; its destructor stops it, so no tick ever reaches a destroyed timer.

#include <windows.h>

#include <functional>
#include <memory>

namespace tvx {

class CTimer : public std::enable_shared_from_this<CTimer> {
public:
    CTimer() = default;
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    long Interval() const { return interval_; }
    // Throws ComponentError 13651 (table full) or 13652 (no system timer).
    void SetInterval(long iIntervalA);
    // Raises ThatTime once, now.
    void PulseTimer();

    // The event; runs on the user-interface thread at every tick.
    std::function<void()> ThatTime;

    // Read and written by MTimer only.
    UINT_PTR TimerId = 0;

private:
    long interval_ = 0;
};

namespace MTimer {
bool StartSystemTimer(CTimer& timer);
bool StopSystemTimer(CTimer& timer);
void CALLBACK TimerCallback(HWND hwnd, UINT msg, UINT_PTR idEvent, DWORD time);
// Highest table slot ever filled (tests).
int TimerTableTop();
// Table slot (1 .. 100) that holds this timer, 0 when it is not running (tests).
int SlotOf(const CTimer& timer);
}  // namespace MTimer

}  // namespace tvx
