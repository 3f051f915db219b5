/*
 * Checks when a TTimer is due, what a tick does to its next deadline and what handlers may do to
 * timers while ticks are handed out. The fixture puts FakeNow in place of the timers' clock, so a
 * test sets the time, calls FireDueTimers through FireAt, then reads deadlines and tick counts.
 * Timers also meet in shared state, read through NextTimerDeadline and TimerStatistics, so the
 * fixture resets the clock around each test and the statistics test compares against a starting
 * snapshot.
 */
#include "platform/time/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace falvik {
namespace {

using namespace std::chrono_literals;

// At namespace scope because the lambda given to SetTimerNowFunction captures nothing. Assigning
// it moves the time without handing out ticks; FireAt does both.
TimerClock::time_point FakeNow;

// Timers read a clock that only moves when a test moves it.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeNow = TimerClock::time_point{} + 1h;
        Start = FakeNow;
        SetTimerNowFunction([] { return FakeNow; });
    }
    // Puts the real clock back, or later tests in the same program would read a stopped one.
    void TearDown() override {
        SetTimerNowFunction([] { return TimerClock::now(); });
    }

    // Moves the clock to Start + offset and hands out the ticks due by then.
    void FireAt(TimerClock::duration offset) {
        // The clock moves before the ticks go out, so a timer restarted inside a handler counts
        // from this time and not from the previous one.
        FakeNow = Start + offset;
        FireDueTimers(FakeNow);
    }
    // Optional, so that it compares directly with a deadline that may be absent.
    std::optional<TimerClock::time_point> At(TimerClock::duration offset) const {
        return Start + offset;
    }

    TimerClock::time_point Start;
};

TEST_F(TimerTest, OnlyEnablingOrANewIntervalRestartsTheCountDown) {
    TTimer timer;
    timer.SetInterval(100);
    EXPECT_EQ(timer.Deadline(), std::nullopt) << "a new timer is disabled";

    FakeNow = Start + 30ms;
    timer.SetEnabled(true);
    EXPECT_EQ(timer.Deadline(), At(130ms));

    // A restart here would move the deadline to 180 ms; it must stay at 30 + 100 = 130.
    FakeNow = Start + 80ms;
    timer.SetEnabled(true);
    timer.SetInterval(100);
    EXPECT_EQ(timer.Deadline(), At(130ms)) << "the state it already has changes nothing";

    // The clock still stands at 80 ms, so the new deadline is 80 + 250 = 330.
    timer.SetInterval(250);
    EXPECT_EQ(timer.Deadline(), At(330ms)) << "a different interval restarts";

    timer.SetEnabled(false);
    EXPECT_EQ(timer.Deadline(), std::nullopt);
    EXPECT_EQ(NextTimerDeadline(), std::nullopt);
    timer.SetEnabled(true);
    EXPECT_EQ(timer.Deadline(), At(330ms)) << "enabling again restarts from now";
}

TEST_F(TimerTest, IntervalZeroStopsTheTimer) {
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    timer.SetInterval(0);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(NextTimerDeadline(), std::nullopt);
    FireAt(1h);
    EXPECT_EQ(ticks, 0);

    // The timer stayed enabled through interval zero, so a new interval alone starts the count,
    // from the present 1 h.
    timer.SetInterval(10);
    EXPECT_EQ(timer.Deadline(), At(1h + 10ms));
}

TEST_F(TimerTest, TicksKeepTheirPaceAndALateTickComesOnce) {
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(100);
    timer.SetEnabled(true);

    FireAt(99ms);
    EXPECT_EQ(ticks, 0);
    // The tick was due at 100 ms, so the next is due at 100 + 100 = 200, not 130 + 100 = 230.
    FireAt(130ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.Deadline(), At(200ms)) << "a tick handed out late keeps the pace";
    FireAt(130ms);
    EXPECT_EQ(ticks, 1);

    // Due at 200 ms, more than a whole interval ago: the old pace would give 300, already past, so
    // the count restarts at 555 + 100 = 655.
    FireAt(555ms); // three and a half intervals overdue
    EXPECT_EQ(ticks, 2) << "the missed ticks are not queued";
    EXPECT_EQ(timer.Deadline(), At(655ms));
}

