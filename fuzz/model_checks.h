#pragma once

#include "model/well.h"

namespace falvik::fuzz {

// Stops the run with a message naming the broken rule; the fuzzer keeps the
// input that led here.
[[noreturn]] void Broken(const char* rule);

// The rules that hold between any two steps of play: the falling figure
// inside the well and on empty cells, colours 0..9, the next figure waiting
// at the entry, speed 0..10, a score that is never negative, no full row.
void CheckInvariants();

// The well after fixing the falling figure and removing the full rows, the
// rows above each removed one moved down intact; rows reports how many.
TWell ExpectedLanding(int& rows);

// The falling figure turned once more if rotate, with its box at (x, y).
TFigure Placed(int x, int y, bool rotate);

// Whether every cell of the figure lies inside the well on an empty cell.
bool Fits(const TFigure& figure);

} // namespace falvik::fuzz
