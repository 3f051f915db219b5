#include "platform/draw/text_blend.h"

#include <algorithm>

#include "platform/draw/bitmap.h"

namespace falvik {
namespace {

// (x + 127) / 255 rounded as the division would, for x up to 255 * 255, in
// each 16-bit lane of a 32-bit value at once: red and blue are blended
// together, green alone, with no division.
constexpr std::uint32_t DivideBy255(std::uint32_t lanes, std::uint32_t laneMask) {
    lanes += 0x007F007F & laneMask;
    return ((lanes + ((lanes >> 8) & laneMask) + (0x00010001 & laneMask)) >> 8) & laneMask;
}

std::uint32_t Blend(std::uint32_t under, TColor color, unsigned alpha) {
    constexpr std::uint32_t RedBlue = 0x00FF00FF;
    constexpr std::uint32_t Green = 0x000000FF;
    const unsigned rest = 255 - alpha;
    const std::uint32_t redBlue =
        DivideBy255((under & RedBlue) * rest + (color & RedBlue) * alpha, RedBlue);
    const std::uint32_t green =
        DivideBy255(((under >> 8) & Green) * rest + ((color >> 8) & Green) * alpha, Green);
    return redBlue | (green << 8);
}

} // namespace

void BlendCoverage(TBitmap& target, int left, int top, const std::uint8_t* coverage, int width,
                   int height, TColor color) {
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min(left + width, target.Width());
    const int y1 = std::min(top + height, target.Height());
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* alpha = coverage + (y - top) * width + (x0 - left);
        std::uint32_t* row = target.ScanLine(y);
        for (int x = x0; x < x1; ++x) {
            // Most of a mask is empty or full ink: those pixels need no arithmetic.
            const unsigned a = alpha[x - x0];
            if (a == 255)
                row[x] = color;
            else if (a != 0)
                row[x] = Blend(row[x], color, a);
        }
    }
}

} // namespace falvik
