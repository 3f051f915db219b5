/*
 * Checks that a game saved by one window can be continued in another. A kept state is the game
 * record followed by one byte holding twice the window's scale. The tests play a while, save,
 * replace both the window and the game, and load the bytes back. The game itself lives in globals
 * that outlast a window, so it must be overwritten in between for a load to prove anything.
 */
#include <vector>

#include "model/game_record.h"
#include "pelgo_fixture.h"

namespace falvik {
namespace {

using State = std::vector<std::uint8_t>;

// A frame's pixels, row by row.
std::vector<std::uint32_t> PixelsOf(const TBitmap& frame) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < frame.Height(); ++y) {
        pixels.insert(pixels.end(), frame.ScanLine(y), frame.ScanLine(y) + frame.Width());
    }
    return pixels;
}

class KeptGameTest : public PelgoTest {
protected:
    // A game at size 2, a few figures in: the state kept and the frame shown.
    State PlayAWhile() {
        KeyUp(VK_F8);
        KeyUp(VK_F8);
        KeyUp(VK_F2);
        for (int i = 0; i < 30; ++i) {
            KeyDown(i % 3 == 0 ? VK_LEFT : VK_DOWN);
            Tick();
        }
        return Form->SaveState();
    }

    // The frames of the next moves, figures landing and coming in.
    std::vector<std::vector<std::uint32_t>> NextFrames() {
        // Only keys move the figures here, not the timer. The frames match after a load only if
        // the same new figures come in, so the comparison covers the sequence of figures too.
        std::vector<std::vector<std::uint32_t>> frames;
        for (int i = 0; i < 80; ++i) {
            KeyDown(i % 5 == 0 ? VK_RIGHT : VK_DOWN);
            frames.push_back(PixelsOf(Frame()));
        }
        return frames;
    }

    // A fresh window over another game, as on the next start of the program.
    void StartAgain() {
        Form->DoDestroy();
        // A seed other than the fixture's, set before NewGame, so neither the board nor the coming
        // figures can match the kept game by chance of being left over.
        RandSeed(1);
        NewGame();
        Form = std::make_unique<TPelgoFRM>();
        Form->DoCreate();
    }
};

TEST_F(KeptGameTest, AKeptGameComesBackPausedAtItsSizeAsTheFrameItShowed) {
    const State kept = PlayAWhile();
    ASSERT_EQ(kept.size(), GameRecordSize + 1);
    const std::vector<std::uint32_t> shown = PixelsOf(Frame());
    // Taken after the state and the shown frame, because these moves carry the game past both.
    const auto expected = NextFrames();

    StartAgain();
    ASSERT_TRUE(Form->LoadState(kept));
    EXPECT_FALSE(Form->tmrTimer.Enabled()) << "not paused";
    EXPECT_EQ(Form->Scale, 2.0);
    Form->DoPaint();
    EXPECT_EQ(PixelsOf(Frame()), shown);
    KeyUp(VK_F3);
    EXPECT_TRUE(Form->tmrTimer.Enabled()) << "F3 does not resume it";
    EXPECT_EQ(Form->tmrTimer.Interval(), 1001u - 100u * Speed);
    // Compared inside EXPECT_TRUE so that a failure does not print the pixels of the frames.
    EXPECT_TRUE(NextFrames() == expected) << "another game follows";
}

TEST_F(KeptGameTest, NoGameNothingKept) {
    EXPECT_TRUE(Form->SaveState().empty()) << "before the first game";
    PlayAWhile();
    // A figure lands above a blocked entry row: the next one cannot enter.
    Well = {};
    // Column 0 stays open, so the row blocks the entry without being full.
    for (int c = 1; c < WellColumns; ++c)
        Well[c][2] = 6;
    CurFigure = TFigure{Shapes[6], 2, 4, -1};
    KeyDown(VK_DOWN);
    ASSERT_TRUE(Stopped);
    EXPECT_TRUE(Form->SaveState().empty()) << "after a game over";
}

TEST_F(KeptGameTest, ARefusedStateChangesNothing) {
    const State kept = PlayAWhile();
    // The record is written properly from a stopped game, so only that flag, not damaged bytes,
    // can be the reason for refusal.
    TGameState over = CurrentGame();
    over.Stopped = true;
    State stopped = WriteGameRecord(over);
    stopped.push_back(4);
    State changed = kept;
    // Flipping a bit changes the byte whatever its value was.
    changed[100] ^= 1;
    State tooSmall = kept;
    tooSmall.back() = 1;
    const std::vector<std::pair<const char*, State>> cases = {
        {"empty", {}},
        {"no size", State(kept.begin(), kept.end() - 1)},
        {"a byte changed", changed},
        {"no game in progress", stopped},
        {"size below 1", tooSmall},
        {"a longer one",
         [&] {
             State longer = kept;
             longer.push_back(2);
             return longer;
         }()},
    };
    StartAgain();
    const TGameState before = CurrentGame();
    const std::vector<std::uint32_t> shown = PixelsOf(Frame());
    for (const auto& [name, state] : cases) {
        EXPECT_FALSE(Form->LoadState(state)) << name;
        EXPECT_EQ(CurrentGame(), before) << name;
        EXPECT_EQ(Form->Scale, 1.0) << name;
        EXPECT_EQ(PixelsOf(Frame()), shown) << name;
    }
}

TEST_F(KeptGameTest, ASizeTheDisplayNoLongerHoldsComesBackAsLargeAsItHolds) {
    State kept = PlayAWhile();
    kept.back() = 40; // size 20
    StartAgain();
    ASSERT_TRUE(Form->LoadState(kept));
    // The next size, 3, would be 842 pixels high, more than the display's 768. Unlike a size below
    // 1, one too large is reduced, not refused.
    EXPECT_EQ(Form->Scale, 2.5); // 1024 x 768: 504 x 702
}

} // namespace
} // namespace falvik
