#include "winmsg/ThreadTimer.h"

#include "runtime/Boundary.h"
#include "winmsg/ComponentError.h"

#include <array>
#include <string>

namespace tvx {
namespace {

using thread_timers::kTimerSlots;

// A running timer. The owning reference keeps a timer made with make_shared alive while it runs;
// a timer owned otherwise (a member, say) is held by address only and stops itself when destroyed.
struct Slot {
    ThreadTimer* timer = nullptr;
    std::shared_ptr<ThreadTimer> owner;
};

struct TimerTable {
    std::array<Slot, kTimerSlots + 1> slots;  // 1 .. kTimerSlots; slot 0 unused
    int top = 0;                              // highest slot ever filled; never decreases
};

// Made once and never destroyed: at exit no timer is destroyed into a table that is half gone
// (the system ends the thread timers with the thread).
TimerTable& Table() {
    static TimerTable* table = new TimerTable;
    return *table;
}

}  // namespace

// Stopping never throws: it only kills the system timer and frees the slot.
ThreadTimer::~ThreadTimer() {
    if (interval_ > 0) {
        interval_ = 0;
        StopSystemTimer();
    }
}

void ThreadTimer::SetInterval(long milliseconds) {
    // Stopping may drop the table's reference; keep this object alive to the end of the write.
    const std::shared_ptr<ThreadTimer> self = weak_from_this().lock();
    if (milliseconds <= 0) {
        if (interval_ > 0) {
            interval_ = 0;
            StopSystemTimer();
        }
        return;
    }
    if (milliseconds == interval_) return;
    if (interval_ != 0) StopSystemTimer();
    interval_ = milliseconds;
    if (!StartSystemTimer()) throw ComponentError(13652, L"Can't create system timer");
}

void ThreadTimer::Pulse() {
    // A copy: the handler may destroy this timer.
    const std::function<void()> handler = tickHandler_;
    if (handler) handler();
}

bool ThreadTimer::StartSystemTimer() {
    const UINT_PTR id = ::SetTimer(nullptr, 0, static_cast<UINT>(interval_), &thread_timers::TimerCallback);
    systemId_ = id;
    if (id == 0) {
        SetInterval(0);  // nothing to stop: only the interval goes back to 0
        return false;
    }
    TimerTable& table = Table();
    int free = 0;
    for (int slot = 1; slot <= kTimerSlots && free == 0; ++slot)
        if (!table.slots[slot].timer) free = slot;
    if (free == 0) {
        // Without a slot the timer would tick into nothing for ever, and Interval would claim a
        // running timer that a write of the same value could never start again.
        ::KillTimer(nullptr, id);
        systemId_ = 0;
        SetInterval(0);
        throw ComponentError(13651, L"No more than " + std::to_wstring(kTimerSlots) + L" timers allowed");
    }
    table.slots[free].timer = this;
    table.slots[free].owner = weak_from_this().lock();
    if (free > table.top) table.top = free;
    return true;
}

void ThreadTimer::StopSystemTimer() noexcept {
    TimerTable& table = Table();
    for (int index = 1; index <= table.top; ++index) {
        Slot& slot = table.slots[index];
        if (slot.timer && slot.timer->systemId_ == systemId_) {
            ::KillTimer(nullptr, systemId_);
            // The table's reference goes last: it may be the one that keeps this timer alive.
            const std::shared_ptr<ThreadTimer> lastReference = std::move(slot.owner);
            slot.timer = nullptr;
            return;
        }
    }
}

namespace thread_timers {

void CALLBACK TimerCallback(HWND, UINT, UINT_PTR systemId, DWORD) {
    TimerTable& table = Table();
    for (int index = 1; index <= table.top; ++index) {
        Slot& slot = table.slots[index];
        if (slot.timer && slot.timer->SystemId() == systemId) {
            // Held for the tick: a handler may stop the timer and drop the table's reference.
            const std::shared_ptr<ThreadTimer> keep = slot.owner;
            Guarded(L"thread_timers::TimerCallback", [&] { slot.timer->Pulse(); }, [] {});
            return;
        }
    }
}

int TimerTableTop() { return Table().top; }

int SlotOf(const ThreadTimer& timer) {
    const TimerTable& table = Table();
    for (int slot = 1; slot <= table.top; ++slot)
        if (table.slots[slot].timer == &timer) return slot;
    return 0;
}

}  // namespace thread_timers
}  // namespace tvx
