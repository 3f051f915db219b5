#include "model/well.h"
#include "platform/base/runtime.h"
#include "window/pelgo_frm.h"

namespace falvik {

// Every frame is drawn whole into the back buffer and then copied to the
// window in one piece, so the window never shows a half-drawn frame.
void TPelgoFRM::FormPaint() {
    TCanvas& back = BackImage->Canvas;
    const TRect all = BackImage->Rect();
    back.Pen.Color = Color;
    back.Brush.Color = Color;
    // The back buffer is cleared black around the title strip (the whole width
    // at the top) and the well, which are copied over it whole: clearing under
    // them too would be overwritten pixel for pixel. The preview is small and
    // cleared with the rest.
    const TRect well = Rect(S(5), S(35), S(5) + WellImage->Width(), S(35) + WellImage->Height());
    const int titleBottom = TitleImage->Height();
    back.Rectangle(all.Left, titleBottom, all.Right, well.Top);
    back.Rectangle(all.Left, well.Top, well.Left, well.Bottom);
    back.Rectangle(well.Right, well.Top, all.Right, well.Bottom);
    back.Rectangle(all.Left, well.Bottom, all.Right, all.Bottom);

    back.CopyRect(TitleImage->Rect(), TitleImage->Canvas, TitleImage->Rect());

    DrawWell();
    back.CopyRect(well, WellImage->Canvas, WellImage->Rect());

    DrawNext();
    const int nextX = S(138) + 2;
    back.CopyRect(Rect(nextX, S(100), nextX + NextImage->Width(), S(100) + NextImage->Height()),
                  NextImage->Canvas, NextImage->Rect());

    const int textX = S(130) + 2;
    back.Font.Color = LineColor;
    back.Brush.Style = TBrushStyle::bsClear;
    back.TextOut(textX, S(40), "Нажмите");
    back.TextOut(textX, S(60), "кнопку F1!");
    back.TextOut(textX, S(170), "Скорость:");
    back.TextOut(textX, S(190), IntToStr(Speed));
    back.TextOut(textX, S(220), "Очки:");
    back.TextOut(textX, S(240), IntToStr(Score));
    back.Brush.Style = TBrushStyle::bsSolid;

    Canvas().CopyRect(all, back, all);
}

// Copies tile v of the tile strip to the cell whose top-left pixel is (x, y).
void TPelgoFRM::CopyTile(TCanvas& Dest, int v, int x, int y) {
    const int C = S(12);
    Dest.CopyRect(Rect(x, y, x + C, y + C), TileImage->Canvas, Rect(S(12 * v), 0, C * (v + 1), C));
}

void TPelgoFRM::DrawWell() {
    TCanvas& canvas = WellImage->Canvas;
    const int width = WellImage->Width();
    const int height = WellImage->Height();
    canvas.Pen.Color = Color;
    canvas.Brush.Color = Color;
    // With empty cells drawn, the cells cover the whole inside of the frame
    // and would overwrite the black fills pixel for pixel: then only the grey
    // frame is drawn, which spares a frame two passes over the well.
    if (!DrawEmptyCells) {
        canvas.Rectangle(0, 0, width, height);
    }
    canvas.Pen.Color = LineColor;
    canvas.Brush.Style = DrawEmptyCells ? TBrushStyle::bsClear : TBrushStyle::bsSolid;
    canvas.Rectangle(0, 0, width, height);
    canvas.Brush.Style = TBrushStyle::bsSolid;

    // Cells do not overlap, so they may go in any order: row by row, each run
    // of empty cells copied from the empty row at once.
    const int C = S(12);
    for (int r = 0; r < WellRows; ++r) {
        for (int c = 0; c < WellColumns;) {
            if (Well[c][r] != 0) {
                CopyTile(canvas, Well[c][r], C * c + 1, C * r + 1);
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < WellColumns && Well[end][r] == 0) {
                ++end;
            }
            if (DrawEmptyCells) {
                canvas.CopyRect(Rect(C * c + 1, C * r + 1, C * end + 1, C * r + 1 + C),
                                EmptyRow.Canvas, Rect(0, 0, C * (end - c), C));
            }
            c = end;
        }
    }
    // The falling figure over the fixed cells; colour 0 draws it like empty cells.
    for (const TCell& cell : CurFigure.Cells) {
        const int cx = CurFigure.X + cell.X;
        const int cy = CurFigure.Y + cell.Y;
        CopyTile(canvas, CurFigure.Color, C * cx + 1, C * cy + 1);
    }
}

void TPelgoFRM::DrawNext() {
    // The black brush left by the image's build fills the inside.
    TCanvas& canvas = NextImage->Canvas;
    canvas.Pen.Color = LineColor;
    canvas.Rectangle(0, 0, NextImage->Width(), NextImage->Height());

    // The figure in its box exactly as it will enter; its position is not used.
    const int C = S(12);
    for (const TCell& cell : NextFigure.Cells) {
        CopyTile(canvas, NextFigure.Color, C * cell.X + 1, C * cell.Y + 1);
    }
}

} // namespace falvik
