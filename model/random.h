#pragma once

#include <cstdint>

namespace falvik {

// The game's one random generator. Every random choice of the program draws
// from it, so a fixed seed replays a whole game exactly.
//
// Generator: SplitMix64. The state advances by 0x9E3779B97F4A7C15 (mod 2^64)
// and each step's output is the state mixed by
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   z =  z ^ (z >> 31)
// Uniform integers in 0..n-1: Lemire's multiply-and-shift with rejection on
// the top 32 bits x of an output: m = x * n; if the low 32 bits of m are below
// (2^32 - n) mod n, draw again; else the answer is m >> 32. Both steps use only
// fixed-width integer arithmetic, so a seed gives the same sequence everywhere.

// Seeds the generator from the clock, or with the number in the environment
// variable FALVIK_SEED when it is set (replays and tests).
void Randomize();

// Seeds the generator with a fixed value (tests and replays). The seed is
// the generator's whole state, so RandSeed(RandomState()) resumes a sequence
// where it was (a game kept and brought back).
void RandSeed(std::uint64_t seed);

// The generator's whole state: every 64-bit value is one.
std::uint64_t RandomState();

// The next raw 64-bit output of the generator.
std::uint64_t RandomBits();

// A uniform integer in 0..n-1; 0 when n is 0.
std::uint32_t Random(std::uint32_t n);

} // namespace falvik
