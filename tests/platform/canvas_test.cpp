/*
 * Checks drawing on a bitmap's canvas pixel by pixel (rectangles, lines, copies and their clipping
 * at the edges), then resizing of the bitmap itself. Small cases set up a bitmap, often with
 * Paint, draw on it, and have Read turn the pixels back into a picture to compare with the
 * expected one. Paint and Read share one palette, so a symbol means the same colour in both
 * directions. Larger bitmaps are compared with a colour computed from each pixel's coordinates
 * instead.
 */
#include "platform/draw/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/bitmap.h"

namespace falvik {
namespace {

// Tiny bitmaps are written and read as pictures, one character per pixel.
using Picture = std::vector<std::string>;

constexpr TColor PenColor = 0xFF0000;
constexpr TColor BrushColor = 0x0000FF;

// The colours all differ, which Read needs to map a pixel back to one symbol. Black is the dot
// because pixels added by a resize are black.
const std::map<char, TColor>& Palette() {
    static const std::map<char, TColor> palette = {
        {'.', clBlack},  {'P', PenColor}, {'B', BrushColor}, {'1', 0x111111}, {'2', 0x222222},
        {'3', 0x333333}, {'4', 0x444444}, {'5', 0x555555},   {'6', 0x666666}};
    return palette;
}

// The first row sets the width, so the picture needs at least one row and all its rows must be
// equally long. A symbol missing from the palette makes at() throw, which fails the test.
void Paint(TBitmap& bitmap, const Picture& picture) {
    bitmap.SetSize(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.ScanLine(y)[x] = Palette().at(picture[y][x]);
        }
    }
}

Picture Read(const TBitmap& bitmap) {
    // A question mark stays wherever a pixel's colour is not in the palette, so a stray colour
    // shows up as a mismatch.
    Picture picture(bitmap.Height(), std::string(bitmap.Width(), '?'));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            for (const auto& [symbol, color] : Palette()) {
                if (bitmap.Pixel(x, y) == color)
                    picture[y][x] = symbol;
            }
        }
    }
    return picture;
}

struct RectangleCase {
    const char* Name;
    TBrushStyle Style;
    TRect Area;
    Picture Expected;
};

// X2 and Y2 are exclusive. In the solid case {0, 0, 3, 4} the pen paints columns 0 and 2 and rows
// 0 and 3, the brush fills column 1 of rows 1 and 2, and column 3 keeps its 1. In the tile case
// the left and top edges lie at -1 and are clipped away, so the brush reaches column 0 and row 0.
TEST(CanvasTest, RectangleOutlinesX1X2Minus1Y1Y2Minus1AndClips) {
    const RectangleCase cases[] = {
        {"solid", TBrushStyle::bsSolid, {0, 0, 3, 4}, {"PPP1", "PBP1", "PBP1", "PPP1"}},
        {"clear brush", TBrushStyle::bsClear, {0, 0, 4, 4}, {"PPPP", "P11P", "P11P", "PPPP"}},
        {"tile: only right and bottom edges on the bitmap",
         TBrushStyle::bsSolid,
         {-1, -1, 4, 4},
         {"BBBP", "BBBP", "BBBP", "PPPP"}},
        {"two rows, right part clipped",
         TBrushStyle::bsSolid,
         {2, 1, 6, 3},
         {"1111", "11PP", "11PP", "1111"}},
        {"one pixel", TBrushStyle::bsSolid, {1, 1, 2, 2}, {"1111", "1P11", "1111", "1111"}},
        {"X2 = X1", TBrushStyle::bsSolid, {1, 0, 1, 4}, {"1111", "1111", "1111", "1111"}},
        {"inverted", TBrushStyle::bsSolid, {3, 3, 1, 1}, {"1111", "1111", "1111", "1111"}},
        {"off the bitmap", TBrushStyle::bsSolid, {4, 0, 8, 4}, {"1111", "1111", "1111", "1111"}},
    };
    for (const RectangleCase& c : cases) {
        TBitmap bitmap;
        // The background is not black, so pixels the call must leave alone, such as those inside a
        // clear brush's outline, can be told from pixels painted black.
        Paint(bitmap, {"1111", "1111", "1111", "1111"});
        bitmap.Canvas.Pen.Color = PenColor;
        bitmap.Canvas.Brush.Color = BrushColor;
        bitmap.Canvas.Brush.Style = c.Style;
        bitmap.Canvas.Rectangle(c.Area.Left, c.Area.Top, c.Area.Right, c.Area.Bottom);
        EXPECT_EQ(Read(bitmap), c.Expected) << c.Name;
    }
}

