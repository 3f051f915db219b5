#pragma once

namespace falvik {

// The run-time measurements (bench/measure) ask, through the environment
// variable FALVIK_TIMER_STATISTICS, how many ticks the timers delivered at
// each interval and over how long. Both do nothing unless asked.

// Starts the count, as the main form is made.
void StartTimerStatisticsIfAsked();

// Writes the counts on stderr, one line an interval, as the program ends.
void ReportTimerStatisticsIfAsked();

} // namespace falvik
