#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/graphics.h"
#include "platform/draw/canvas.h"

namespace falvik {

// An off-screen image of 32-bit pixels (0x00RRGGBB), rows top to bottom,
// with a canvas that draws into it. Its size can be changed in place; a new
// size keeps the pixels that still fit and makes the new ones black.
class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    // The whole image: Rect(0, 0, Width(), Height()).
    TRect Rect() const { return {0, 0, Width_, Height_}; }
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    TColor Pixel(int x, int y) const { return Pixels_[static_cast<std::size_t>(y) * Width_ + x]; }
    std::uint32_t* ScanLine(int y) { return Pixels_.data() + static_cast<std::size_t>(y) * Width_; }
    const std::uint32_t* ScanLine(int y) const {
        return Pixels_.data() + static_cast<std::size_t>(y) * Width_;
    }

    TCanvas Canvas;

private:
    void MoveRows(int width, int keptWidth, int keptHeight);

    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
};

} // namespace falvik
