/*
 * Holds the program's random generator as one 64-bit number, State, which each draw advances.
 * Randomize and RandSeed set it, RandomBits steps and mixes it, and Random narrows the output to a
 * range, sometimes using more than one step.
 */
#include "model/random.h"

#include <chrono>
#include <cstdlib>

namespace falvik {
namespace {

std::uint64_t State = 0;

} // namespace

void Randomize() {
    // A replay: the same seed and the same keys give the same game in every
    // build, which the tests compare frame for frame.
    if (const char* seed = std::getenv("FALVIK_SEED"); seed != nullptr && *seed != '\0') {
        RandSeed(std::strtoull(seed, nullptr, 10));
        return;
    }
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    RandSeed(static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(mono) << 17));
}

void RandSeed(std::uint64_t seed) {
    State = seed;
}

std::uint64_t RandomState() {
    return State;
}

std::uint64_t RandomBits() {
    State += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint32_t Random(std::uint32_t n) {
    if (n == 0) {
        return 0;
    }
    std::uint64_t m = (RandomBits() >> 32) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
        // The unsigned subtraction wraps to 2^32 - n. For n = 10 the threshold is 6, so low values
        // 0..5 are drawn again; being below n, it need not be computed when low >= n.
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = (RandomBits() >> 32) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

} // namespace falvik
