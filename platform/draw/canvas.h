#pragma once

#include <string_view>

#include "platform/base/graphics.h"

namespace falvik {

class TBitmap;

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// Draws into one bitmap. Every operation clips to the bitmap silently; only
// text is anti-aliased, nothing else is blended.
class TCanvas {
public:
    explicit TCanvas(TBitmap& target) : Target_(target) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Outline in the pen colour on columns X1 and X2-1 and rows Y1 and Y2-1;
    // the inside filled with the brush colour unless the brush is clear.
    void Rectangle(int X1, int Y1, int X2, int Y2);

    // A one-pixel line in the pen colour from the current position up to but
    // not including (X, Y), which becomes the current position.
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);

    // Text (UTF-8) in the canvas font, its top-left corner at (X, Y). A solid
    // brush first fills the text's extent; a clear brush leaves it untouched.
    void TextOut(int X, int Y, std::string_view Text);
    int TextWidth(std::string_view Text) const;
    int TextHeight(std::string_view Text) const;

    // Copies Source's pixels in SourceRect into Dest on this canvas. Equal
    // sizes copy pixel for pixel; both sides are clipped.
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);

    TBitmap& Target() { return Target_; }
    const TBitmap& Target() const { return Target_; }

private:
    TBitmap& Target_;
    int PenX_ = 0;
    int PenY_ = 0;
};

} // namespace falvik
