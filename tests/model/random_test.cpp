#include "model/random.h"

#include <array>
#include <cstdlib>

#include <gtest/gtest.h>

namespace falvik {
namespace {

// The generator is written down exactly so that a seed replays the same game
// everywhere; these are SplitMix64's published first outputs for seed 0.
TEST(RandomTest, FixedSeedGivesTheKnownSequence) {
    RandSeed(0);
    EXPECT_EQ(RandomBits(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(RandomBits(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(RandomBits(), 0x06C45D188009454FULL);
}

TEST(RandomTest, UniformIntegerIsTheHighWordTimesN) {
    // Without a rejection the answer is (top 32 bits * n) >> 32.
    RandSeed(0);
    const std::uint64_t top = 0xE220A8397B1DCDAFULL >> 32;
    EXPECT_EQ(Random(7), (top * 7) >> 32);
    EXPECT_EQ(Random(0), 0u);
    EXPECT_EQ(Random(1), 0u);
}

TEST(RandomTest, ValuesStayInRangeAndCoverIt) {
    RandSeed(42);
    for (std::uint32_t n : {2u, 7u, 9u, 10u, 1000u}) {
        std::array<int, 1000> seen{};
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t v = Random(n);
            ASSERT_LT(v, n);
            ++seen[v];
        }
        for (std::uint32_t v = 0; v < n; ++v) {
            EXPECT_GT(seen[v], 0) << "n=" << n << " v=" << v;
        }
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    RandSeed(1234);
    std::array<std::uint32_t, 16> first{};
    for (auto& v : first)
        v = Random(100);
    RandSeed(1234);
    for (auto v : first)
        EXPECT_EQ(Random(100), v);
}

// A replay seeds from FALVIK_SEED; without it, two runs start apart.
TEST(RandomTest, RandomizeTakesTheSeedFromTheEnvironmentWhenGiven) {
    ASSERT_EQ(setenv("FALVIK_SEED", "1234", 1), 0);
    Randomize();
    const std::uint64_t replayed = RandomBits();
    ASSERT_EQ(unsetenv("FALVIK_SEED"), 0);
    RandSeed(1234);
    EXPECT_EQ(replayed, RandomBits());

    Randomize();
    EXPECT_NE(RandomBits(), replayed);
}

} // namespace
} // namespace falvik
