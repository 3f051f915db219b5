#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace falvik {

using TimerClock = std::chrono::steady_clock;

// What the timers did at one interval: the ticks they delivered and how long
// they ran.
struct IntervalStatistics {
    std::uint64_t Ticks = 0;
    TimerClock::duration Running{};
};

// A timer that calls OnTimer every Interval milliseconds while enabled.
// Enabling it, or changing its interval while it is enabled, starts the
// count-down afresh; setting the interval it already has leaves the count-down
// alone. A late tick is delivered once, never queued twice. Ticks are handed
// out by the application's turns through FireDueTimers.
class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    unsigned Interval() const { return Interval_; }
    void SetInterval(unsigned milliseconds);
    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

    // When the next tick is due; empty while disabled.
    std::optional<TimerClock::time_point> Deadline() const;

private:
    friend void FireDueTimers(TimerClock::time_point now);
    friend void StartTimerStatistics();
    friend std::map<unsigned, IntervalStatistics> TimerStatistics();
    void Restart();
    // Adds the time run at the current interval to the statistics.
    void CountRunning();

    unsigned Interval_ = 1000;
    bool Enabled_ = false;
    TimerClock::time_point Deadline_{};
    TimerClock::time_point RunningSince_{};
};

// The earliest deadline of all enabled timers; empty when none is enabled.
std::optional<TimerClock::time_point> NextTimerDeadline();

// Ticks, once each, every enabled timer whose deadline is not after now.
void FireDueTimers(TimerClock::time_point now);

// Starts counting ticks and running time by interval, for the run-time
// measurements; until then the timers count nothing.
void StartTimerStatistics();

// The counts by interval in milliseconds, the timers still running included.
std::map<unsigned, IntervalStatistics> TimerStatistics();

// The clock the timers read. Tests replace it to step time by hand.
using NowFunction = TimerClock::time_point (*)();
void SetTimerNowFunction(NowFunction now);

// The time on that clock: the loop measures its waits with it.
TimerClock::time_point TimerNow();

} // namespace falvik
