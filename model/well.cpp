/*
 * Keeps the game in shared globals and applies the rules of play to them. TryMove tests a moved
 * copy of the falling figure and commits it only if it fits; when a step down is refused, the
 * caller lands the figure with LandFigure. That does not test whether the next figure has room, so
 * the caller tries it in place and calls StopGame if it is refused. InitGame comes first, as
 * NewGame takes its falling figure from the preview.
 */
#include "model/well.h"

#include "model/random.h"

namespace falvik {

bool Stopped = false;
TWell Well = {};
std::uint8_t Speed = 0;
std::int32_t Score = 0;
TFigure CurFigure = {};
TFigure NextFigure = {};

namespace {

constexpr std::uint8_t ColorCount = 9;
constexpr std::int32_t PointsPerLevel = 5000;

void EmptyWell() {
    Well = {};
}

} // namespace

void InitGame() {
    Randomize();
    NewGame();
    Stopped = true;
}

void NewGame() {
    Score = 0;
    Speed = 0;
    CurFigure = NextFigure;
    NextFigure = RandomFigure(ColorCount);
    EmptyWell();
    Stopped = false;
}

bool TryMove(int X, int Y, bool Rotate) {
    TFigure moved = CurFigure;
    if (Rotate) {
        RotateFigure(moved);
    }
    moved.X = static_cast<std::int8_t>(X);
    moved.Y = static_cast<std::int8_t>(Y);

    bool fits = true;
    for (const TCell& cell : moved.Cells) {
        const int cx = cell.X + X;
        const int cy = cell.Y + Y;
        if (cx < 0 || cx >= WellColumns || cy < 0 || cy >= WellRows) {
            // Leaves before Well is indexed out of range; an occupied cell only clears fits.
            return false;
        }
        if (Well[cx][cy] != 0) {
            fits = false;
        }
    }
    if (fits) {
        CurFigure = moved;
    }
    return fits;
}

void FixFigure() {
    // The falling figure always stands inside the well (TryMove sees to it).
    for (const TCell& cell : CurFigure.Cells) {
        Well[CurFigure.X + cell.X][CurFigure.Y + cell.Y] = CurFigure.Color;
    }
}

void DeleteRow(std::uint8_t Row) {
    // Runs upward from Row, so each row is copied before it is overwritten. For row 0 only the
    // clearing below remains.
    for (int r = Row; r >= 1; --r) {
        for (auto& column : Well) {
            column[r] = column[r - 1];
        }
    }
    for (auto& column : Well) {
        column[0] = 0;
    }
}

std::uint8_t DeleteFullRows() {
    std::uint8_t count = 0;
    int r = WellRows - 1;
    while (r >= 0) {
        bool full = true;
        for (const auto& column : Well) {
            full = full && column[r] != 0;
        }
        if (full) {
            // The row that moves down into r is looked at next.
            DeleteRow(static_cast<std::uint8_t>(r));
            ++count;
        } else {
            --r;
        }
    }
    return count;
}

void AddScore(std::uint8_t Rows) {
    Score += 100 * Rows * Rows;
    // Raises at most one level a call: at speed 0, one row at 4900 points gives 5000 and speed 1.
    if (Speed < MaxSpeed && Score >= PointsPerLevel * (Speed + 1)) {
        ++Speed;
    }
}

std::uint8_t LandFigure() {
    FixFigure();
    const std::uint8_t rows = DeleteFullRows();
    AddScore(rows);
    CurFigure = NextFigure;
    NextFigure = RandomFigure(ColorCount);
    return rows;
}

void StopGame() {
    Stopped = true;
    Score = 0;
    Speed = 0;
    CurFigure.Cells = EmptyShape;
    CurFigure.Color = 0;
    NextFigure = RandomFigure(ColorCount);
    EmptyWell();
}

} // namespace falvik
