/*
 * Switches the timer counts on and prints them, reading the environment afresh at both ends of the
 * run.
 */
#include "platform/time/timer_statistics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/time/timer.h"

namespace falvik {
namespace {

bool Asked() {
    const char* value = std::getenv("FALVIK_TIMER_STATISTICS");
    // Any non-empty value asks, even "0".
    return value != nullptr && *value != '\0';
}

} // namespace

void StartTimerStatisticsIfAsked() {
    if (Asked()) {
        StartTimerStatistics();
    }
}

void ReportTimerStatisticsIfAsked() {
    if (!Asked()) {
        return;
    }
    // The map is sorted by interval, so the shortest comes first; timers still running are
    // included without being stopped.
    for (const auto& [interval, counted] : TimerStatistics()) {
        const double milliseconds =
            std::chrono::duration<double, std::milli>(counted.Running).count();
        std::fprintf(stderr, "timer interval %u ms: %llu ticks in %.1f ms\n", interval,
                     static_cast<unsigned long long>(counted.Ticks), milliseconds);
    }
}

} // namespace falvik
