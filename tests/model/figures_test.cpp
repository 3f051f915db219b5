/*
 * Checks how figures turn and how random ones are made. The turning tests compare cells in their
 * stored order as well as by the squares they cover. The random tests seed the shared generator:
 * one replays its draws by hand to pin down their order, the other counts orientations and colours
 * over many figures.
 */
#include "model/figures.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "model/random.h"

namespace falvik {
namespace {

TFigure FigureOf(int shape) {
    return TFigure{Shapes[shape], 1, 4, 0};
}

// Drops the order of the cells, so two figures covering the same squares compare equal.
std::set<std::pair<int, int>> Occupied(const TFigure& f) {
    std::set<std::pair<int, int>> cells;
    for (const TCell& c : f.Cells)
        cells.insert({c.X, c.Y});
    return cells;
}

TEST(FiguresTest, TurnMapsEachCellClockwiseInOrder) {
    struct Case {
        int shape;
        TCells turned;
    };
    const Case cases[] = {
        {5, {{{2, 0}, {2, 1}, {2, 2}, {2, 3}}}}, // the straight one stands upright in column 2
        {0, {{{2, 1}, {1, 0}, {1, 1}, {1, 2}}}}, // the nose now points to the right
    };
    for (const Case& c : cases) {
        TFigure f = FigureOf(c.shape);
        RotateFigure(f);
        EXPECT_EQ(f.Cells, c.turned) << "shape " << c.shape;
        EXPECT_EQ(f.Color, 1);
        EXPECT_EQ(f.X, 4);
        EXPECT_EQ(f.Y, 0);
    }
}

TEST(FiguresTest, FourTurnsGiveTheFigureBackAndTheSquareKeepsItsCells) {
    for (int shape = 0; shape < ShapeCount; ++shape) {
        TFigure f = FigureOf(shape);
        const TFigure before = f;
        for (int i = 0; i < 4; ++i)
            RotateFigure(f);
        EXPECT_EQ(f, before) << "shape " << shape;
    }
    TFigure square = FigureOf(6);
    RotateFigure(square);
    EXPECT_EQ(Occupied(square), Occupied(FigureOf(6)));
    // A turn only reorders the square's cells: the covered squares stay, but the stored list
    // differs.
    EXPECT_NE(square.Cells, Shapes[6]);
}

TEST(FiguresTest, RandomFigureDrawsShapeThenTurnsThenColour) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        RandSeed(seed);
        const TFigure made = RandomFigure(9);

        // The same seed again, so each draw here must match one inside RandomFigure; an extra or
        // swapped draw would shift the ones after it.
        RandSeed(seed);
        TFigure expected{Shapes[Random(7)], 0, 4, 0};
        while (Random(10) < 5)
            RotateFigure(expected);
        expected.Color = static_cast<std::uint8_t>(Random(9) + 1);

        ASSERT_EQ(made, expected) << "seed " << seed;
    }
}

TEST(FiguresTest, RandomFiguresFollowTheTurnOddsAndUniformColours) {
    RandSeed(2024);
    constexpr int Count = 150000;
    std::array<int, 4> turns{};
    std::array<int, 10> colours{};
    for (int i = 0; i < Count; ++i) {
        const TFigure f = RandomFigure(9);
        ASSERT_GE(f.Color, 1);
        ASSERT_LE(f.Color, 9);
        ASSERT_EQ(f.X, 4);
        ASSERT_EQ(f.Y, 0);
        for (const TCell& c : f.Cells) {
            ASSERT_LE(c.X, 3); // so columns 4..7 of the well
            ASSERT_LE(c.Y, 3); // rows 0..3
        }
        // Which orientation it is: the number of turns that bring its shape's
        // base cells to these cells.
        for (int shape = 0; shape < ShapeCount; ++shape) {
            TFigure probe{Shapes[shape], f.Color, 4, 0};
            for (int k = 0; k < 4; ++k) {
                // The cells are compared in order, which tells the four turns of the square apart.
                if (probe.Cells == f.Cells) {
                    ++turns[k];
                    break;
                }
                RotateFigure(probe);
            }
        }
        ++colours[f.Color];
    }
    EXPECT_EQ(turns[0] + turns[1] + turns[2] + turns[3], Count);
    // Exactly k turns have the chance 1/2^(k+1), and four turns are the same as none, so each
    // chance is multiplied by 1/(1 - 1/16) = 16/15. For no turn that is 1/2 * 16/15 = 8/15.
    const double expected[] = {8.0 / 15, 4.0 / 15, 2.0 / 15, 1.0 / 15};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(static_cast<double>(turns[k]) / Count, expected[k], 0.005) << k << " turns";
    }
    for (int c = 1; c <= 9; ++c) {
        EXPECT_NEAR(static_cast<double>(colours[c]) / Count, 1.0 / 9, 0.005) << "colour " << c;
    }
}

} // namespace
} // namespace falvik
