#include "platform/draw/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/draw/text_rasterizer.h"

namespace falvik {
namespace {

// Rows shorter than this are cheaper to write in place than through a
// library call.
constexpr std::size_t ShortRow = 64;

// Copies a row of pixels between two different bitmaps. The rows of a tile
// are short and a frame copies thousands of them: moved inline in 16-byte
// pieces they cost a fraction of a library call each.
void CopyPixels(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
    constexpr std::size_t Piece = 16 / sizeof(std::uint32_t);
    if (count >= ShortRow) {
        std::memcpy(to, from, count * sizeof(std::uint32_t));
        return;
    }
    std::size_t k = 0;
    for (; k + Piece <= count; k += Piece)
        std::memcpy(to + k, from + k, Piece * sizeof(std::uint32_t));
    for (; k < count; ++k)
        to[k] = from[k];
}

// Fills the part of an area that lies on the bitmap; the rest is dropped.
void FillClipped(TBitmap& bitmap, const TRect& area, TColor color) {
    const TRect clipped = area.Intersected(bitmap.Rect());
    if (clipped.Empty())
        return;
    const int left = clipped.Left;
    const int top = clipped.Top;
    const int right = clipped.Right;
    const int bottom = clipped.Bottom;
    // One row is filled pixel by pixel and the rest copied from it: the
    // library's copy moves whole vector registers, a fill loop of 32-bit
    // pixels does not (at the optimisation level the game is built with).
    std::uint32_t* const first = bitmap.ScanLine(top) + left;
    const std::size_t width = static_cast<std::size_t>(right - left);
    std::fill_n(first, width, color);
    if (width == static_cast<std::size_t>(bitmap.Width())) {
        // Whole rows lie end to end: copy what is done onto what follows,
        // doubling each time.
        const std::size_t total = width * static_cast<std::size_t>(bottom - top);
        for (std::size_t done = width; done < total;) {
            const std::size_t part = std::min(done, total - done);
            std::memcpy(first + done, first, part * sizeof(std::uint32_t));
            done += part;
        }
        return;
    }
    const std::ptrdiff_t stride = bitmap.Width();
    std::uint32_t* row = first + stride;
    for (int y = top + 1; y < bottom; ++y, row += stride)
        CopyPixels(row, first, width);
}

// A half-open range of offsets into a destination rectangle.
struct Span {
    std::int64_t First = 0;
    std::int64_t Last = 0;
    bool Empty() const { return First >= Last; }
};

// Along one axis of a copy: the destination offsets j in [0, destLength)
// whose pixel lies on the destination bitmap and whose source pixel, at
// offset j * sourceLength / destLength (nearest neighbour; the identity for
// equal lengths), lies on the source bitmap. The source offset grows with j,
// so both conditions give one contiguous range and the copy loop needs no test.
Span CopySpan(std::int64_t destStart, std::int64_t destLength, std::int64_t destLimit,
              std::int64_t sourceStart, std::int64_t sourceLength, std::int64_t sourceLimit) {
    // The first destination offset whose source offset is at least k.
    const auto reaching = [&](std::int64_t k) -> std::int64_t {
        if (k <= 0)
            return 0;
        if (k >= sourceLength)
            return destLength;
        return (k * destLength + sourceLength - 1) / sourceLength;
    };
    return Span{std::max({std::int64_t{0}, -destStart, reaching(-sourceStart)}),
                std::min({destLength, destLimit - destStart, reaching(sourceLimit - sourceStart)})};
}

// Copies height rows of width pixels between two different bitmaps.
void CopyRows(std::uint32_t* to, std::ptrdiff_t toStride, const std::uint32_t* from,
              std::ptrdiff_t fromStride, std::size_t width, int height) {
    // Whole rows on both sides lie end to end: one block.
    if (static_cast<std::ptrdiff_t>(width) == toStride && toStride == fromStride) {
        std::memcpy(to, from, width * static_cast<std::size_t>(height) * sizeof(std::uint32_t));
        return;
    }
    for (int y = 0; y < height; ++y, to += toStride, from += fromStride)
        CopyPixels(to, from, width);
}

} // namespace

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1)
        return;
    // Outline and inside of one colour: one fill instead of five.
    if (Brush.Style == TBrushStyle::bsSolid && Brush.Color == Pen.Color) {
        FillClipped(Target_, Rect(X1, Y1, X2, Y2), Pen.Color);
        return;
    }
    if (Brush.Style == TBrushStyle::bsSolid) {
        FillClipped(Target_, Rect(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1), Brush.Color);
    }
    FillClipped(Target_, Rect(X1, Y1, X2, Y1 + 1), Pen.Color);
    FillClipped(Target_, Rect(X1, Y2 - 1, X2, Y2), Pen.Color);
    FillClipped(Target_, Rect(X1, Y1, X1 + 1, Y2), Pen.Color);
    FillClipped(Target_, Rect(X2 - 1, Y1, X2, Y2), Pen.Color);
}

void TCanvas::MoveTo(int X, int Y) {
    PenX_ = X;
    PenY_ = Y;
}

