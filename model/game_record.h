#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/figures.h"
#include "model/well.h"

namespace falvik {

// The whole state of a game: what the model's globals hold, and the random
// generator's state, so that a game brought back goes on with the figures
// it would have had.
struct TGameState {
    bool Stopped = true;
    TWell Well = {};
    std::uint8_t Speed = 0;
    std::int32_t Score = 0;
    TFigure CurFigure = {};
    TFigure NextFigure = {};
    std::uint64_t RandomState = 0;

    bool operator==(const TGameState&) const = default;
};

// A game as a small record of bytes, for keeping it outside the program.
// Layout, multi-byte numbers little-endian:
//   0        format version (GameRecordVersion)
//   1        1 while a game is in progress, 0 when it is stopped
//   2..201   the well, column by column, each column's rows top to bottom
//   202..212 the falling figure: its four cells' X and Y in the box, its
//            colour, its box's column and row (signed)
//   213..223 the next figure, the same way
//   224      the speed level
//   225..228 the score (signed)
//   229..236 the random generator's state
//   237..240 FNV-1a (32 bits) of bytes 0..236: a record changed by hand or
//            cut short does not pass for another game
using TGameRecord = std::vector<std::uint8_t>;

inline constexpr std::uint8_t GameRecordVersion = 1;
inline constexpr std::size_t GameRecordSize = 241;

// The checksum a record carries after its other bytes.
std::uint32_t GameRecordChecksum(std::span<const std::uint8_t> Bytes);

// The model's state as it is now, and the model put in a state.
TGameState CurrentGame();
void PutGame(const TGameState& Game);

// The record of a state; every state has one.
TGameRecord WriteGameRecord(const TGameState& Game);

// The state a record holds, or nothing when it does not check whole: its
// size, version and checksum; colours 0..9 and no full row in the well;
// figures of the game's shapes
// (or the empty one a stopped game leaves), the falling one inside the
// well on empty cells, the next one at the entry position; speed 0..10;
// a score not below 0. Every 64-bit value is a state of the generator.
std::optional<TGameState> ReadGameRecord(std::span<const std::uint8_t> Record);

} // namespace falvik