struct LineCase {
    const char* Name;
    std::vector<std::pair<int, int>> Points; // MoveTo the first, LineTo each of the others
    Picture Expected;
};

// A line omits its end pixel, so joined lines paint each corner once: with {0, 0}, {2, 0}, {2, 2},
// {0, 2} the second line paints (2, 0), and (0, 2) stays black. The shallow line passes x = 1 at
// height 1/3 and x = 2 at 2/3, hence rows 0 and 1. Clipping must not shift a line: from (-3, 0) to
// (3, 6) the one visible pixel is (0, 3).
TEST(CanvasTest, LineToStopsBeforeItsEndAndClips) {
    const LineCase cases[] = {
        {"horizontal", {{0, 1}, {4, 1}}, {"....", "PPPP", "....", "...."}},
        {"vertical down", {{2, 0}, {2, 3}}, {"..P.", "..P.", "..P.", "...."}},
        {"vertical up", {{1, 3}, {1, 0}}, {"....", ".P..", ".P..", ".P.."}},
        {"diagonal down right", {{0, 0}, {3, 3}}, {"P...", ".P..", "..P.", "...."}},
        {"diagonal up right", {{0, 3}, {3, 0}}, {"....", "..P.", ".P..", "P..."}},
        {"diagonal down left", {{3, 0}, {0, 3}}, {"...P", "..P.", ".P..", "...."}},
        {"shallow: nearest row", {{0, 0}, {3, 1}}, {"PP..", "..P.", "....", "...."}},
        {"equal ends", {{2, 2}, {2, 2}}, {"....", "....", "....", "...."}},
        {"end becomes the current position",
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
         {"PPP.", "..P.", ".PP.", "...."}},
        {"diagonal entering from the left", {{-3, 0}, {3, 6}}, {"....", "....", "....", "P..."}},
        {"diagonal leaving at the bottom", {{1, 1}, {6, 6}}, {"....", ".P..", "..P.", "...P"}},
        {"diagonal entering from the bottom right",
         {{6, 5}, {0, -1}},
         {".P..", "..P.", "...P", "...."}},
        {"vertical entering from below", {{2, 7}, {2, -3}}, {"..P.", "..P.", "..P.", "..P."}},
        {"far ends", {{-1000000, 2}, {1000000, 2}}, {"....", "....", "PPPP", "...."}},
        {"beside the bitmap", {{4, 0}, {4, 4}}, {"....", "....", "....", "...."}},
    };
    for (const LineCase& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(4, 4);
        bitmap.Canvas.Pen.Color = PenColor;
        bitmap.Canvas.MoveTo(c.Points[0].first, c.Points[0].second);
        for (std::size_t i = 1; i < c.Points.size(); ++i) {
            bitmap.Canvas.LineTo(c.Points[i].first, c.Points[i].second);
        }
        EXPECT_EQ(Read(bitmap), c.Expected) << c.Name;
    }
}

