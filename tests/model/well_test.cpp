/*
 * Checks the rules of the well: which moves are accepted, what a landing does to the rows, score
 * and speed, and what starting and stopping a game leave behind. The tests set the model's global
 * variables directly, call one or a few operations and compare those variables afterwards. Well is
 * indexed by column first, then row, with row 0 at the top.
 */
#include "model/well.h"

#include <gtest/gtest.h>

#include "model/random.h"

namespace falvik {
namespace {

// Each test starts from a running game with an empty well and a known figure.
class WellTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandSeed(7);
        NewGame();
        Well = {};
        CurFigure = TFigure{Shapes[0], 3, 4, 0};
    }

    static void FillRow(int row, int gapColumn = -1) {
        // The default gapColumn of -1 equals no column, so the row is filled completely.
        for (int c = 0; c < WellColumns; ++c)
            Well[c][row] = c == gapColumn ? 0 : 5;
    }
};

TEST(WellStateTest, EverythingIsZeroBeforeTheGameStarts) {
    // Runs in its own process before anything else touched the state.
    EXPECT_FALSE(Stopped);
    EXPECT_EQ(Well, TWell{});
    EXPECT_EQ(Speed, 0);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(CurFigure, TFigure{});
    EXPECT_EQ(NextFigure, TFigure{});
}

TEST_F(WellTest, InitGameLeavesAStoppedGameWithTheNextFigureChosen) {
    NextFigure = {};
    InitGame();
    EXPECT_TRUE(Stopped);
    EXPECT_EQ(CurFigure, TFigure{}); // the all-zero figure at (0, 0)
    EXPECT_GE(NextFigure.Color, 1);
    EXPECT_EQ(NextFigure.X, 4);
    EXPECT_EQ(Well, TWell{});
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Speed, 0);
}

TEST_F(WellTest, NewGameBringsInThePreviewedFigureAndEmptiesTheWell) {
    Score = 777;
    Speed = 4;
    Well[3][19] = 2;
    StopGame();
    // Read after StopGame, which chooses a new next figure; one saved earlier would not be the one
    // NewGame brings in.
    const TFigure previewed = NextFigure;
    NewGame();
    EXPECT_FALSE(Stopped);
    EXPECT_EQ(CurFigure, previewed);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Speed, 0);
    EXPECT_EQ(Well, TWell{});
}

TEST_F(WellTest, MovesInsideTheWellAreCommitted) {
    EXPECT_TRUE(TryMove(3, 0, false));
    EXPECT_EQ(CurFigure.X, 3);
    EXPECT_TRUE(TryMove(3, 1, false));
    EXPECT_EQ(CurFigure.Y, 1);
    EXPECT_TRUE(TryMove(3, 1, true));
    EXPECT_EQ(CurFigure.Cells, (TCells{{{2, 1}, {1, 0}, {1, 1}, {1, 2}}}));
    EXPECT_EQ(CurFigure.Color, 3);
}

TEST_F(WellTest, RefusedMovesChangeNothing) {
    // Shape 0 at (4, 0): cells at columns 4..6, rows 1..2.
    Well[5][4] = 1;
    struct Case {
        const char* what;
        TFigure figure;
        int x, y;
        bool rotate;
    };
    // Each move fails on a single kind of obstacle. Moved to X = 8, shape 0 would reach column 10;
    // at Y = 18 its lower row would be 20, and at Y = -2 its upper row would be -1. The upright
    // straight figure at X = -2 stands in column 0, and turned there it would reach column -2.
    const Case cases[] = {
        {"past the left wall", {Shapes[0], 3, 0, 0}, -1, 0, false},
        {"past the right wall", {Shapes[0], 3, 7, 0}, 8, 0, false},
        {"past the floor", {Shapes[0], 3, 4, 17}, 4, 18, false},
        {"above the top", {Shapes[0], 3, 4, 0}, 4, -2, false},
        {"onto a fixed cell", {Shapes[0], 3, 4, 1}, 4, 2, false},
        {"a turn into the wall", {{{{2, 0}, {2, 1}, {2, 2}, {2, 3}}}, 3, -2, 0}, -2, 0, true},
        {"a turn onto a fixed cell", {Shapes[0], 3, 4, 3}, 4, 3, true},
    };
    for (const Case& c : cases) {
        CurFigure = c.figure;
        EXPECT_FALSE(TryMove(c.x, c.y, c.rotate)) << c.what;
        // Comparing the whole figure also catches a refused turn that left its cells rotated.
        EXPECT_EQ(CurFigure, c.figure) << c.what;
    }
    EXPECT_EQ(Well[5][4], 1);
}

TEST_F(WellTest, TheUprightStraightFigureStandsAtMinusTwoAgainstTheLeftWall) {
    CurFigure = TFigure{Shapes[5], 7, 4, 0};
    ASSERT_TRUE(TryMove(4, 0, true));
    int x = 4;
    // The upright cells are in column 2 of the box, so X = -2 is column 0 of the well and X = -3
    // would be column -1. A negative X is therefore valid, and the cells decide what fits.
    while (TryMove(x - 1, 0, false))
        --x;
    EXPECT_EQ(x, -2);
    EXPECT_EQ(CurFigure.X, -2);
    FixFigure();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(Well[0][r], 7);
}

