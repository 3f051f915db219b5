#include "pelgo_fixture.h"

namespace falvik {
namespace {

class CommandsTest : public PelgoTest {
protected:
    // Fixed cells in row 2, short of a full row: every figure, in any turn,
    // has a cell there at its entry, so none can enter.
    static void BlockTheEntry() {
        for (int c = 1; c < WellColumns; ++c)
            Well[c][2] = 6;
    }
    // The square just above the blocked row: it lands with the next step down.
    static TFigure SquareAboveTheBlock() { return TFigure{Shapes[6], 2, 4, -1}; }
};

TEST_F(CommandsTest, TheStartIsAStoppedGameThatIgnoresArrows) {
    EXPECT_TRUE(Stopped);
    EXPECT_FALSE(Form->tmrTimer.Enabled());
    EXPECT_EQ(Form->tmrTimer.Interval(), 301u);
    const TFigure before = CurFigure;
    for (TKey key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
        KeyDown(key);
    EXPECT_EQ(CurFigure, before);
    EXPECT_EQ(Score, 0);
}

TEST_F(CommandsTest, F2StartsAGameWithThePreviewedFigure) {
    Speed = 3;
    const TFigure previewed = NextFigure;
    KeyUp(VK_F2);
    EXPECT_FALSE(Stopped);
    EXPECT_EQ(CurFigure, previewed);
    EXPECT_EQ(Speed, 0);
    EXPECT_TRUE(Form->tmrTimer.Enabled());
    EXPECT_EQ(Form->tmrTimer.Interval(), 1001u);
}

TEST_F(CommandsTest, ArrowsMoveTurnAndDropTheFigure) {
    KeyUp(VK_F2);
    CurFigure = TFigure{Shapes[0], 2, 4, 0};
    struct Step {
        TKey key;
        int x, y;
        int score;
    };
    const Step steps[] = {
        {VK_LEFT, 3, 0, 0}, {VK_RIGHT, 4, 0, 0}, {VK_RIGHT, 5, 0, 0},  {VK_DOWN, 5, 1, 1},
        {VK_DOWN, 5, 2, 2}, {VK_UP, 5, 2, 2},    {TKey{116}, 5, 2, 2}, // F5: no command
    };
    for (const Step& s : steps) {
        KeyDown(s.key);
        EXPECT_EQ(CurFigure.X, s.x) << "key " << s.key;
        EXPECT_EQ(CurFigure.Y, s.y) << "key " << s.key;
        EXPECT_EQ(Score, s.score) << "key " << s.key;
    }
    EXPECT_EQ(CurFigure.Cells, (TCells{{{2, 1}, {1, 0}, {1, 1}, {1, 2}}}));
    // Against the wall a move is refused and changes nothing.
    for (int i = 0; i < 12; ++i)
        KeyDown(VK_RIGHT);
    EXPECT_EQ(CurFigure.X, 7);
}

TEST_F(CommandsTest, HoldingDownLandsTheFigureAndBringsInTheNextAtOnce) {
    KeyUp(VK_F2);
    CurFigure = TFigure{Shapes[6], 8, 4, 0}; // the square: rows 1..2 of its box
    const TFigure next = NextFigure;
    for (int i = 0; i < 17; ++i)
        KeyDown(VK_DOWN);
    EXPECT_EQ(CurFigure.Y, 17);
    EXPECT_EQ(Score, 17);
    KeyDown(VK_DOWN); // cannot fall further: lands
    EXPECT_EQ(Well[5][19], 8);
    EXPECT_EQ(Well[6][18], 8);
    EXPECT_EQ(CurFigure, next);
    EXPECT_EQ(Score, 17);
    EXPECT_FALSE(Stopped);
}

TEST_F(CommandsTest, SoftDropPointsCanRaiseTheLevel) {
    KeyUp(VK_F2);
    Score = 4999;
    KeyDown(VK_DOWN);
    EXPECT_EQ(Score, 5000);
    EXPECT_EQ(Speed, 1);
    EXPECT_EQ(Form->tmrTimer.Interval(), 901u);
}

TEST_F(CommandsTest, F4RaisesTheLevelUpToTen) {
    KeyUp(VK_F2);
    const unsigned intervals[] = {901, 801, 701, 601, 501, 401, 301, 201, 101, 1};
    for (unsigned expected : intervals) {
        KeyUp(VK_F4);
        EXPECT_EQ(Form->tmrTimer.Interval(), expected);
    }
    EXPECT_EQ(Speed, 10);
    Form->Canvas().Target().ScanLine(0)[0] = 0x123456;
    KeyUp(VK_F4); // an eleventh press only repaints
    EXPECT_EQ(Speed, 10);
    EXPECT_EQ(Form->tmrTimer.Interval(), 1u);
    EXPECT_NE(Frame().Pixel(0, 0), 0x123456u);
}

TEST_F(CommandsTest, F4BeforeF2ShowsTheLevelButF2ResetsIt) {
    KeyUp(VK_F4);
    KeyUp(VK_F4);
    EXPECT_EQ(Speed, 2);
    EXPECT_EQ(Form->tmrTimer.Interval(), 801u);
    EXPECT_FALSE(Form->tmrTimer.Enabled());
    KeyUp(VK_F2);
    EXPECT_EQ(Speed, 0);
    EXPECT_EQ(Form->tmrTimer.Interval(), 1001u);
}

TEST_F(CommandsTest, SoftDropsKeepTheFallTimersCountDown) {
    KeyUp(VK_F2);
    const auto deadline = Form->tmrTimer.Deadline();
    ASSERT_TRUE(deadline.has_value());
    KeyDown(VK_DOWN); // sets the interval it already has
    EXPECT_EQ(Form->tmrTimer.Deadline(), deadline);
}

TEST_F(CommandsTest, F3PausesAndResumesWithTheSameInterval) {
    KeyUp(VK_F2);
    KeyUp(VK_F4);
    KeyUp(VK_F3);
    EXPECT_FALSE(Form->tmrTimer.Enabled());
    KeyUp(VK_F3);
    EXPECT_TRUE(Form->tmrTimer.Enabled());
    EXPECT_EQ(Form->tmrTimer.Interval(), 901u);
}

// What a desktop asks the game (to keep the screen awake, to pause a hidden
// page): running from F2 to the pause, again after it, and not after the end.
TEST_F(CommandsTest, TheGameRunsFromF2ToThePauseAndToItsEnd) {
    EXPECT_FALSE(Form->Running());
    KeyUp(VK_F2);
    EXPECT_TRUE(Form->Running());
    KeyUp(VK_F3);
    EXPECT_FALSE(Form->Running());
    KeyUp(VK_F3);
    EXPECT_TRUE(Form->Running());
    BlockTheEntry();
    CurFigure = SquareAboveTheBlock();
    Tick(); // the game ends
    ASSERT_TRUE(Stopped);
    EXPECT_FALSE(Form->Running());
}

// F3 runs the fall timer whatever the state of the game; on an empty well,
// before any game or after one, it keeps no screen awake.
TEST_F(CommandsTest, OnlyAGameInProgressAndNotPausedKeepsTheScreenAwake) {
    KeyUp(VK_F3);
    ASSERT_TRUE(Form->Running());
    EXPECT_FALSE(Form->WantsScreenAwake()) << "before any game";
    KeyUp(VK_F3);
    KeyUp(VK_F2);
    EXPECT_TRUE(Form->WantsScreenAwake());
    KeyUp(VK_F3);
    EXPECT_FALSE(Form->WantsScreenAwake()) << "paused";
    KeyUp(VK_F3);
    BlockTheEntry();
    CurFigure = SquareAboveTheBlock();
    Tick(); // the game ends
    KeyUp(VK_F3);
    ASSERT_TRUE(Form->Running());
    EXPECT_FALSE(Form->WantsScreenAwake()) << "after the game";
}

TEST_F(CommandsTest, WhilePausedTheDownArrowLandsAndCanEndTheGame) {
    KeyUp(VK_F2);
    KeyUp(VK_F3);
    ASSERT_FALSE(Form->tmrTimer.Enabled());
    CurFigure = TFigure{Shapes[6], 2, 4, 17};
    const TFigure next = NextFigure;
    KeyDown(VK_DOWN);
    EXPECT_EQ(Well[5][19], 2);
    EXPECT_EQ(CurFigure, next);

    BlockTheEntry();
    CurFigure = SquareAboveTheBlock();
    KeyDown(VK_DOWN); // lands on the blocked row; the next cannot enter
    EXPECT_TRUE(Stopped);
    EXPECT_EQ(Well, TWell{});
    EXPECT_EQ(Score, 0);
    EXPECT_FALSE(Form->tmrTimer.Enabled());
}

TEST_F(CommandsTest, TicksDropTheFigureAndAGameThatCannotGoOnEndsQuietly) {
    KeyUp(VK_F2);
    const int y = CurFigure.Y;
    Tick();
    EXPECT_EQ(CurFigure.Y, y + 1);

    Score = 3000;
    Speed = 1;
    BlockTheEntry();
    CurFigure = SquareAboveTheBlock();
    Tick(); // lands; the next figure meets the blocked row
    EXPECT_TRUE(Stopped);
    EXPECT_FALSE(Form->tmrTimer.Enabled());
    EXPECT_EQ(Well, TWell{});
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Speed, 0);
    EXPECT_EQ(CurFigure.Color, 0);
    EXPECT_EQ(CurFigure.Cells, EmptyShape);
    // The last frame shows the empty well: the entry cell is tile 0.
    for (int a = 0; a < 12; ++a)
        ASSERT_EQ(Frame().Pixel(5 + 12 * 4 + 1 + a, 35 + 1), Form->TileImage->Pixel(a, 0));
}

TEST_F(CommandsTest, F3InTheStoppedStateLetsTicksPlayUntilTheWellIsFull) {
    KeyUp(VK_F3);
    EXPECT_TRUE(Form->tmrTimer.Enabled());
    EXPECT_TRUE(Stopped);
    int ticks = 0;
    while (Form->tmrTimer.Enabled() && ticks < 10000) {
        Tick();
        ++ticks;
        KeyDown(VK_LEFT); // arrows stay ignored
    }
    EXPECT_FALSE(Form->tmrTimer.Enabled());
    EXPECT_GT(ticks, 20);
    EXPECT_EQ(Well, TWell{});
}

TEST_F(CommandsTest, BusyDropsTicksAndMovesWhole) {
    KeyUp(VK_F2);
    const TFigure before = CurFigure;
    Form->Busy = true;
    Form->Canvas().Target().ScanLine(0)[0] = 0x123456;
    Tick();
    KeyDown(VK_LEFT);
    EXPECT_EQ(CurFigure, before);
    EXPECT_EQ(Frame().Pixel(0, 0), 0x123456u); // no repaint either
    Form->Busy = false;
}

TEST_F(CommandsTest, F7AndF8ChangeTheSizeInHalfSteps) {
    KeyUp(VK_F7);
    EXPECT_EQ(Form->Scale, 1.0);
    EXPECT_EQ(Form->ClientWidth(), 204);
    KeyUp(VK_F8);
    EXPECT_EQ(Form->Scale, 1.5);
    EXPECT_EQ(Form->ClientWidth(), 304);
    EXPECT_EQ(Form->ClientHeight(), 422);
    KeyUp(VK_F7);
    EXPECT_EQ(Form->Scale, 1.0);
    EXPECT_EQ(Form->ClientHeight(), 282);
}

TEST_F(CommandsTest, F8StopsAtTheDisplaysUsableArea) {
    const TRect area = Form->UsableArea();
    ASSERT_GT(area.Height(), 282);
    for (int i = 0; i < 50; ++i)
        KeyUp(VK_F8);
    EXPECT_LE(Form->ClientWidth(), area.Width());
    EXPECT_LE(Form->ClientHeight(), area.Height());
    // Half a step more would not fit.
    EXPECT_TRUE(Form->ClientWidth() + 100 > area.Width() ||
                Form->ClientHeight() + 140 > area.Height());
    EXPECT_EQ(Form->Scale * 2, static_cast<int>(Form->Scale * 2));
    EXPECT_EQ(Frame().Height(), Form->ClientHeight());
}

// F8 takes a size whose window is exactly as high, or as wide, as the usable
// area, and no size a pixel larger than it.
TEST_F(CommandsTest, F8TakesASizeThatFitsTheUsableAreaExactly) {
    auto& desktop = static_cast<HeadlessBackend&>(Application.BackendInUse());
    const TRect saved = desktop.UsableArea;
    struct Case {
        const char* Name;
        TRect Area;
        int Width; // after F8
    } cases[] = {
        {"exactly one size high", Rect(0, 0, 1000, 422), 304},
        {"a pixel less high", Rect(0, 0, 1000, 421), 204},
        {"exactly one size wide", Rect(0, 0, 304, 700), 304},
        {"a pixel less wide", Rect(0, 0, 303, 700), 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        desktop.UsableArea = c.Area;
        KeyUp(VK_F7);
        ASSERT_EQ(Form->ClientWidth(), 204);
        KeyUp(VK_F8);
        EXPECT_EQ(Form->ClientWidth(), c.Width);
    }
    desktop.UsableArea = saved;
}

} // namespace
} // namespace falvik

namespace falvik {
namespace {

TEST(HelpTextTest, LinesAreJoinedBySingleCarriageReturns) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : HelpText) {
        ASSERT_NE(c, '\n');
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Стрелка вверх - перевернуть фигуру.");
    EXPECT_EQ(lines[8], "Esc - Выход.");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "© 2026 Разработчики Falvik.");
    EXPECT_EQ(lines[11], "Свободная программа по лицензии MIT.");
}

} // namespace
} // namespace falvik
