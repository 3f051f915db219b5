#include <limits>

#include "model/well.h"
#include "platform/base/runtime.h"
#include "window/pelgo_frm.h"

namespace falvik {

const TColor TileColors[10] = {
    clBlack,                     // 0: the empty cell is not coloured
    ColorFromRgb(255, 0, 0),     // red
    ColorFromRgb(0, 255, 0),     // green
    ColorFromRgb(255, 255, 0),   // yellow
    ColorFromRgb(0, 0, 255),     // blue
    ColorFromRgb(188, 121, 255), // violet
    ColorFromRgb(192, 192, 192), // silver
    ColorFromRgb(0, 255, 255),   // aqua
    ColorFromRgb(255, 128, 255), // pink
    ColorFromRgb(255, 255, 255), // white
};

namespace {

// One step of a gradient from one colour toward another: each channel's
// difference divided by the number of steps, in double precision.
struct GradientStep {
    double Red;
    double Green;
    double Blue;
};

GradientStep StepBetween(TColor from, TColor to, int steps) {
    return {static_cast<double>(RedOf(to) - RedOf(from)) / steps,
            static_cast<double>(GreenOf(to) - GreenOf(from)) / steps,
            static_cast<double>(BlueOf(to) - BlueOf(from)) / steps};
}

// The step number times the step, formed exactly and truncated toward zero.
// The exactness matters: a gradient toward 255 whose step was rounded down
// ends at 254, as the game has always drawn it.
static_assert(std::numeric_limits<long double>::digits >= 64);
int Stepped(int k, double step) {
    return static_cast<int>(static_cast<long double>(k) * static_cast<long double>(step));
}

TColor GradientColor(TColor from, const GradientStep& d, int k) {
    return ColorFromRgb(static_cast<std::uint8_t>(RedOf(from) + Stepped(k, d.Red)),
                        static_cast<std::uint8_t>(GreenOf(from) + Stepped(k, d.Green)),
                        static_cast<std::uint8_t>(BlueOf(from) + Stepped(k, d.Blue)));
}

} // namespace

void TPelgoFRM::BuildImages() {
    SetClientHeight(S(280) + 2);
    SetClientWidth(S(200) + 4);

    BuildTitle();
    BuildTiles();

    WellImage->SetHeight(S(240) + 2);
    WellImage->SetWidth(S(120) + 2);
    WellImage->Canvas.Pen.Color = Color;
    WellImage->Canvas.Brush.Color = Color;
    WellImage->Canvas.Rectangle(0, 0, WellImage->Width(), WellImage->Height());

    // The preview keeps this black brush: its frame is drawn over it later.
    NextImage->SetHeight(S(48) + 2);
    NextImage->SetWidth(S(48) + 2);
    NextImage->Canvas.Pen.Color = Color;
    NextImage->Canvas.Brush.Color = Color;
    NextImage->Canvas.Rectangle(0, 0, NextImage->Width(), NextImage->Height());

    BackImage->SetHeight(ClientHeight());
    BackImage->SetWidth(ClientWidth());
    BackImage->Canvas.Font.Size = S(9);
}

void TPelgoFRM::BuildTitle() {
    TBitmap& title = *TitleImage;
    title.SetHeight(S(30));
    title.SetWidth(ClientWidth());
    const int width = title.Width();
    const int height = title.Height();

    const GradientStep d = StepBetween(TitleFromColor, TitleToColor, width);
    for (int i = 0; i < width; ++i) {
        title.Canvas.Pen.Color = GradientColor(TitleFromColor, d, i);
        title.Canvas.MoveTo(i, 0);
        title.Canvas.LineTo(i, height);
    }

    title.Canvas.Font.Color = TitleTextColor;
    title.Canvas.Font.Size = S(20);
    const char* name = "Falvik";
    title.Canvas.TextOut((width - title.Canvas.TextWidth(name)) / 2,
                         (height - title.Canvas.TextHeight(name)) / 2, name);
}

void TPelgoFRM::BuildTiles() {
    const int C = S(12);
    TCanvas& canvas = TileImage->Canvas;
    TileImage->SetHeight(C);
    TileImage->SetWidth(S(120));

    // Tile 0, the empty cell: black with a grey right column and bottom row,
    // which side by side in the well make the grid.
    canvas.Pen.Color = LineColor;
    canvas.Brush.Color = Color;
    canvas.Rectangle(-1, -1, C, C);

    // Tiles 1..9: 45-degree lines from the bottom-left corner to the top-right
    // one, each a step brighter, from the dark base toward the cell's colour.
    const int H = C;
    for (int v = 1; v <= 9; ++v) {
        const int x0 = S(12 * v);
        const int x1 = S(12 * v + 12);
        const GradientStep d = StepBetween(TileBaseColor, TileColors[v], 2 * H);
        int k = 1;
        for (int u = H; u >= 0; --u, ++k) {
            canvas.Pen.Color = GradientColor(TileBaseColor, d, k);
            canvas.MoveTo(x0, u);
            canvas.LineTo(H + x0 - u, H);
        }
        for (int u = H - 1; u >= 0; --u, ++k) {
            canvas.Pen.Color = GradientColor(TileBaseColor, d, k);
            canvas.MoveTo(H + x0 - u, 0);
            canvas.LineTo(x1, u);
        }
    }

    EmptyRow.SetSize(C * WellColumns, C);
    for (int c = 0; c < WellColumns; ++c) {
        EmptyRow.Canvas.CopyRect(Rect(C * c, 0, C * (c + 1), C), canvas, Rect(0, 0, C, C));
    }
}

} // namespace falvik
