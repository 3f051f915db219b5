#include "pelgo_fixture.h"

namespace falvik {
namespace {

constexpr TColor Grey = ColorFromRgb(128, 128, 128);

class FrameTest : public PelgoTest {
protected:
    // Expects the cell at client (x, y) to hold tile v pixel for pixel.
    void ExpectTile(const TBitmap& image, int x, int y, int v) {
        const TBitmap& tiles = *Form->TileImage;
        for (int b = 0; b < 12; ++b)
            for (int a = 0; a < 12; ++a)
                ASSERT_EQ(image.Pixel(x + a, y + b), tiles.Pixel(12 * v + a, b))
                    << "tile " << v << " at " << x << "," << y << " pixel " << a << "," << b;
    }

    // Expects the frame's pixels in the text's box to be exactly the text drawn
    // in the panel's font and grey on black.
    void ExpectPanelText(int x, int y, const std::string& text) {
        TBitmap expected;
        expected.SetSize(Frame().Width(), Frame().Height());
        expected.Canvas.Pen.Color = clBlack;
        expected.Canvas.Brush.Color = clBlack;
        expected.Canvas.Rectangle(0, 0, expected.Width(), expected.Height());
        expected.Canvas.Font = Form->BackImage->Canvas.Font;
        expected.Canvas.Font.Color = Grey;
        expected.Canvas.Brush.Style = TBrushStyle::bsClear;
        expected.Canvas.TextOut(x, y, text);
        const int w = expected.Canvas.TextWidth(text);
        const int h = expected.Canvas.TextHeight(text);
        int ink = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                ASSERT_EQ(Frame().Pixel(px, py), expected.Pixel(px, py))
                    << text << " at " << px << "," << py;
                ink += expected.Pixel(px, py) != clBlack;
            }
        EXPECT_GT(ink, 0) << text;
    }
};

TEST_F(FrameTest, TheFirstFrameShowsTheEmptyGridThePreviewAndZeroes) {
    Form->DoPaint();
    const TBitmap& frame = Frame();
    // The title strip at the top.
    for (int x = 0; x < 204; ++x)
        ASSERT_EQ(frame.Pixel(x, 0), Form->TitleImage->Pixel(x, 0));
    // 200 empty cells: the grid, the all-zero figure at (0, 0) invisible.
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 20; ++r)
            ExpectTile(frame, 5 + 12 * c + 1, 35 + 12 * r + 1, 0);
    // The preview holds the next figure in its colour.
    ASSERT_GE(NextFigure.Color, 1);
    for (const TCell& cell : NextFigure.Cells)
        ExpectTile(frame, 140 + 12 * cell.X + 1, 100 + 12 * cell.Y + 1, NextFigure.Color);
    ExpectPanelText(132, 40, "Нажмите");
    ExpectPanelText(132, 60, "кнопку F1!");
    ExpectPanelText(132, 170, "Скорость:");
    ExpectPanelText(132, 190, "0");
    ExpectPanelText(132, 220, "Очки:");
    ExpectPanelText(132, 240, "0");
}

TEST_F(FrameTest, TheWellFrameAndTheLastGridLine) {
    Form->DoPaint();
    const TBitmap& well = *Form->WellImage;
    for (int y = 0; y < 242; ++y) {
        ASSERT_EQ(well.Pixel(0, y), Grey) << y;
        ASSERT_EQ(well.Pixel(121, y), Grey) << y;
    }
    for (int x = 0; x < 122; ++x) {
        ASSERT_EQ(well.Pixel(x, 0), Grey) << x;
        ASSERT_EQ(well.Pixel(x, 240), Grey) << x; // the bottom row's grid line
        ASSERT_EQ(well.Pixel(x, 241), Grey) << x;
    }
    EXPECT_EQ(well.Pixel(1, 1), clBlack);
    EXPECT_EQ(well.Pixel(1, 239), clBlack);
    // The frame sits on the back buffer at (5, 35); black around it.
    EXPECT_EQ(Frame().Pixel(5, 35), Grey);
    EXPECT_EQ(Frame().Pixel(126, 276), Grey);
    EXPECT_EQ(Frame().Pixel(4, 35), clBlack);
    EXPECT_EQ(Frame().Pixel(127, 276), clBlack);
}

TEST_F(FrameTest, FixedCellsAndTheFallingFigureShowInTheirTiles) {
    KeyUp(VK_F2);
    Well[0][19] = 1;
    Well[9][19] = 9;
    Well[3][10] = 5;
    CurFigure = TFigure{Shapes[6], 7, 2, 3};
    Form->DoPaint();
    const TBitmap& well = *Form->WellImage;
    ExpectTile(well, 1, 12 * 19 + 1, 1);
    ExpectTile(well, 12 * 9 + 1, 12 * 19 + 1, 9);
    ExpectTile(well, 12 * 3 + 1, 12 * 10 + 1, 5);
    ExpectTile(well, 12 * 4 + 1, 12 * 19 + 1, 0);
    for (const TCell& cell : CurFigure.Cells)
        ExpectTile(well, 12 * (2 + cell.X) + 1, 12 * (3 + cell.Y) + 1, 7);
    // And the frame shows the well image as it is.
    for (int y = 0; y < 242; ++y)
        for (int x = 0; x < 122; ++x)
            ASSERT_EQ(Frame().Pixel(5 + x, 35 + y), well.Pixel(x, y));
}