// The game paints a tile's gradient as 45-degree lines k = 1, 2, 3 ... from
// the bottom-left corner to the top-right one; each pixel (x0 + a, b) must be
// painted exactly once, by line k = H + 1 + a - b.
TEST(CanvasTest, DiagonalTileLinesCoverTheTileExactlyOnce) {
    constexpr int H = 12;
    constexpr int x0 = 3;
    TBitmap bitmap;
    bitmap.SetSize(x0 + H + 2, H + 1);
    TCanvas& canvas = bitmap.Canvas;
    TColor k = 0;
    const auto line = [&](int fromX, int fromY, int toX, int toY) {
        canvas.Pen.Color = ++k;
        canvas.MoveTo(fromX, fromY);
        canvas.LineTo(toX, toY);
    };
    for (int u = H; u >= 0; --u)
        line(x0, u, H + x0 - u, H);
    for (int u = H - 1; u >= 0; --u)
        line(H + x0 - u, 0, x0 + H, u);

    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const bool inTile = x >= x0 && x < x0 + H && y < H;
            const TColor expected = inTile ? static_cast<TColor>(H + 1 + (x - x0) - y) : clBlack;
            ASSERT_EQ(bitmap.Pixel(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

struct CopyCase {
    const char* Name;
    TRect Dest;
    TRect Source;
    Picture Expected;
};

// Scaling rounds the source position down: reduced from 3 columns to 2, column 1 reads source
// column 1 * 3 / 2 = 1. Where the source is clipped, its share of the destination stays untouched
// and the rest does not move: with source {-1, 1, 2, 3}, column 0 has nothing to read, and 4 and 5
// land in columns 1 and 2.
TEST(CanvasTest, CopyRectCopiesScalesAndClipsBothSides) {
    const Picture source = {"123", "456"};
    const CopyCase cases[] = {
        {"equal sizes", {1, 1, 4, 3}, {0, 0, 3, 2}, {"....", ".123", ".456"}},
        {"destination clipped", {2, -1, 5, 1}, {0, 0, 3, 2}, {"..45", "....", "...."}},
        {"source clipped, pixels keep their places",
         {0, 0, 3, 2},
         {-1, 1, 2, 3},
         {".45.", "....", "...."}},
        {"part of the source", {0, 2, 2, 3}, {1, 0, 3, 1}, {"....", "....", "23.."}},
        {"enlarged", {0, 0, 4, 2}, {0, 0, 2, 1}, {"1122", "1122", "...."}},
        {"reduced", {0, 0, 2, 1}, {0, 0, 3, 2}, {"12..", "....", "...."}},
        {"enlarged, source clipped", {0, 0, 4, 3}, {-1, 0, 1, 1}, {"..11", "..11", "..11"}},
        {"empty destination", {3, 0, 3, 2}, {0, 0, 3, 2}, {"....", "....", "...."}},
        {"source off its bitmap", {0, 0, 3, 2}, {3, 0, 6, 2}, {"....", "....", "...."}},
    };
    for (const CopyCase& c : cases) {
        TBitmap from;
        Paint(from, source);
        TBitmap to;
        to.SetSize(4, 3);
        to.Canvas.CopyRect(c.Dest, from.Canvas, c.Source);
        EXPECT_EQ(Read(to), c.Expected) << c.Name;
    }
}

// The two halves share no pixel, so the result does not depend on the order in which pixels are
// copied.
TEST(CanvasTest, CopyRectOntoItsOwnCanvas) {
    TBitmap bitmap;
    Paint(bitmap, {"12..", "34.."});
    bitmap.Canvas.CopyRect(Rect(2, 0, 4, 2), bitmap.Canvas, Rect(0, 0, 2, 2));
    EXPECT_EQ(Read(bitmap), (Picture{"1212", "3434"}));
}

// Frames fill and copy rows of every length, a one-pixel side as well as the
// whole width of the window: each pixel of a wide bitmap is checked.
TEST(CanvasTest, RowsOfEveryLengthAreFilledAndCopiedExactly) {
    constexpr int Width = 150;
    constexpr int Height = 5;
    // Gives each source pixel its own colour, since x + 1 stays below 0x10000: (5, 2) is 0x20006.
    // A copy displaced by a row or a column cannot match.
    const auto sourceColor = [](int x, int y) { return static_cast<TColor>(0x10000 * y + x + 1); };
    TBitmap source;
    source.SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            source.ScanLine(y)[x] = sourceColor(x, y);

    // The first rectangle has all four edges just outside the bitmap, so the brush covers
    // everything; the last is one column wide, so it is all pen.
    for (const TRect area : {Rect(-1, -1, Width + 1, Height + 1), Rect(0, 0, Width, Height),
                             Rect(3, 1, 140, 5), Rect(5, 0, 12, 4), Rect(7, 0, 8, 5)}) {
        SCOPED_TRACE(testing::Message() << "rectangle " << area.Left << ".." << area.Right);
        TBitmap bitmap;
        bitmap.SetSize(Width, Height);
        bitmap.Canvas.Pen.Color = PenColor;
        bitmap.Canvas.Brush.Color = BrushColor;
        bitmap.Canvas.Rectangle(area.Left, area.Top, area.Right, area.Bottom);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const bool inside =
                    x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
                const bool edge =
                    x == area.Left || x == area.Right - 1 || y == area.Top || y == area.Bottom - 1;
                const TColor expected = !inside ? clBlack : edge ? PenColor : BrushColor;
                ASSERT_EQ(bitmap.Pixel(x, y), expected) << "at " << x << ", " << y;
            }
        }
    }

    // Width 149 from column 1 reaches the bitmap's last column. Both rectangles have equal sizes,
    // so nothing is scaled.
    for (const int width : {1, 4, 7, 63, 64, 66, 149}) {
        SCOPED_TRACE(testing::Message() << "copy of width " << width);
        TBitmap bitmap;
        bitmap.SetSize(Width, Height);
        bitmap.Canvas.CopyRect(Rect(1, 1, 1 + width, Height), source.Canvas,
                               Rect(0, 0, width, Height - 1));
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const bool copied = x >= 1 && x < 1 + width && y >= 1;
                ASSERT_EQ(bitmap.Pixel(x, y), copied ? sourceColor(x - 1, y - 1) : clBlack)
                    << "at " << x << ", " << y;
            }
        }
    }
}

