/*
 * Plays random games on the model's global state until 5000 figures have landed, checking after
 * each step that the state is still a possible one. A game that ends is followed by a new one in
 * the same loop.
 */
#include <gtest/gtest.h>

#include "model/random.h"
#include "model/well.h"

namespace falvik {
namespace {

void ExpectInvariants(int step) {
    ASSERT_LE(Speed, 10) << "step " << step;
    ASSERT_LE(CurFigure.Color, 9) << "step " << step;
    ASSERT_LE(NextFigure.Color, 9) << "step " << step;
    for (const auto& column : Well)
        for (auto v : column)
            ASSERT_LE(v, 9) << "step " << step;
    if (Stopped)
        return;
    for (const TCell& c : CurFigure.Cells) {
        const int cx = CurFigure.X + c.X;
        const int cy = CurFigure.Y + c.Y;
        // The bounds come first: a failed ASSERT leaves the function, so Well is not indexed
        // outside its columns and rows.
        ASSERT_TRUE(cx >= 0 && cx < WellColumns && cy >= 0 && cy < WellRows) << "step " << step;
        ASSERT_EQ(Well[cx][cy], 0) << "the falling figure overlaps a fixed cell, step " << step;
    }
}

// Plays many random games the way the window drives the model: moves, turns,
// soft drops and ticks; a landing whose new figure cannot enter ends the game.
TEST(PlayTest, LongRandomPlayKeepsTheInvariants) {
    RandSeed(99);
    NewGame();
    int landings = 0;
    int games = 1;
    int rowsRemoved = 0;
    for (int step = 0; landings < 5000; ++step) {
        if (Stopped) {
            NewGame();
            ++games;
        }
        // Values 3 to 5 all step down, so about half the actions let the figure fall.
        const std::uint32_t action = Random(6);
        const int x = CurFigure.X;
        const int y = CurFigure.Y;
        if (action == 0) {
            TryMove(x - 1, y, false);
        } else if (action == 1) {
            TryMove(x + 1, y, false);
        } else if (action == 2) {
            TryMove(x, y, true);
        } else if (!TryMove(x, y + 1, false)) {
            rowsRemoved += LandFigure();
            ++landings;
            if (!TryMove(CurFigure.X, CurFigure.Y, false))
                StopGame();
        }
        ExpectInvariants(step);
        // An ASSERT that fails inside ExpectInvariants returns only from that function, so the
        // loop has to be left here.
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(games, 10);
    EXPECT_GT(rowsRemoved, 0);
}

} // namespace
} // namespace falvik
