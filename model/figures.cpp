#include "model/figures.h"

#include "model/random.h"

namespace falvik {

void RotateFigure(TFigure& Figure) {
    for (TCell& cell : Figure.Cells) {
        const std::uint8_t x = cell.X;
        cell.X = static_cast<std::uint8_t>(3 - cell.Y);
        cell.Y = x;
    }
}

TFigure RandomFigure(std::uint8_t ColorCount) {
    // The order of the draws is part of the game: shape, then turns, then colour.
    TFigure figure{};
    figure.Cells = Shapes[Random(ShapeCount)];
    // Each further quarter turn is half as likely as the one before it.
    while (Random(10) < 5) {
        RotateFigure(figure);
    }
    figure.Color = static_cast<std::uint8_t>(Random(ColorCount) + 1);
    figure.X = 4;
    figure.Y = 0;
    return figure;
}

} // namespace falvik