// A fill or a copy that runs past the bitmap's last row writes nothing below
// it. The rows below are guarded: the bitmap is made taller, painted with a
// guard colour and shrunk again, which keeps its storage, so a stray write
// lands in the guard rows and shows there (rather than in another allocation).
TEST(CanvasTest, FillsAndCopiesPastTheBottomRowWriteNothingBelowIt) {
    constexpr int Width = 6;
    constexpr int Height = 3;
    constexpr int GuardRows = 4;
    constexpr TColor Guard = 0x666666;
    TBitmap source;
    // Seven rows are more than the six the copy case reads, so only the destination's bottom edge
    // clips it.
    Paint(source, {"123456", "123456", "123456", "123456", "123456", "123456", "123456"});
    struct Case {
        const char* Name;
        std::function<void(TCanvas&)> Draw;
        Picture Expected;
    } cases[] = {
        {"filled rectangle",
         [](TCanvas& c) { c.Rectangle(1, 1, 5, Height + 3); },
         {"......", ".PPPP.", ".PBBP."}},
        {"filled rectangle of whole rows",
         [](TCanvas& c) { c.Rectangle(-1, 1, Width + 1, Height + 9); },
         {"......", "PPPPPP", "BBBBBB"}},
        {"copy",
         [&source](TCanvas& c) { c.CopyRect(Rect(2, 1, 4, 7), source.Canvas, Rect(0, 0, 2, 6)); },
         {"......", "..12..", "..12.."}},
        {"enlarged copy",
         [&source](TCanvas& c) {
             c.CopyRect(Rect(0, 2, Width, 8), source.Canvas, Rect(0, 0, Width / 2, 3));
         },
         {"......", "......", "112233"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        bitmap.SetSize(Width, Height + GuardRows);
        // One fill across all seven rows relies on the rows lying one after another without gaps.
        std::fill_n(bitmap.ScanLine(0), Width * (Height + GuardRows), Guard);
        bitmap.SetHeight(Height);
        // Blackens 18 of the 42 pixels; the other 24 keep the guard colour.
        std::fill_n(bitmap.ScanLine(0), Width * Height, clBlack);
        bitmap.Canvas.Pen.Color = PenColor;
        bitmap.Canvas.Brush.Color = BrushColor;
        c.Draw(bitmap.Canvas);
        EXPECT_EQ(Read(bitmap), c.Expected);
        // Steps past the last row by pointer, because the guard rows no longer belong to the
        // bitmap.
        const std::uint32_t* below = bitmap.ScanLine(Height - 1) + Width;
        for (int k = 0; k < Width * GuardRows; ++k)
            ASSERT_EQ(below[k], Guard)
                << "below the bitmap, row " << Height + k / Width << ", column " << k % Width;
    }
}

// Each step starts from the bitmap the previous one left, so the order matters. Narrowing from 3
// to 2 columns must keep 4 and 5 in row 1, although the row length changes.
TEST(BitmapTest, ResizingKeepsTheTopLeftPixelsAndAddsBlackOnes) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    Paint(bitmap, {"123", "456"});

    bitmap.SetSize(2, 3);
    EXPECT_EQ(Read(bitmap), (Picture{"12", "45", ".."}));
    bitmap.SetWidth(4);
    EXPECT_EQ(Read(bitmap), (Picture{"12..", "45..", "...."}));
    bitmap.SetHeight(1);
    EXPECT_EQ(Read(bitmap), (Picture{"12.."}));

    // A negative width counts as 0 while the height still takes effect, so widening to 1
    // afterwards yields two black rows.
    bitmap.SetSize(-1, 2);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 2);
    bitmap.SetWidth(1);
    EXPECT_EQ(Read(bitmap), (Picture{".", "."}));

    // Shrunk and grown again within the storage it had: no old pixel returns.
    Paint(bitmap, {"1234", "5612", "3456"});
    bitmap.SetSize(2, 2);
    EXPECT_EQ(Read(bitmap), (Picture{"12", "56"}));
    bitmap.SetSize(3, 3);
    EXPECT_EQ(Read(bitmap), (Picture{"12.", "56.", "..."}));
    bitmap.SetSize(2, 4);
    EXPECT_EQ(Read(bitmap), (Picture{"12", "56", "..", ".."}));
}

} // namespace
} // namespace falvik