TEST_F(WellTest, DeleteRowMovesTheRowsAboveDown) {
    Well[2][0] = 1;
    Well[2][9] = 2;
    Well[2][10] = 3;
    Well[2][11] = 4;
    DeleteRow(10);
    EXPECT_EQ(Well[2][0], 0);
    EXPECT_EQ(Well[2][1], 1);
    EXPECT_EQ(Well[2][10], 2); // row 9 moved into row 10
    EXPECT_EQ(Well[2][11], 4); // rows below stay
}

TEST_F(WellTest, LandingScoresTheSquareOfTheRowsRemoved) {
    // The straight figure upright in column 9 completes the rows it reaches.
    struct Case {
        const char* what;
        std::vector<int> fullBut9;  // rows full except column 9
        std::vector<int> otherRows; // rows with only a few cells
        int rows;
        int points;
    };
    const Case cases[] = {
        {"no row", {}, {19}, 0, 0},
        {"one row", {19}, {}, 1, 100},
        {"two rows with one between", {19, 17}, {18}, 2, 400},
        {"three rows", {19, 18, 17}, {}, 3, 900},
        {"four rows", {19, 18, 17, 16}, {}, 4, 1600},
    };
    for (const Case& c : cases) {
        // Called again for each case, since the score and the cells left in the well would
        // otherwise carry over.
        SetUp();
        for (int r : c.fullBut9)
            FillRow(r, 9);
        for (int r : c.otherRows)
            Well[0][r] = 6;
        // With X = 7 the cells in box column 2 fill column 9, rows 16 to 19, which is the gap left
        // in the full rows.
        CurFigure = TFigure{{{{2, 0}, {2, 1}, {2, 2}, {2, 3}}}, 4, 7, 16};
        const TFigure next = NextFigure;
        EXPECT_EQ(LandFigure(), c.rows) << c.what;
        EXPECT_EQ(Score, c.points) << c.what;
        EXPECT_EQ(CurFigure, next) << c.what;
        // What is left: the cells of the rows that were not full, moved down.
        int leftCells = 0;
        for (const auto& column : Well)
            for (auto v : column)
                leftCells += v != 0;
        // Each removed row takes one of the figure's four cells with it. With rows 19 and 17
        // removed, 1 + 4 - 2 = 3 cells are left, and the single cell of row 18 drops to row 19.
        EXPECT_EQ(leftCells, static_cast<int>(c.otherRows.size()) + 4 - c.rows) << c.what;
        EXPECT_EQ(Well[0][19], c.otherRows.empty() ? 0 : 6) << c.what;
    }
}

TEST_F(WellTest, SpeedRisesByPointsOneLevelAtATimeUpToTen) {
    struct Case {
        const char* what;
        std::int32_t score;
        std::uint8_t speed;
        std::uint8_t rows;
        std::int32_t scoreAfter;
        std::uint8_t speedAfter;
    };
    // The cases fit a rise when the new score is at least 5000 * (Speed + 1): 9950 + 100 = 10050
    // passes 10000 at speed 1, while 4899 + 100 = 4999 misses 5000 at speed 0. Exactly 50000 is
    // enough at speed 9.
    const Case cases[] = {
        {"4950 + 100 reaches level 1", 4950, 0, 1, 5050, 1},
        {"just short of the threshold", 4899, 0, 1, 4999, 0},
        {"a level raised by hand needs more", 5050, 1, 0, 5050, 1},
        {"the hand-raised level's own threshold", 9950, 1, 1, 10050, 2},
        {"one level per call even when far past", 40000, 0, 4, 41600, 1},
        {"never past ten", 60000, 10, 4, 61600, 10},
        {"nine to ten", 49900, 9, 1, 50000, 10},
    };
    for (const Case& c : cases) {
        Score = c.score;
        Speed = c.speed;
        AddScore(c.rows);
        EXPECT_EQ(Score, c.scoreAfter) << c.what;
        EXPECT_EQ(Speed, c.speedAfter) << c.what;
    }
}

TEST_F(WellTest, StopGameEmptiesEverythingAndKeepsThePosition) {
    Well[1][1] = 1;
    Score = 1234;
    Speed = 3;
    CurFigure = TFigure{Shapes[2], 8, 2, 5};
    const TFigure oldNext = NextFigure;
    StopGame();
    EXPECT_TRUE(Stopped);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Speed, 0);
    EXPECT_EQ(Well, TWell{});
    EXPECT_EQ(CurFigure, (TFigure{EmptyShape, 0, 2, 5}));
    // A random draw could repeat the old figure; the fixed seed in SetUp makes the outcome the
    // same on each run.
    EXPECT_NE(NextFigure, oldNext);
    EXPECT_GE(NextFigure.Color, 1);
}

} // namespace
} // namespace falvik
