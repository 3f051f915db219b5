/*
 * Checks that a game written to bytes and read back is the same game, and that damaged or
 * impossible records are refused. Games are played on the model's global state, copied out with
 * CurrentGame and put back with PutGame. The refusal tests spoil either a field before writing or
 * a byte afterwards, so field checks and the checksum are tested apart.
 */
#include "model/game_record.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/random.h"
#include "model/well.h"

namespace falvik {
namespace {

// Plays as the window drives the model (moves, turns, soft drops and ticks,
// a game over when a new figure cannot enter) for a number of steps.
void Play(int steps) {
    for (int step = 0; step < steps; ++step) {
        // TryMove takes the target position, not a step, so the position is read anew for
        // whichever figure is falling now.
        const int x = CurFigure.X;
        const int y = CurFigure.Y;
        switch (Random(5)) {
        case 0:
            TryMove(x - 1, y, false);
            break;
        case 1:
            TryMove(x + 1, y, false);
            break;
        case 2:
            TryMove(x, y, true);
            break;
        default:
            // A refused step down means the figure has landed. LandFigure makes the next figure
            // the current one, and trying that figure at its own position tells whether it fits;
            // if not, the game is over.
            if (!TryMove(x, y + 1, false)) {
                LandFigure();
                if (!TryMove(CurFigure.X, CurFigure.Y, false)) {
                    StopGame();
                    return;
                }
            }
        }
    }
}

std::vector<TFigure> NextFigures(int count) {
    std::vector<TFigure> figures;
    for (int i = 0; i < count; ++i) {
        figures.push_back(RandomFigure(9));
    }
    return figures;
}

// Random games kept at random points, games in progress and games just over:
// each comes back whole, and the same figures follow as without the record.
TEST(GameRecordTest, AGameReadBackIsTheSameGameWithTheSameFiguresToCome) {
    int stopped = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        RandSeed(seed);
        NewGame();
        Play(static_cast<int>(Random(3000)));
        const TGameState kept = CurrentGame();
        // The record is made before NextFigures, because drawing figures moves the shared
        // generator on. PutGame must bring the generator back to this point for the same 100
        // figures to follow.
        const TGameRecord record = WriteGameRecord(kept);
        ASSERT_EQ(record.size(), GameRecordSize);
        const std::vector<TFigure> expected = NextFigures(100);

        NewGame(); // another game meanwhile
        Play(50);
        const std::optional<TGameState> read = ReadGameRecord(record);
        ASSERT_TRUE(read.has_value()) << "seed " << seed;
        ASSERT_EQ(*read, kept) << "seed " << seed;
        PutGame(*read);
        EXPECT_EQ(CurrentGame(), kept) << "seed " << seed;
        ASSERT_EQ(NextFigures(100), expected) << "seed " << seed;
        stopped += kept.Stopped ? 1 : 0;
    }
    EXPECT_GT(stopped, 0); // games over were among them
}

TEST(GameRecordTest, TheStateAtStartIsReadBack) {
    NextFigure = {};
    InitGame();
    const TGameState start = CurrentGame();
    EXPECT_EQ(ReadGameRecord(WriteGameRecord(start)), start);
}

// A game in progress to spoil one field at a time: a few rows fixed, the
// straight figure standing upright above them in column 6.
TGameState SampleGame() {
    RandSeed(7);
    NewGame();
    CurFigure = {Shapes[5], 3, 4, 0};
    RotateFigure(CurFigure); // cells (2, 0) to (2, 3)
    // Columns 0 to 8 get colours 1 to 9 and column 9 stays empty, so the row is one cell short of
    // full.
    for (int column = 0; column < 9; ++column) {
        Well[column][19] = static_cast<std::uint8_t>(column + 1);
    }
    Well[9][18] = 9;
    Score = 4321;
    Speed = 3;
    return CurrentGame();
}

TEST(GameRecordTest, EveryFieldOutOfRangeIsRefused) {
    // Each change is applied to a fresh copy of SampleGame's state. The falling cells are in
    // column 2 of their box, rows 0 to 3: X = -3 puts them in column -1, X = 8 in column 10, and Y
    // = 17 puts the lowest in row 20. Y = 16 keeps them inside the well, but the lowest meets the
    // fixed cell Well[6][19].
    const std::vector<std::pair<std::string, std::function<void(TGameState&)>>> cases = {
        {"well colour 10", [](TGameState& g) { g.Well[3][10] = 10; }},
        {"well colour 255", [](TGameState& g) { g.Well[0][0] = 255; }},
        {"a full row", [](TGameState& g) { g.Well[9][19] = 1; }},
        {"falling colour 10", [](TGameState& g) { g.CurFigure.Color = 10; }},
        {"falling colour 0 in a game", [](TGameState& g) { g.CurFigure.Color = 0; }},
        {"falling cell outside its box", [](TGameState& g) { g.CurFigure.Cells[0].X = 4; }},
        {"falling cells of no shape",
         [](TGameState& g) {
             g.CurFigure.Cells[3] = {0, 0};
         }},
        {"empty figure in a game",
         [](TGameState& g) { g.CurFigure.Cells = EmptyShape, g.CurFigure.Color = 0; }},
        {"falling figure left of the well", [](TGameState& g) { g.CurFigure.X = -3; }},
        {"falling figure right of the well", [](TGameState& g) { g.CurFigure.X = 8; }},
        {"falling figure above the well", [](TGameState& g) { g.CurFigure.Y = -1; }},
        {"falling figure below the well", [](TGameState& g) { g.CurFigure.Y = 17; }},
        {"falling figure on a fixed cell", [](TGameState& g) { g.CurFigure.Y = 16; }},
        {"next colour 0", [](TGameState& g) { g.NextFigure.Color = 0; }},
        {"next colour 10", [](TGameState& g) { g.NextFigure.Color = 10; }},
        {"next cells of no shape",
         [](TGameState& g) {
             g.NextFigure.Cells[0] = {3, 3};
         }},
        {"next away from the entry", [](TGameState& g) { g.NextFigure.X = 3; }},
        {"next below the entry", [](TGameState& g) { g.NextFigure.Y = 1; }},
        {"speed 11", [](TGameState& g) { g.Speed = 11; }},
        {"score below 0", [](TGameState& g) { g.Score = -1; }},
    };
    const TGameState valid = SampleGame();
    // The unspoiled game must be accepted, or the refusals below would prove nothing about the
    // changed fields.
    ASSERT_EQ(ReadGameRecord(WriteGameRecord(valid)), valid);
    for (const auto& [name, spoil] : cases) {
        TGameState game = valid;
        spoil(game);
        EXPECT_FALSE(ReadGameRecord(WriteGameRecord(game)).has_value()) << name;
    }
}

// Whether the empty figure is allowed depends on Stopped: the same cells with colour 0 are refused
// while a game is running.
TEST(GameRecordTest, AStoppedGameKeepsTheEmptyFigureAndNoOther) {
    TGameState game = SampleGame();
    game.Stopped = true;
    game.CurFigure.Cells = EmptyShape;
    game.CurFigure.Color = 0;
    EXPECT_TRUE(ReadGameRecord(WriteGameRecord(game)).has_value());
    game.CurFigure.Color = 5; // the empty shape with a colour is no figure
    EXPECT_FALSE(ReadGameRecord(WriteGameRecord(game)).has_value());
}

// The record with its checksum made again after a change of its bytes.
TGameRecord Resealed(TGameRecord record) {
    // The checksum covers everything but the last four bytes, which hold it lowest byte first:
    // 0x11223344 is stored as 44 33 22 11.
    const std::uint32_t checksum = GameRecordChecksum(std::span(record).first(record.size() - 4));
    for (int i = 0; i < 4; ++i) {
        record[record.size() - 4 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    }
    return record;
}

TEST(GameRecordTest, AnotherVersionOrAWrongFlagIsRefused) {
    const TGameRecord valid = WriteGameRecord(SampleGame());
    // Resealing an unchanged record must give the same bytes; otherwise the refusals below could
    // come from the checksum instead of the altered byte.
    ASSERT_EQ(Resealed(valid), valid);
    for (const auto& [offset, value] : {std::pair{0, 0}, {0, 2}, {0, 255}, {1, 2}, {1, 255}}) {
        TGameRecord record = valid;
        record[offset] = static_cast<std::uint8_t>(value);
        EXPECT_FALSE(ReadGameRecord(Resealed(record)).has_value())
            << "byte " << offset << " = " << value;
    }
}

TEST(GameRecordTest, EveryChangedByteAndEveryTruncationIsRefused) {
    const TGameRecord valid = WriteGameRecord(SampleGame());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        TGameRecord changed = valid;
        // The checksum is not made again here, so the flipped bit has to be noticed wherever it
        // is, in the checksum's own bytes too.
        changed[i] ^= 0x01;
        EXPECT_FALSE(ReadGameRecord(changed).has_value()) << "byte " << i << " changed";
    }
    for (std::size_t size = 0; size < valid.size(); ++size) {
        EXPECT_FALSE(ReadGameRecord(std::span(valid).first(size)).has_value()) << "cut to " << size;
    }
    TGameRecord longer = valid;
    longer.push_back(0);
    EXPECT_FALSE(ReadGameRecord(longer).has_value());
}

} // namespace
} // namespace falvik
