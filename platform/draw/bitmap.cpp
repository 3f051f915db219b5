#include "platform/draw/bitmap.h"

#include <algorithm>
#include <cstring>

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
// Like a vector, the bitmap keeps its storage when it shrinks: going back to
// a size it had costs no allocation, and no page of fresh memory to fault in.
void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width_ && height == Height_)
        return;

    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    const int keptWidth = std::min(width, Width_);
    const int keptHeight = std::min(height, Height_);
    if (pixels > Pixels_.capacity()) {
        std::vector<std::uint32_t> resized(pixels, clBlack);
        for (int y = 0; y < keptHeight; ++y) {
            std::copy_n(ScanLine(y), keptWidth,
                        resized.data() + static_cast<std::size_t>(y) * width);
        }
        Pixels_ = std::move(resized);
    } else {
        if (pixels > Pixels_.size())
            Pixels_.resize(pixels, clBlack);
        MoveRows(width, keptWidth, keptHeight);
        std::fill(Pixels_.begin() + static_cast<std::ptrdiff_t>(keptHeight) * width,
                  Pixels_.begin() + static_cast<std::ptrdiff_t>(pixels), clBlack);
        Pixels_.resize(pixels);
    }
    Width_ = width;
    Height_ = height;
}

// Moves the kept rows from the old row length to the new one within the same
// storage, and blackens what a longer row adds. Shorter rows move towards the
// start, so they go first to last; longer rows move towards the end, so they
// go last to first; either way no row is overwritten before it has moved.
void TBitmap::MoveRows(int width, int keptWidth, int keptHeight) {
    std::uint32_t* const pixels = Pixels_.data();
    const auto move = [&](int y) {
        std::uint32_t* to = pixels + static_cast<std::size_t>(y) * width;
        std::memmove(to, pixels + static_cast<std::size_t>(y) * Width_,
                     static_cast<std::size_t>(keptWidth) * sizeof(std::uint32_t));
        std::fill(to + keptWidth, to + width, clBlack);
    };
    if (width <= Width_) {
        for (int y = 0; y < keptHeight; ++y)
            move(y);
    } else {
        for (int y = keptHeight - 1; y >= 0; --y)
            move(y);
    }
}

} // namespace falvik
