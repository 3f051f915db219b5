#pragma once

#include <array>
#include <cstdint>

namespace falvik {

// One cell of a figure, relative to the figure's 4 by 4 box.
struct TCell {
    std::uint8_t X; // column inside the box, 0..3, grows to the right
    std::uint8_t Y; // row inside the box, 0..3, grows downward

    bool operator==(const TCell&) const = default;
};

using TCells = std::array<TCell, 4>;

// A figure: four cells, a colour index and the well position of its box.
struct TFigure {
    TCells Cells;
    std::uint8_t Color; // 0 draws like empty cells; 1..9 pick a cell colour
    std::int8_t X;      // well column of the box's left column; may be negative
    std::int8_t Y;      // well row of the box's top row

    bool operator==(const TFigure&) const = default;
};

inline constexpr int ShapeCount = 7;

// The seven shapes in their base orientation.
inline constexpr std::array<TCells, ShapeCount> Shapes = {{
    {{{1, 1}, {0, 2}, {1, 2}, {2, 2}}},
    {{{1, 1}, {2, 1}, {3, 1}, {1, 2}}},
    {{{0, 1}, {1, 1}, {2, 1}, {2, 2}}},
    {{{1, 1}, {2, 1}, {2, 2}, {3, 2}}},
    {{{1, 1}, {2, 1}, {0, 2}, {1, 2}}},
    {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
    {{{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
}};

// The cells a stopped game leaves in place of the falling figure.
inline constexpr TCells EmptyShape = {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}};

// Turns the figure a quarter turn clockwise inside its box, in place.
void RotateFigure(TFigure& Figure);

// A new figure with a random shape, turn and colour (1..ColorCount), at the
// entry position (4, 0).
TFigure RandomFigure(std::uint8_t ColorCount);

} // namespace falvik
