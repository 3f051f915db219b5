/*
 * Keeps one CPU time per benchmark and argument string while the console report goes out, then
 * prints each as a multiple of the floor's time at the same argument. ReportRuns fills Results_
 * and PrintSummary reads it, so the summary belongs after the runs. Times are stored in
 * microseconds, which lets benchmarks reported in different units be divided.
 */
#include "ratio_reporter.h"

#include <cstdio>

namespace falvik::bench {
namespace {

constexpr const char* FloorName = "BM_Floor";

int CounterOf(const benchmark::BenchmarkReporter::Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0 : static_cast<int>(found->second.value);
}

double InMicroseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return time / 1e3;
    case benchmark::kMicrosecond:
        return time;
    case benchmark::kMillisecond:
        return time * 1e3;
    case benchmark::kSecond:
        return time * 1e6;
    }
    return time;
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
            continue;
        Result& result = Results_[run.run_name.function_name][run.run_name.args];
        // A new entry starts with Median false, so the first accepted run is stored; until a
        // median arrives, a later single run replaces an earlier one.
        if (result.Median && !median)
            continue; // a single repetition does not replace the median
        result = {InMicroseconds(run.GetAdjustedCPUTime(), run.time_unit),
                  CounterOf(run, ClientWidthCounter), CounterOf(run, ClientHeightCounter), median};
    }
}

void RatioReporter::PrintSummary() const {
    const auto floors = Results_.find(FloorName);
    if (floors == Results_.end())
        return;
    std::printf("\nCPU time per call against the floor (memset + memcpy of the client's "
                "pixels)\n");
    std::printf("%-24s %5s %11s %12s %12s %7s\n", "benchmark", "scale", "client", "floor us",
                "time us", "ratio");
    for (const auto& [name, byScale] : Results_) {
        if (name == FloorName)
            continue;
        // Arguments are ordered as text, so a row for 16 would come before one for 2.
        for (const auto& [scale, result] : byScale) {
            const auto floor = floors->second.find(scale);
            // Without a positive floor at this argument there is nothing to divide by. With a
            // floor of 200 us, a time of 500 us prints as 2.50.
            if (floor == floors->second.end() || floor->second.Microseconds <= 0)
                continue;
            const std::string client =
                std::to_string(result.Width) + " x " + std::to_string(result.Height);
            std::printf("%-24s %5s %11s %12.1f %12.1f %7.2f\n", name.c_str(), scale.c_str(),
                        client.c_str(), floor->second.Microseconds, result.Microseconds,
                        result.Microseconds / floor->second.Microseconds);
        }
    }
}

} // namespace falvik::bench
