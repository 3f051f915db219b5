#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace falvik {

using TimerClock = std::chrono::steady_clock;

// A timer that calls OnTimer every Interval milliseconds while enabled.
// Enabling it, or changing its interval while it is enabled, starts the
// count-down afresh; setting the interval it already has leaves the count-down
// alone. A late tick is delivered once, never queued twice. Ticks are handed
// out by the application's message loop through FireDueTimers.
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
    void Restart();

    unsigned Interval_ = 1000;
    bool Enabled_ = false;
    TimerClock::time_point Deadline_{};
};

// The earliest deadline of all enabled timers; empty when none is enabled.
std::optional<TimerClock::time_point> NextTimerDeadline();

// Ticks, once each, every enabled timer whose deadline is not after now.
void FireDueTimers(TimerClock::time_point now);

// The clock the timers read. Tests replace it to step time by hand.
using NowFunction = TimerClock::time_point (*)();
void SetTimerNowFunction(NowFunction now);

// The time on that clock: the message loop measures its waits with it.
TimerClock::time_point TimerNow();

} // namespace falvik
