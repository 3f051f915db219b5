/*
 * Works out when a window may next present, from its last present and its display's refresh
 * period.
 */
#include "platform/time/present_pacing.h"

#include <chrono>

namespace falvik {

TimerClock::duration PresentPacing::RefreshPeriod(int hertz) {
    return std::chrono::duration_cast<TimerClock::duration>(std::chrono::seconds(1)) / hertz;
}

void PresentPacing::SetRefreshRate(int hertz) {
    // The fallback also keeps a zero rate out of the division.
    Refresh_ = RefreshPeriod(hertz > 0 ? hertz : DefaultRefreshRate);
}

std::optional<TimerClock::time_point> PresentPacing::Due() const {
    if (!Shown_ || !Dirty_) {
        return std::nullopt;
    }
    if (!LastPresent_) {
        // Earlier than any clock reading, so due at once.
        return TimerClock::time_point::min();
    }
    return *LastPresent_ + Refresh_;
}

void PresentPacing::Presented(TimerClock::time_point now) {
    LastPresent_ = now;
    Dirty_ = false;
}

} // namespace falvik