// Bresenham's line along its major axis a, with the minor coordinate b of step
// i in closed form: round(i * minor / major), halves rounded up. The closed
// form lets the loop start at the first step on the bitmap, so a line far off
// the bitmap costs no more than one across it. Vertical, horizontal and
// 45-degree lines come out exact.
void TCanvas::LineTo(int X, int Y) {
    const std::int64_t dx = std::int64_t{X} - PenX_;
    const std::int64_t dy = std::int64_t{Y} - PenY_;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t a0 = xMajor ? PenX_ : PenY_;
    const std::int64_t b0 = xMajor ? PenY_ : PenX_;
    const std::int64_t stepA = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t stepB = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major = std::llabs(xMajor ? dx : dy); // pixels drawn: the end is left out
    const std::int64_t minor = std::llabs(xMajor ? dy : dx);
    const std::int64_t sizeA = xMajor ? Target_.Width() : Target_.Height();
    const std::int64_t sizeB = xMajor ? Target_.Height() : Target_.Width();
    MoveTo(X, Y);

    // The steps whose major coordinate lies on the bitmap.
    const std::int64_t first = std::max<std::int64_t>(0, stepA > 0 ? -a0 : a0 - sizeA + 1);
    const std::int64_t last = std::min(major, stepA > 0 ? sizeA - a0 : a0 + 1);
    if (first >= last)
        return;

    const std::int64_t strideA = xMajor ? 1 : Target_.Width();
    const std::int64_t strideB = xMajor ? Target_.Width() : 1;
    // Bresenham's state at step `first`, split into quotient and remainder so
    // that no product overflows: first is below 2^31 and minor below 2^32.
    const std::int64_t product = first * minor;
    const std::int64_t numerator = 2 * (product % major) + major;
    std::int64_t a = a0 + stepA * first;
    std::int64_t b = b0 + stepB * (product / major + numerator / (2 * major));
    std::int64_t remainder = numerator % (2 * major);
    std::uint32_t* const pixels = Target_.ScanLine(0);
    for (std::int64_t i = first; i < last; ++i) {
        if (b >= 0 && b < sizeB)
            pixels[a * strideA + b * strideB] = Pen.Color;
        a += stepA;
        remainder += 2 * minor;
        if (remainder >= 2 * major) {
            remainder -= 2 * major;
            b += stepB;
        }
    }
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
    TextRasterizer& text = DefaultTextRasterizer();
    if (Brush.Style == TBrushStyle::bsSolid) {
        const TextExtent extent = text.Measure(Font, Text);
        FillClipped(Target_, Rect(X, Y, X + extent.Width, Y + extent.Height), Brush.Color);
    }
    DrawTextLine(Target_, X, Y, Font, Text);
}

int TCanvas::TextWidth(std::string_view Text) const {
    return DefaultTextRasterizer().Measure(Font, Text).Width;
}

int TCanvas::TextHeight(std::string_view Text) const {
    return DefaultTextRasterizer().Measure(Font, Text).Height;
}

// Both rectangles are clipped together: a destination pixel is written only
// when its source pixel exists, and every copied pixel keeps its position.
// Rows are moved with memmove when a canvas copies onto itself.
void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
    const TBitmap& source = Source.Target();
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || SourceRect.Width() <= 0 ||
        SourceRect.Height() <= 0) {
        return;
    }
    if (&source != &Target_ && Dest.Width() == SourceRect.Width() &&
        Dest.Height() == SourceRect.Height() && Target_.Rect().Contains(Dest) &&
        source.Rect().Contains(SourceRect)) {
        // The frame's usual case, a tile or an image copied whole: no clipping.
        CopyRows(Target_.ScanLine(Dest.Top) + Dest.Left, Target_.Width(),
                 source.ScanLine(SourceRect.Top) + SourceRect.Left, source.Width(),
                 static_cast<std::size_t>(Dest.Width()), Dest.Height());
        return;
    }
    const Span columns = CopySpan(Dest.Left, Dest.Width(), Target_.Width(), SourceRect.Left,
                                  SourceRect.Width(), source.Width());
    const Span rows = CopySpan(Dest.Top, Dest.Height(), Target_.Height(), SourceRect.Top,
                               SourceRect.Height(), source.Height());
    if (columns.Empty() || rows.Empty())
        return;

    const std::int64_t destLeft = Dest.Left + columns.First;
    const std::int64_t count = columns.Last - columns.First;
    if (Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height()) {
        std::uint32_t* to = Target_.ScanLine(static_cast<int>(Dest.Top + rows.First)) + destLeft;
        const std::uint32_t* from = source.ScanLine(static_cast<int>(SourceRect.Top + rows.First)) +
                                    SourceRect.Left + columns.First;
        const auto width = static_cast<std::size_t>(count);
        const auto height = static_cast<int>(rows.Last - rows.First);
        if (&source != &Target_) {
            CopyRows(to, Target_.Width(), from, source.Width(), width, height);
            return;
        }
        // Onto itself: the rows may overlap.
        for (int y = 0; y < height; ++y, to += Target_.Width(), from += source.Width())
            std::memmove(to, from, width * sizeof(std::uint32_t));
        return;
    }

    std::vector<std::int64_t> sourceColumns;
    sourceColumns.reserve(static_cast<std::size_t>(count));
    for (std::int64_t j = columns.First; j < columns.Last; ++j) {
        sourceColumns.push_back(SourceRect.Left + j * SourceRect.Width() / Dest.Width());
    }
    for (std::int64_t j = rows.First; j < rows.Last; ++j) {
        const std::int64_t sourceY = SourceRect.Top + j * SourceRect.Height() / Dest.Height();
        const std::uint32_t* from = source.ScanLine(static_cast<int>(sourceY));
        std::uint32_t* to = Target_.ScanLine(static_cast<int>(Dest.Top + j)) + destLeft;
        for (std::int64_t k = 0; k < count; ++k)
            to[k] = from[sourceColumns[k]];
    }
}

} // namespace falvik
