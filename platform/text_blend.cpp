/*
 * Draws a block of 8-bit coverage values in one colour onto a bitmap, mixing each pixel with what
 * is already there.
 */
#include "platform/text_blend.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace falvik {
namespace {

std::uint32_t Blend(std::uint32_t under, TColor color, unsigned alpha) {
    const auto channel = [&](int shift) {
        const unsigned below = (under >> shift) & 0xFF;
        const unsigned ink = (color >> shift) & 0xFF;
        // Adding 127 rounds to the nearest: 200 under ink 100 at alpha 64 is 44600 / 255, which
        // gives 175 instead of 174.
        return ((below * (255 - alpha) + ink * alpha + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

void BlendCoverage(TBitmap& target, int left, int top, const std::uint8_t* coverage, int width,
                   int height, TColor color) {
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min(left + width, target.Width());
    const int y1 = std::min(top + height, target.Height());
    for (int y = y0; y < y1; ++y) {
        // Clipping skips coverage as well: with left at -3, x0 is 0 and each row is read from its
        // column 3.
        const std::uint8_t* alpha = coverage + (y - top) * width + (x0 - left);
        std::uint32_t* row = target.ScanLine(y);
        for (int x = x0; x < x1; ++x)
            row[x] = Blend(row[x], color, alpha[x - x0]);
    }
}

} // namespace falvik
