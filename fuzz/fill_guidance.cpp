#include "fill_guidance.h"

#include <cstdint>

#include "model/well.h"

namespace falvik::fuzz {
namespace {

// libFuzzer treats every counter in this section as a feature of its own and
// keeps the inputs that reach a new one.
constexpr int NearlyFullCounters = WellRows + 1;
constexpr int FillCounters = WellColumns + 1;
constexpr int RemovedCounters = 5;
__attribute__((section("__libfuzzer_extra_counters")))
std::uint8_t Counters[NearlyFullCounters + FillCounters + RemovedCounters];

void Count(int index) {
    if (Counters[index] < 255) {
        ++Counters[index];
    }
}

} // namespace

void NoteWellFilling() {
    int nearlyFull = 0;
    int fullest = 0;
    for (int row = 0; row < WellRows; ++row) {
        int filled = 0;
        for (const auto& column : Well) {
            filled += column[row] != 0 ? 1 : 0;
        }
        nearlyFull += filled >= WellColumns - 1 ? 1 : 0;
        fullest = filled > fullest ? filled : fullest;
    }
    Count(nearlyFull);
    Count(NearlyFullCounters + fullest);
}

void NoteRowsRemoved(int rows) {
    Count(NearlyFullCounters + FillCounters + rows);
}

} // namespace falvik::fuzz
