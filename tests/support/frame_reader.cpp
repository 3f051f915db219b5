/*
 * Judges a screenshot by comparing pixels at fixed places with what the game paints there: one
 * pixel per tile, whole empty tiles, and panel text drawn afresh with the rasteriser the reader
 * was given. These readings count from the frame's top left corner and hold only at size 1. The
 * static searches take a whole screen instead: they scan it row by row from the top and return the
 * first match, an area that Crop can cut out as a frame.
 */
#include "support/frame_reader.h"

#include <algorithm>
#include <filesystem>

#include "platform/backends/freetype/fontconfig_fonts.h"
#include "support/game_process.h"
#include "support/wine_text.h"

namespace falvik::support {
namespace {

constexpr TColor Grey = ColorFromRgb(128, 128, 128);
constexpr int WellLeft = 5 + 1;
constexpr int WellTop = 35 + 1;
constexpr int PanelLeft = 132;
constexpr int LineHeight = 20;

} // namespace

TextRasterizer& LinuxText() {
    static const std::unique_ptr<TextRasterizer> text = MakeFontconfigTextRasterizer();
    return *text;
}

TextRasterizer& GameText() {
    // The choice is made once, when the static is first initialised; later calls return the same
    // rasteriser.
    static const std::unique_ptr<TextRasterizer> text = []() -> std::unique_ptr<TextRasterizer> {
        const auto windowsGame = WindowsGame();
        if (!windowsGame)
            return MakeFontconfigTextRasterizer();
        // The Windows build's draw_text, run under Wine as the game is
        // (tests/windows/run_windows_text.in, beside the game's own command).
        return MakeWineTextRasterizer(std::filesystem::path(*windowsGame).parent_path() /
                                      "run_windows_text");
    }();
    return *text;
}

std::set<std::pair<int, int>> FrameReader::FilledCells() const {
    std::set<std::pair<int, int>> cells;
    // One pixel inside each 12-pixel tile decides: cell (0, 0) is read at (12, 42), cell (9, 19)
    // at (120, 270).
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 20; ++r)
            if (Frame_.Pixel(WellLeft + 12 * c + 6, WellTop + 12 * r + 6) != clBlack)
                cells.insert({c, r});
    return cells;
}

bool FrameReader::IsEmptyCell(int column, int row) const {
    for (int b = 0; b < 12; ++b)
        for (int a = 0; a < 12; ++a) {
            // An empty tile is 11 by 11 black pixels with a grey line along its right and bottom
            // edges.
            const TColor expected = (a == 11 || b == 11) ? Grey : clBlack;
            if (Frame_.Pixel(WellLeft + 12 * column + a, WellTop + 12 * row + b) != expected)
                return false;
        }
    return true;
}

bool FrameReader::PreviewHasFigure() const {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if (Frame_.Pixel(140 + 1 + 12 * x + 6, 100 + 1 + 12 * y + 6) != clBlack)
                return true;
    return false;
}

bool FrameReader::PanelTextIs(int y, const std::string& text) const {
    // Draw the text as the game does, grey in its panel font on black, and
    // compare the panel's line with it pixel for pixel.
    TBitmap expected;
    expected.SetSize(Frame_.Width() - PanelLeft, LineHeight); // black
    // In a frame 204 wide the area compared is 72 by 20, blank part included, so "1" does not
    // match a panel that shows "10".
    Text_.Draw(expected, 0, 0, TFont{"Arial", fsBold | fsItalic, 9, Grey}, text);
    for (int py = 0; py < expected.Height(); ++py)
        for (int px = 0; px < expected.Width(); ++px)
            if (Frame_.Pixel(PanelLeft + px, y + py) != expected.Pixel(px, py))
                return false;
    return true;
}

std::optional<TRect> FrameReader::FindGameWindow(const TBitmap& screen) {
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            if (screen.Pixel(x, y) != clBlack)
                continue;
            // The strip's top row: red and blue nil, green never falling.
            int width = 1;
            while (x + width < screen.Width()) {
                // Equal greens must pass: a strip wider than 256 pixels has to repeat some values.
                const TColor pixel = screen.Pixel(x + width, y);
                if (RedOf(pixel) != 0 || BlueOf(pixel) != 0 ||
                    GreenOf(pixel) < GreenOf(screen.Pixel(x + width - 1, y)))
                    break;
                ++width;
            }
            // The client is 200 x 280 times the size, plus its frame.
            const bool gameWidth = width >= 204 && (width - 4) % 100 == 0;
            // A width of 304 gives 300 * 280 / 200 + 2 = 422. The green test below rejects a plain
            // black run; a strip 204 wide ends at 203 * 255 / 204 = 253.
            const int height = (width - 4) * 280 / 200 + 2;
            if (gameWidth && GreenOf(screen.Pixel(x + width - 1, y)) >= 250 &&
                y + height <= screen.Height())
                return Rect(x, y, x + width, y + height);
            // With the loop's own ++x, the scan goes on at the pixel that ended this run.
            x += width - 1;
        }
    return std::nullopt;
}

std::optional<TRect> FrameReader::FindMessageBox(const TBitmap& screen) {
    constexpr TColor Face = ColorFromRgb(240, 240, 240);
    constexpr int Least = 100; // a box is at least this wide and high
    for (int y = 0; y + Least <= screen.Height(); ++y)
        for (int x = 0; x + Least <= screen.Width(); ++x) {
            // Only a top left corner gets past this: a face pixel with no face pixel to its left
            // or above it.
            if (screen.Pixel(x, y) != Face || (x > 0 && screen.Pixel(x - 1, y) == Face) ||
                (y > 0 && screen.Pixel(x, y - 1) == Face))
                continue;
            // Its top row and its left column are margin, all face.
            int right = x;
            while (right < screen.Width() && screen.Pixel(right, y) == Face)
                ++right;
            int bottom = y;
            while (bottom < screen.Height() && screen.Pixel(x, bottom) == Face)
                ++bottom;
            if (right - x >= Least && bottom - y >= Least)
                return Rect(x, y, right, bottom);
        }
    return std::nullopt;
}

void FrameReader::Crop(const TBitmap& screen, const TRect& area, TBitmap& into) {
    // The rows are copied without clipping, so area must lie wholly within the screen.
    into.SetSize(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::copy_n(screen.ScanLine(area.Top + y) + area.Left, area.Width(), into.ScanLine(y));
}

} // namespace falvik::support
