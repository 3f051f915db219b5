#include "platform/bitmap.h"

#include <algorithm>

namespace falvik {

TBitmap::TBitmap() : Canvas(*this) {}

void TBitmap::SetWidth(int width) {
    SetSize(width, Height_);
}

void TBitmap::SetHeight(int height) {
    SetSize(Width_, height);
}

// The window rebuilds its images in place when the size factor changes, so
// the pixels that still fit stay where they were and the new ones start black.
void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width_ && height == Height_)
        return;

    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, clBlack);
    const int keptWidth = std::min(width, Width_);
    const int keptHeight = std::min(height, Height_);
    for (int y = 0; y < keptHeight; ++y) {
        const std::uint32_t* row = ScanLine(y);
        std::copy_n(row, keptWidth, resized.data() + static_cast<std::size_t>(y) * width);
    }
    Pixels_ = std::move(resized);
    Width_ = width;
    Height_ = height;
}

} // namespace falvik
