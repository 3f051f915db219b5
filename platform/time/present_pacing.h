#pragma once

#include <optional>

#include "platform/time/timer.h"

namespace falvik {

// When a window's changed pixels go on screen: at once the first time, then
// at most once per display refresh. Drawing never waits for the screen, and
// the screen shows the latest frame within one refresh.
class PresentPacing {
public:
    // A display that does not report its rate (0) is taken to refresh at 60 Hz.
    void SetRefreshRate(int hertz);
    // Nothing is presented before the window is first shown.
    void Shown() { Shown_ = true; }
    void MarkDirty() { Dirty_ = true; }
    // When changed pixels are next to be presented; empty when there is nothing
    // to present.
    std::optional<TimerClock::time_point> Due() const;
    void Presented(TimerClock::time_point now);

private:
    bool Shown_ = false;
    bool Dirty_ = false;
    TimerClock::duration Refresh_ = RefreshPeriod(DefaultRefreshRate);
    std::optional<TimerClock::time_point> LastPresent_;

    static constexpr int DefaultRefreshRate = 60;
    static TimerClock::duration RefreshPeriod(int hertz);
};

} // namespace falvik
