/*
 * Restates the rules of the game model over the global well and figures, to be held against what
 * the model does. CheckInvariants tests the present state and aborts through Broken at the first
 * breach. Placed and Fits work out whether a move is possible, and ExpectedLanding works out the
 * well after a landing; they read the globals without changing them, so they must run before the
 * model acts.
 */
#include "model_checks.h"

#include <cstdio>
#include <cstdlib>

namespace falvik::fuzz {
namespace {

bool InsideWell(int column, int row) {
    return column >= 0 && column < WellColumns && row >= 0 && row < WellRows;
}

bool RowFull(const TWell& well, int row) {
    for (const auto& column : well) {
        if (column[row] == 0) {
            return false;
        }
    }
    return true;
}

void CheckCells(const TFigure& figure) {
    for (const TCell& cell : figure.Cells) {
        if (cell.X > 3 || cell.Y > 3) {
            Broken("a figure's cell lies outside its 4 by 4 box");
        }
    }
    if (figure.Color > 9) {
        Broken("a figure's colour is above 9");
    }
}

} // namespace

void Broken(const char* rule) {
    std::fprintf(stderr, "model rule broken: %s\n", rule);
    std::abort();
}

void CheckInvariants() {
    CheckCells(CurFigure);
    for (const TCell& cell : CurFigure.Cells) {
        const int column = CurFigure.X + cell.X;
        const int row = CurFigure.Y + cell.Y;
        if (!InsideWell(column, row)) {
            Broken("the falling figure has a cell outside the well");
        }
        if (Well[column][row] != 0) {
            Broken("the falling figure overlaps a fixed cell");
        }
    }
    CheckCells(NextFigure);
    if (NextFigure.Color == 0 || NextFigure.X != 4 || NextFigure.Y != 0) {
        Broken("the next figure is not a coloured figure at the entry (4, 0)");
    }
    for (int row = 0; row < WellRows; ++row) {
        for (const auto& column : Well) {
            if (column[row] > 9) {
                Broken("a well cell holds a colour above 9");
            }
        }
        // This holds once a landing is complete; between fixing a figure and deleting the rows it
        // filled, the check would fire.
        if (RowFull(Well, row)) {
            Broken("a full row stayed in the well");
        }
    }
    if (Speed > MaxSpeed) {
        Broken("the speed level is above 10");
    }
    if (Score < 0) {
        Broken("the score is negative");
    }
}

// The falling figure must lie inside the well, as its cells are written without a bounds check.
TWell ExpectedLanding(int& rows) {
    TWell fixed = Well;
    for (const TCell& cell : CurFigure.Cells) {
        fixed[CurFigure.X + cell.X][CurFigure.Y + cell.Y] = CurFigure.Color;
    }
    // Rows that stay are copied from the bottom up, the top filled with empty rows.
    TWell expected = {};
    // The target lags behind the row being read by one for each full row: with just the bottom row
    // full, row WellRows - 2 is copied to WellRows - 1.
    int target = WellRows - 1;
    rows = 0;
    for (int row = WellRows - 1; row >= 0; --row) {
        if (RowFull(fixed, row)) {
            ++rows;
            continue;
        }
        for (int column = 0; column < WellColumns; ++column) {
            expected[column][target] = fixed[column][row];
        }
        --target;
    }
    return expected;
}

TFigure Placed(int x, int y, bool rotate) {
    TFigure figure = CurFigure;
    if (rotate) {
        // A quarter turn clockwise inside the box: (x, y) becomes (3 - y, x).
        for (TCell& cell : figure.Cells) {
            // Both values are read from the old cell before it is overwritten, so (1, 0) becomes
            // (3, 1).
            cell = {static_cast<std::uint8_t>(3 - cell.Y), cell.X};
        }
    }
    figure.X = static_cast<std::int8_t>(x);
    figure.Y = static_cast<std::int8_t>(y);
    return figure;
}

bool Fits(const TFigure& figure) {
    for (const TCell& cell : figure.Cells) {
        // The box itself may hang over the edge while its cells do not: at X = -1 a cell with X 1
        // is in column 0.
        const int column = figure.X + cell.X;
        const int row = figure.Y + cell.Y;
        if (!InsideWell(column, row) || Well[column][row] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace falvik::fuzz
