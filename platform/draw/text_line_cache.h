#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/graphics.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/text_rasterizer.h"

namespace falvik {

// A frame draws the same lines of text onto the same plain background, frame
// after frame. Each line is rendered once onto that background and its pixels
// kept; drawn again where every pixel its glyphs touch is that one colour, the
// kept pixels are copied, which is exactly what blending its glyphs again
// gives. Anywhere else the glyphs are blended as usual.
class TextLineCache {
public:
    // Draws as rasterizer.Draw does, with the same pixels.
    void Draw(TextRasterizer& rasterizer, TBitmap& target, int x, int y, const TFont& font,
              std::string_view utf8);

    // How many lines were copied from the cache so far.
    int LinesCopied() const { return LinesCopied_; }

private:
    struct Line {
        bool InkFound = false; // false: its ink reaches too far to be found; always blended
        TRect Ink;             // the pixels its glyphs touch, relative to the line's corner
        bool Rendered = false;
        TColor Background = clBlack;
        std::vector<std::uint32_t> Pixels; // Ink's pixels drawn on Background
    };

    // A frame shows a handful of lines; a changing score makes new ones, which
    // take the place of the oldest.
    static constexpr std::size_t Capacity = 16;

    struct Slot {
        std::string Key;
        Line Cached;
    };

    Line& Find(TextRasterizer& rasterizer, const TFont& font, std::string_view utf8);
    void Render(TextRasterizer& rasterizer, Line& line, const TFont& font, std::string_view utf8,
                TColor background);

    std::vector<Slot> Slots_;
    std::size_t Next_ = 0; // the slot the next new line takes
    std::string Key_;      // kept: building a key allocates nothing once it has grown
    TBitmap Scratch_;
    int LinesCopied_ = 0;
};

} // namespace falvik
