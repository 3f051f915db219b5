/*
 * Paints the icon from a grid of characters: each is looked up as a colour and filled as a square
 * in a new bitmap that the caller owns.
 */
#include "window/game_icon.h"

#include <string_view>

namespace falvik {
namespace {

// The picture on a 16 by 16 grid, one character a unit:
// '#' grey, 'r' red, 'g' lime, 'y' yellow, 'b' blue, 'm' fuchsia, 'a' aqua,
// 's' silver, '.' black.
constexpr std::string_view Picture[16] = {
    "#########.......", "#.......#.#####.", "#..mmm..#.#..g#.", "#...m...#.#.gg#.",
    "#.......#.#..g#.", "#.......#.#####.", "#.......#.......", "#.......#.#####.",
    "#.......#.......", "#.......#.####..", "#a......#.......", "#a...b..#.####..",
    "#aa.bbb.#.......", "#ryyrrgg#.###...", "#ryyrsgg#.......", "#########.......",
};

// A character without a case of its own, '.' included, gives black, so a wrong letter in the grid
// shows as a black unit, not as an error.
TColor UnitColor(char c) {
    switch (c) {
    case '#':
        return ColorFromRgb(128, 128, 128);
    case 'r':
        return ColorFromRgb(255, 0, 0);
    case 'g':
        return ColorFromRgb(0, 255, 0);
    case 'y':
        return ColorFromRgb(255, 255, 0);
    case 'b':
        return ColorFromRgb(0, 0, 255);
    case 'm':
        return ColorFromRgb(255, 0, 255);
    case 'a':
        return ColorFromRgb(0, 255, 255);
    case 's':
        return ColorFromRgb(192, 192, 192);
    default:
        return clBlack;
    }
}

} // namespace

std::unique_ptr<TBitmap> MakeGameIcon(int size) {
    auto icon = std::make_unique<TBitmap>();
    icon->SetSize(size, size);
    // Whole pixels per unit: 32 gives 2. So does 40, and the squares then cover only the first 32
    // pixels each way.
    const int unit = size / 16;
    TCanvas& canvas = icon->Canvas;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const TColor color = UnitColor(Picture[y][x]);
            // Pen and brush share the colour, so no unit shows an outline.
            canvas.Pen.Color = color;
            canvas.Brush.Color = color;
            canvas.Rectangle(x * unit, y * unit, (x + 1) * unit, (y + 1) * unit);
        }
    }
    return icon;
}

} // namespace falvik
