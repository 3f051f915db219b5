#include "platform/time/timer.h"

#include <algorithm>
#include <vector>

namespace falvik {
namespace {

TimerClock::time_point SteadyNow() {
    return TimerClock::now();
}

NowFunction CurrentNow = &SteadyNow;

bool Counting = false;

// Never destroyed, like the list of timers below: a timer counts its last
// running time when it is destroyed at exit.
std::map<unsigned, IntervalStatistics>& Counted() {
    static auto* counted = new std::map<unsigned, IntervalStatistics>;
    return *counted;
}

// Never destroyed: timers owned by static objects (the application's main
// form) unregister themselves at exit, after this file's statics are gone.
std::vector<TTimer*>& LiveTimers() {
    static auto* timers = new std::vector<TTimer*>;
    return *timers;
}

bool IsLive(const TTimer* timer) {
    return std::find(LiveTimers().begin(), LiveTimers().end(), timer) != LiveTimers().end();
}

} // namespace

TTimer::TTimer() {
    LiveTimers().push_back(this);
}

TTimer::~TTimer() {
    CountRunning();
    std::erase(LiveTimers(), this);
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds == Interval_) {
        return; // the game sets its interval after every move and relies on this
    }
    CountRunning();
    Interval_ = milliseconds;
    if (Enabled_) {
        Restart();
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled_) {
        return;
    }
    CountRunning();
    Enabled_ = enabled;
    if (enabled) {
        Restart();
    }
}

void TTimer::Restart() {
    RunningSince_ = TimerNow();
    Deadline_ = RunningSince_ + std::chrono::milliseconds(Interval_);
}

void TTimer::CountRunning() {
    if (!Counting) {
        return;
    }
    const auto now = TimerNow();
    if (Enabled_ && Interval_ != 0) {
        Counted()[Interval_].Running += now - RunningSince_;
    }
    RunningSince_ = now;
}

// An interval of 0 stops the timer, as the desktop's timers do.
std::optional<TimerClock::time_point> TTimer::Deadline() const {
    if (!Enabled_ || Interval_ == 0) {
        return std::nullopt;
    }
    return Deadline_;
}

std::optional<TimerClock::time_point> NextTimerDeadline() {
    std::optional<TimerClock::time_point> earliest;
    for (const TTimer* timer : LiveTimers()) {
        const auto deadline = timer->Deadline();
        if (deadline && (!earliest || *deadline < *earliest)) {
            earliest = deadline;
        }
    }
    return earliest;
}

void FireDueTimers(TimerClock::time_point now) {
    std::vector<TTimer*> due;
    for (TTimer* timer : LiveTimers()) {
        const auto deadline = timer->Deadline();
        if (deadline && *deadline <= now) {
            due.push_back(timer);
        }
    }
    for (TTimer* candidate : due) {
        // An earlier handler may have destroyed, stopped or restarted this
        // timer. One that a handler made, even at the address of a destroyed
        // one, has just started its count-down and is not due.
        if (!IsLive(candidate)) {
            continue;
        }
        TTimer& timer = *candidate;
        const auto deadline = timer.Deadline();
        if (!deadline || *deadline > now) {
            continue;
        }
        // The next deadline keeps the pace; a tick that is late by more than an
        // interval is delivered once and the count-down starts afresh. It is set
        // before the handler runs, so that what the handler sets wins.
        const auto interval = std::chrono::milliseconds(timer.Interval_);
        const auto next = *deadline + interval;
        timer.Deadline_ = next > now ? next : now + interval;
        if (Counting) {
            ++Counted()[timer.Interval_].Ticks;
        }
        // A copy, because the handler may destroy the timer it belongs to.
        if (const auto handler = timer.OnTimer) {
            handler();
        }
    }
}

void StartTimerStatistics() {
    Counting = true;
    for (TTimer* timer : LiveTimers()) {
        timer->RunningSince_ = TimerNow();
    }
}

std::map<unsigned, IntervalStatistics> TimerStatistics() {
    std::map<unsigned, IntervalStatistics> statistics = Counted();
    for (const TTimer* timer : LiveTimers()) {
        if (timer->Enabled_ && timer->Interval_ != 0) {
            statistics[timer->Interval_].Running += TimerNow() - timer->RunningSince_;
        }
    }
    return statistics;
}

void SetTimerNowFunction(NowFunction now) {
    CurrentNow = now;
}

TimerClock::time_point TimerNow() {
    return CurrentNow();
}

} // namespace falvik
