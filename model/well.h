#pragma once

#include <array>
#include <cstdint>

#include "model/figures.h"

namespace falvik {

inline constexpr int WellColumns = 10;
inline constexpr int WellRows = 20;
inline constexpr std::uint8_t MaxSpeed = 10;

// The well's fixed cells, indexed [column][row]; 0 is empty, 1..9 a colour.
using TWell = std::array<std::array<std::uint8_t, WellRows>, WellColumns>;

// The game state. It lives for the whole run; the window reads it to draw.
extern bool Stopped;
extern TWell Well;
extern std::uint8_t Speed; // 0..10
extern std::int32_t Score;
extern TFigure CurFigure;  // the falling figure
extern TFigure NextFigure; // the figure shown in the preview

// The model's start-up: a stopped game whose next figure is already chosen.
void InitGame();

// Starts a game afresh, whatever the state.
void NewGame();

// Puts the falling figure, turned once more if Rotate, with its box at (X, Y)
// if every cell fits inside the well on an empty cell. Changes nothing and
// returns false otherwise.
bool TryMove(int X, int Y, bool Rotate);

// Writes the falling figure's colour into the well at its cells.
void FixFigure();

// Removes a row; the rows above it move down and the top row becomes empty.
void DeleteRow(std::uint8_t Row);

// Removes every full row and returns how many were removed.
std::uint8_t DeleteFullRows();

// Adds the points for Rows rows removed at once and raises the speed if due.
void AddScore(std::uint8_t Rows);

// Fixes the falling figure, removes full rows, scores them and brings in the
// next figure. Returns the number of rows removed.
std::uint8_t LandFigure();

// Ends a game: empty well, zero score and speed, a new figure in the preview.
void StopGame();

} // namespace falvik
