#include "support/Pump.h"
#include "winmsg/ThreadTimer.h"
#include "winmsg/ComponentError.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tvx {
namespace {

// A timer that records the tick count of every tick.
struct Ticking {
    Ticking() {
        timer->SetTickHandler([this] { ticks.push_back(::GetTickCount()); });
    }
    ~Ticking() { timer->SetInterval(0); }
    std::shared_ptr<ThreadTimer> timer = std::make_shared<ThreadTimer>();
    std::vector<DWORD> ticks;
};

// True when the system no longer knows the thread timer (KillTimer fails for it).
bool SystemTimerGone(UINT_PTR id) { return !::KillTimer(nullptr, id); }

TEST(ThreadTimer, StartsStopsAndIgnoresRepeatedOrNegativeWrites) {
    Ticking ticking;
    EXPECT_EQ(0, ticking.timer->Interval());
    EXPECT_EQ(0u, ticking.timer->SystemId());

    ticking.timer->SetInterval(30);
    const UINT_PTR first = ticking.timer->SystemId();
    const int slot = thread_timers::SlotOf(*ticking.timer);
    ASSERT_NE(0u, first);
    ASSERT_NE(0, slot);
    ticking.timer->SetInterval(30);  // the same value: the running system timer stays
    EXPECT_EQ(first, ticking.timer->SystemId());
    EXPECT_EQ(slot, thread_timers::SlotOf(*ticking.timer));
    EXPECT_TRUE(test::PumpUntil([&] { return ticking.ticks.size() >= 3; }, 2000));

    ticking.timer->SetInterval(-5);
    EXPECT_EQ(0, ticking.timer->Interval());
    EXPECT_EQ(0, thread_timers::SlotOf(*ticking.timer));
    EXPECT_TRUE(SystemTimerGone(first));
    size_t seen = ticking.ticks.size();
    test::PumpFor(150);
    EXPECT_EQ(seen, ticking.ticks.size());

    ticking.timer->SetInterval(-5);  // already stopped: nothing happens
    EXPECT_EQ(0, ticking.timer->Interval());
    EXPECT_EQ(0, thread_timers::SlotOf(*ticking.timer));
}

TEST(ThreadTimer, NewIntervalReplacesTheSystemTimerAndTicksAtTheNewPeriod) {
    Ticking ticking;
    ticking.timer->SetInterval(50);
    const UINT_PTR first = ticking.timer->SystemId();
    ASSERT_TRUE(test::PumpUntil([&] { return ticking.ticks.size() >= 2; }, 2000));

    ticking.timer->SetInterval(100);
    EXPECT_EQ(100, ticking.timer->Interval());
    ASSERT_NE(0u, ticking.timer->SystemId());
    if (ticking.timer->SystemId() != first) {
        EXPECT_TRUE(SystemTimerGone(first));
    }
    ticking.ticks.clear();
    test::PumpFor(1050);
    // At 50 ms this would be about 20 ticks.
    ASSERT_GE(ticking.ticks.size(), 5u);
    EXPECT_LE(ticking.ticks.size(), 11u);
    DWORD average = (ticking.ticks.back() - ticking.ticks.front()) / static_cast<DWORD>(ticking.ticks.size() - 1);
    EXPECT_GE(average, 85u);
    EXPECT_LE(average, 200u);
}

TEST(ThreadTimer, PulseRaisesTheEventAtOnceAndAFailingHandlerStaysInside) {
    auto timer = std::make_shared<ThreadTimer>();
    int calls = 0;
    timer->SetTickHandler([&] {
        ++calls;
        throw std::runtime_error("handler failure");
    });
    EXPECT_THROW(timer->Pulse(), std::runtime_error);  // direct calls see the handler's failure
    EXPECT_EQ(1, calls);
    timer->SetInterval(20);
    EXPECT_TRUE(test::PumpUntil([&] { return calls >= 3; }, 2000));  // ticks go on regardless
    timer->SetInterval(0);
}

TEST(ThreadTimer, TableOfHundredTimersRefusesTheNextAndReusesTheLowestFreeSlot) {
    std::vector<std::unique_ptr<Ticking>> timers;
    for (int index = 0; index < 100; ++index) {
        timers.push_back(std::make_unique<Ticking>());
        timers.back()->timer->SetInterval(10000);
    }
    for (int index = 0; index < 100; ++index) ASSERT_EQ(index + 1, thread_timers::SlotOf(*timers[index]->timer)) << "slots fill from the bottom";
    EXPECT_EQ(100, thread_timers::TimerTableTop());

    Ticking extra;
    try {
        extra.timer->SetInterval(10);
        ADD_FAILURE() << "the 101st timer started";
    } catch (const ComponentError& error) {
        EXPECT_EQ(13651, error.Code());
        EXPECT_EQ(0x80043553u, error.Number());
        EXPECT_EQ(L"No more than 100 timers allowed", error.Description());
    }
    // Nothing is left running for the refused timer.
    EXPECT_EQ(0, extra.timer->Interval());
    EXPECT_EQ(0u, extra.timer->SystemId());
    test::PumpFor(100);
    EXPECT_TRUE(extra.ticks.empty());

    // Free two slots low in the table; the next start takes the lower one.
    timers[7]->timer->SetInterval(0);
    timers[3]->timer->SetInterval(0);
    extra.timer->SetInterval(10000);
    EXPECT_EQ(4, thread_timers::SlotOf(*extra.timer));
    timers[7]->timer->SetInterval(10000);
    EXPECT_EQ(8, thread_timers::SlotOf(*timers[7]->timer));
    EXPECT_EQ(100, thread_timers::TimerTableTop());  // the top never goes down

    for (auto& ticking : timers) ticking->timer->SetInterval(0);
    extra.timer->SetInterval(0);
    EXPECT_EQ(100, thread_timers::TimerTableTop());
}

TEST(ThreadTimer, TickOfAStoppedTimerIsIgnored) {
    Ticking ticking;
    ticking.timer->SetInterval(10);
    const UINT_PTR id = ticking.timer->SystemId();
    ASSERT_NE(0u, id) << "the timer never ran";
    ::Sleep(60);  // a tick is due and waits in the queue
    ticking.timer->SetInterval(0);
    test::PumpFor(100);
    thread_timers::TimerCallback(nullptr, WM_TIMER, id, ::GetTickCount());  // a late tick reaching us anyway
    EXPECT_TRUE(ticking.ticks.empty());
}

TEST(ThreadTimer, RunningTimerOutlivesItsOwnerUntilItStopsItself) {
    std::weak_ptr<ThreadTimer> watch;
    int ticks = 0;
    {
        auto timer = std::make_shared<ThreadTimer>();
        ThreadTimer* raw = timer.get();
        timer->SetTickHandler([&ticks, raw] {
            if (++ticks == 3) raw->SetInterval(0);  // drops the table's reference: the last one
        });
        timer->SetInterval(15);
        watch = timer;
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(test::PumpUntil([&] { return watch.expired(); }, 2000));
    test::PumpFor(80);
    EXPECT_EQ(3, ticks);
}

TEST(ThreadTimer, DestroyingARunningTimerOwnedByValueStopsIt) {
    int ticks = 0;
    UINT_PTR id = 0;
    {
        ThreadTimer member;  // not shared: the table holds it by address only
        member.SetTickHandler([&] { ++ticks; });
        member.SetInterval(10);
        id = member.SystemId();
        ASSERT_TRUE(test::PumpUntil([&] { return ticks >= 1; }, 2000));
    }
    const int seen = ticks;
    EXPECT_TRUE(SystemTimerGone(id));
    test::PumpFor(80);
    EXPECT_EQ(seen, ticks);
}

}  // namespace
}  // namespace tvx
