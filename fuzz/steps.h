#pragma once

#include <cstdint>

#include "model/well.h"

namespace falvik::fuzz {

// The steps of play a fuzz input is made of, one byte each (byte % StepCount).
// Place reads one more byte: the turns and the column to fall in, as a player
// steers a figure before letting it fall. A game stops only when a new figure
// has no room to enter, as in the window (the model leaves the empty figure
// where it stood, at the entry), so there is no step that stops it.
enum Step : std::uint8_t { Left, Right, Turn, SoftDrop, Tick, Place, Start, Faster, StepCount };

// The quarter turns a Place step asks for.
inline int PlaceTurns(std::uint8_t where) {
    return where % 4;
}

// The well column a Place step steers the figure's box to: -2..8.
inline int PlaceColumn(std::uint8_t where) {
    return where / 4 % (WellColumns + 1) - 2;
}

} // namespace falvik::fuzz
