#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace falvik::bench {

// The counters by which each benchmark tells the client size it worked at.
inline constexpr const char* ClientWidthCounter = "client_width";
inline constexpr const char* ClientHeightCounter = "client_height";

// The console's usual report, and after it a table of each benchmark at each
// size factor as a multiple of the floor (BM_Floor) at the same factor. With
// repetitions the medians are compared, otherwise the single runs. CPU time is
// compared, as the machine may be shared and wall time counts the others' work.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintSummary() const;

private:
    struct Result {
        double Microseconds = 0;
        int Width = 0;
        int Height = 0;
        bool Median = false;
    };
    // By benchmark name, then by argument (the size factor).
    std::map<std::string, std::map<std::string, Result>> Results_;
};

} // namespace falvik::bench
