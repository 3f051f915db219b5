#pragma once

#include <cstdint>

#include "platform/base/graphics.h"

namespace falvik {

class TBitmap;

// Blends a coverage mask (width x height values 0..255, rows top to bottom)
// in the colour onto the target, its top-left corner at (left, top), clipped
// to the target. Every font engine's glyphs reach the bitmap through here, so
// text is anti-aliased the same way whatever renders it.
void BlendCoverage(TBitmap& target, int left, int top, const std::uint8_t* coverage, int width,
                   int height, TColor color);

} // namespace falvik