// Inside its frame the well image is nothing but cells: each pixel is its
// cell's tile, or black for an empty cell when empty cells are not drawn,
// whatever the frames before it showed.
TEST_F(FrameTest, EveryPixelInsideTheWellFrameBelongsToItsCell) {
    for (const bool drawEmpty : {true, false}) {
        for (const int f8Presses : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "empty cells drawn " << drawEmpty << ", F8 x" << f8Presses);
            SetUp();
            for (int i = 0; i < f8Presses; ++i)
                KeyUp(VK_F8);
            Form->DrawEmptyCells = drawEmpty;
            KeyUp(VK_F2);
            Well[2][19] = 3;
            CurFigure = TFigure{Shapes[0], 4, 4, 15};
            Form->DoPaint();
            CurFigure = TFigure{Shapes[0], 4, 6, 2}; // the old place must not show
            Form->DoPaint();

            const int C = Form->TileImage->Height();
            const auto valueAt = [&](int c, int r) -> int {
                for (const TCell& cell : CurFigure.Cells)
                    if (CurFigure.X + cell.X == c && CurFigure.Y + cell.Y == r)
                        return CurFigure.Color;
                return Well[c][r];
            };
            const TBitmap& well = *Form->WellImage;
            for (int y = 1; y <= 20 * C; ++y) {
                for (int x = 1; x <= 10 * C; ++x) {
                    const int v = valueAt((x - 1) / C, (y - 1) / C);
                    const TColor expected =
                        v == 0 && !drawEmpty
                            ? clBlack
                            : Form->TileImage->Pixel(C * v + (x - 1) % C, (y - 1) % C);
                    ASSERT_EQ(well.Pixel(x, y), expected) << "at " << x << "," << y;
                }
            }
            TearDown();
        }
    }
}

TEST_F(FrameTest, TheUprightStraightFigureFillsThePreviewTopToBottom) {
    NextFigure = TFigure{Shapes[5], 4, 4, 0};
    RotateFigure(NextFigure);
    Form->DoPaint();
    const TBitmap& next = *Form->NextImage;
    for (int row = 0; row < 4; ++row)
        ExpectTile(next, 12 * 2 + 1, 12 * row + 1, 4);
    // No grid in the preview: the rest of its inside is black.
    for (int y = 1; y < 49; ++y)
        for (int x = 1; x < 49; ++x)
            if (x < 25 || x >= 37) {
                ASSERT_EQ(next.Pixel(x, y), clBlack) << x << "," << y;
            }
    // The bar touches the inner edges: rows 1 and 48 are tile pixels, 0 and 49 the frame.
    EXPECT_EQ(next.Pixel(30, 0), Grey);
    EXPECT_NE(next.Pixel(30, 1), Grey);
    EXPECT_NE(next.Pixel(30, 1), clBlack);
    EXPECT_EQ(next.Pixel(30, 49), Grey);
}

TEST_F(FrameTest, SpeedAndScoreAreWrittenInPlainDecimal) {
    KeyUp(VK_F2);
    Speed = 7;
    Score = 10250;
    Form->DoPaint();
    ExpectPanelText(132, 190, "7");
    ExpectPanelText(132, 240, "10250");
}

// The frame is the game's drawing done step by step, on a back buffer that
// last showed a different game: nothing of the earlier frame remains.
TEST_F(FrameTest, TheFrameIsTheImagesAndTextsOnBlack) {
    for (const int f8Presses : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "F8 x" << f8Presses);
        SetUp();
        for (int i = 0; i < f8Presses; ++i)
            KeyUp(VK_F8);
        KeyUp(VK_F2);
        Speed = 10;
        Score = 88888;
        Form->DoPaint();
        Speed = 1;
        Score = 7;
        Form->DoPaint();

        const auto S = [&](int k) { return static_cast<int>(k * Form->Scale); };
        TBitmap expected;
        expected.SetSize(Frame().Width(), Frame().Height());
        TCanvas& canvas = expected.Canvas;
        canvas.Pen.Color = clBlack;
        canvas.Brush.Color = clBlack;
        canvas.Rectangle(0, 0, expected.Width(), expected.Height());
        const auto copy = [&](const TBitmap& image, int x, int y) {
            canvas.CopyRect(Rect(x, y, x + image.Width(), y + image.Height()), image.Canvas,
                            Rect(0, 0, image.Width(), image.Height()));
        };
        copy(*Form->TitleImage, 0, 0);
        copy(*Form->WellImage, S(5), S(35));
        copy(*Form->NextImage, S(138) + 2, S(100));
        canvas.Font = Form->BackImage->Canvas.Font;
        canvas.Font.Color = Grey;
        canvas.Brush.Style = TBrushStyle::bsClear;
        const std::pair<int, const char*> texts[] = {{40, "Нажмите"},    {60, "кнопку F1!"},
                                                     {170, "Скорость:"}, {190, "1"},
                                                     {220, "Очки:"},     {240, "7"}};
        for (const auto& [y, text] : texts)
            canvas.TextOut(S(130) + 2, S(y), text);

        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(Frame().Pixel(x, y), expected.Pixel(x, y)) << "at " << x << "," << y;
        TearDown();
    }
}

} // namespace
} // namespace falvik
