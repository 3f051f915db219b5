#include "platform/timer.h"

#include <algorithm>
#include <vector>

namespace falvik {
namespace {

TimerClock::time_point SteadyNow() {
    return TimerClock::now();
}

NowFunction CurrentNow = &SteadyNow;

// Never destroyed: timers owned by static objects (the application's main
// form) unregister themselves at exit, after this file's statics are gone.
std::vector<TTimer*>& LiveTimers() {
    static auto* timers = new std::vector<TTimer*>;
    return *timers;
}

bool IsLive(const TTimer* timer) {
    return std::ranges::find(LiveTimers(), timer) != LiveTimers().end();
}

} // namespace

TTimer::TTimer() {
    LiveTimers().push_back(this);
}

TTimer::~TTimer() {
    std::erase(LiveTimers(), this);
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds == Interval_) {
        return; // the game sets its interval after every move and relies on this
    }
    Interval_ = milliseconds;
    if (Enabled_) {
        Restart();
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled_) {
        return;
    }
    Enabled_ = enabled;
    if (enabled) {
        Restart();
    }
}

void TTimer::Restart() {
    Deadline_ = TimerNow() + std::chrono::milliseconds(Interval_);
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
        // A copy, because the handler may destroy the timer it belongs to.
        if (const auto handler = timer.OnTimer) {
            handler();
        }
    }
}

void SetTimerNowFunction(NowFunction now) {
    CurrentNow = now;
}

TimerClock::time_point TimerNow() {
    return CurrentNow();
}

} // namespace falvik
