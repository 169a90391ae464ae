#include "winmsg/ThreadTimer.h"

#include "runtime/Boundary.h"
#include "winmsg/ComponentError.h"

#include <array>

namespace tvx {
namespace {

constexpr int kSlots = 100;

// A running timer. The owning reference keeps a timer made with make_shared alive while it runs;
// a timer owned otherwise (a member, say) is held by address only and stops itself when destroyed.
struct Slot {
    ThreadTimer* timer = nullptr;
    std::shared_ptr<ThreadTimer> owner;
};

struct TimerTable {
    std::array<Slot, kSlots + 1> slots;  // 1 .. 100; slot 0 unused
    short top = 0;                       // highest slot ever filled; never decreases
};

// Made once and never destroyed: at exit no timer is destroyed into a table that is half gone
// (the system ends the thread timers with the thread).
TimerTable& Table() {
    static TimerTable* table = new TimerTable;
    return *table;
}

}  // namespace

// Stopping never throws: it only kills the system timer and frees the slot.
ThreadTimer::~ThreadTimer() { SetInterval(0); }

void ThreadTimer::SetInterval(long iIntervalA) {
    // Stopping may drop the table's reference; keep this object alive to the end of the write.
    std::shared_ptr<ThreadTimer> self = weak_from_this().lock();
    if (iIntervalA <= 0) {
        if (interval_ > 0) {
            interval_ = 0;
            thread_timers::StopSystemTimer(*this);
        }
        return;
    }
    if (iIntervalA == interval_) return;
    if (interval_ != 0) thread_timers::StopSystemTimer(*this);
    interval_ = iIntervalA;
    if (!thread_timers::StartSystemTimer(*this)) throw ComponentError(13652, L"Can't create system timer");
}

void ThreadTimer::PulseTimer() {
    // A copy: the handler may destroy this timer.
    std::function<void()> handler = ThatTime;
    if (handler) handler();
}

namespace thread_timers {

bool StartSystemTimer(ThreadTimer& timer) {
    UINT_PTR id = ::SetTimer(nullptr, 0, static_cast<UINT>(timer.Interval()), &TimerCallback);
    timer.TimerId = id;
    if (id == 0) {
        timer.SetInterval(0);  // nothing to stop: only Interval goes back to 0
        return false;
    }
    TimerTable& table = Table();
    int free = 0;
    for (int n = 1; n <= kSlots && free == 0; ++n)
        if (!table.slots[n].timer) free = n;
    if (free == 0) {
        // Without a slot the timer would tick into nothing for ever, and Interval would claim a
        // running timer that a write of the same value could never start again.
        ::KillTimer(nullptr, id);
        timer.TimerId = 0;
        timer.SetInterval(0);
        throw ComponentError(13651, L"No more than 10 timers allowed per class");
    }
    table.slots[free].timer = &timer;
    table.slots[free].owner = timer.weak_from_this().lock();
    if (free > table.top) table.top = static_cast<short>(free);
    return true;
}

bool StopSystemTimer(ThreadTimer& timer) {
    TimerTable& table = Table();
    for (int n = 1; n <= table.top; ++n) {
        Slot& slot = table.slots[n];
        if (slot.timer && slot.timer->TimerId == timer.TimerId) {
            ::KillTimer(nullptr, timer.TimerId);
            std::shared_ptr<ThreadTimer> released = std::move(slot.owner);
            slot.timer = nullptr;
            return true;
        }
    }
    return false;
}

void CALLBACK TimerCallback(HWND, UINT, UINT_PTR idEvent, DWORD) {
    TimerTable& table = Table();
    for (int n = 1; n <= table.top; ++n) {
        Slot& slot = table.slots[n];
        if (slot.timer && slot.timer->TimerId == idEvent) {
            // Held for the tick: a handler may stop the timer and drop the table's reference.
            std::shared_ptr<ThreadTimer> keep = slot.owner;
            Guarded(L"thread_timers::TimerCallback", [&] { slot.timer->PulseTimer(); }, [] {});
            return;
        }
    }
}

int TimerTableTop() { return Table().top; }

int SlotOf(const ThreadTimer& timer) {
    TimerTable& table = Table();
    for (int n = 1; n <= table.top; ++n)
        if (table.slots[n].timer == &timer) return n;
    return 0;
}

}  // namespace thread_timers
}  // namespace tvx