TEST_F(TimerTest, WhatTheHandlerSetsWins) {
    struct Case {
        const char* Name;
        std::function<void(TTimer&)> Handler;
        std::optional<TimerClock::duration> NextDeadline; // after a tick handed out at 130 ms
    };
    // The tick due at 100 ms comes at 130. An untouched timer keeps its pace (200), and so does
    // one given the interval it has; a new interval counts from the handler's time (130 + 40 =
    // 170), as does enabling again (130 + 100 = 230).
    const Case cases[] = {
        {"nothing", [](TTimer&) {}, 200ms},
        {"disables itself", [](TTimer& t) { t.SetEnabled(false); }, std::nullopt},
        {"sets a new interval", [](TTimer& t) { t.SetInterval(40); }, 170ms},
        {"sets the same interval", [](TTimer& t) { t.SetInterval(100); }, 200ms},
        {"disables and enables itself",
         [](TTimer& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         230ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rewinds the clock for each case; the timer of the case before is already destroyed by
        // then.
        FakeNow = Start;
        TTimer timer;
        timer.SetInterval(100);
        timer.SetEnabled(true);
        timer.OnTimer = [&] { c.Handler(timer); };
        FireAt(130ms);
        EXPECT_EQ(timer.Deadline(), c.NextDeadline ? At(*c.NextDeadline) : std::nullopt);
    }
}

TEST_F(TimerTest, HandlersMayMakeAndDestroyTimers) {
    auto first = std::make_unique<TTimer>();
    auto second = std::make_unique<TTimer>();
    std::unique_ptr<TTimer> made;
    int secondTicks = 0;
    int madeTicks = 0;
    first->SetInterval(10);
    second->SetInterval(10);
    first->SetEnabled(true);
    second->SetEnabled(true);
    second->OnTimer = [&] { ++secondTicks; };
    // Both timers are due at 10 ms, and the expected counts rely on this handler running before
    // second's.
    first->OnTimer = [&] {
        second.reset();
        made = std::make_unique<TTimer>();
        made->SetInterval(5);
        made->SetEnabled(true);
        made->OnTimer = [&] { ++madeTicks; };
        // Stays the last statement: ending the timer may destroy this very lambda and its
        // captures.
        first.reset(); // a handler may even end its own timer
    };

    FireAt(10ms);
    EXPECT_EQ(secondTicks, 0) << "a timer destroyed by an earlier handler does not tick";
    EXPECT_EQ(madeTicks, 0) << "a timer made by a handler waits its interval";
    EXPECT_EQ(NextTimerDeadline(), At(15ms));
    FireAt(15ms);
    EXPECT_EQ(madeTicks, 1);
}

TEST_F(TimerTest, NextDeadlineIsTheEarliestOfTheEnabledTimers) {
    TTimer slow;
    TTimer fast;
    TTimer stopped;
    slow.SetInterval(300);
    fast.SetInterval(200);
    stopped.SetInterval(100);
    slow.SetEnabled(true);
    // Enabled later but due sooner: 50 + 200 = 250 ms against slow's 300. The timer never enabled
    // has the shortest interval and must not count.
    FakeNow = Start + 50ms;
    fast.SetEnabled(true);
    EXPECT_EQ(NextTimerDeadline(), At(250ms));

    int slowTicks = 0;
    int fastTicks = 0;
    slow.OnTimer = [&] { ++slowTicks; };
    fast.OnTimer = [&] { ++fastTicks; };
    FireAt(250ms);
    EXPECT_EQ(fastTicks, 1);
    EXPECT_EQ(slowTicks, 0);
    EXPECT_EQ(NextTimerDeadline(), At(300ms));
}

// The run-time measurements read the ticks and the running time at each
// interval; the intervals here are used by no other test.
TEST_F(TimerTest, StatisticsCountTicksAndRunningTimeByInterval) {
    StartTimerStatistics();
    // The statistics outlive a single timer, so only the growth since this snapshot is checked; an
    // interval missing from it counts from nothing.
    const auto before = TimerStatistics();
    const auto counted = [&](unsigned interval) {
        const IntervalStatistics now = TimerStatistics()[interval];
        const auto earlier = before.find(interval);
        return earlier == before.end() ? std::make_pair(now.Ticks, now.Running)
                                       : std::make_pair(now.Ticks - earlier->second.Ticks,
                                                        now.Running - earlier->second.Running);
    };
    TTimer timer;
    timer.OnTimer = [] {};
    timer.SetInterval(7);
    timer.SetEnabled(true);
    FireAt(7ms);
    FireAt(14ms);
    FireAt(30ms); // late: one tick
    FakeNow = Start + 30ms;
    // Closes the account of interval 7 at 30 ms with three ticks and opens that of 9, which runs
    // until the timer is disabled at 45 ms: 15 ms, with one tick at 39.
    timer.SetInterval(9);
    FireAt(39ms);
    FakeNow = Start + 45ms;
    timer.SetEnabled(false);
    FakeNow = Start + 60ms;
    EXPECT_EQ(counted(7), std::make_pair(std::uint64_t{3}, TimerClock::duration{30ms}));
    EXPECT_EQ(counted(9), std::make_pair(std::uint64_t{1}, TimerClock::duration{15ms}))
        << "a disabled timer's time stops";

    TTimer running;
    running.SetInterval(11);
    running.SetEnabled(true);
    FakeNow = Start + 65ms;
    EXPECT_EQ(counted(11), std::make_pair(std::uint64_t{0}, TimerClock::duration{5ms}))
        << "a running timer's time so far";
}

} // namespace
} // namespace falvik
