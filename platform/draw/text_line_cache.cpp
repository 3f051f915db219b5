#include "platform/draw/text_line_cache.h"

#include <algorithm>
#include <cstring>

namespace falvik {
namespace {

void Fill(TBitmap& bitmap, TColor color) {
    if (bitmap.Width() > 0 && bitmap.Height() > 0)
        std::fill_n(bitmap.ScanLine(0), static_cast<std::size_t>(bitmap.Width()) * bitmap.Height(),
                    color);
}

// The smallest rectangle holding every pixel of the bitmap that is not black.
TRect NonBlack(const TBitmap& bitmap) {
    TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (row[x] != clBlack) {
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x + 1);
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    }
    return box.Left < box.Right ? box : TRect{};
}

// Whether every pixel of the area is the colour of its first one, which is
// then in colour.
bool Plain(const TBitmap& bitmap, const TRect& area, TColor& colour) {
    colour = bitmap.Pixel(area.Left, area.Top);
    const auto width = static_cast<std::size_t>(area.Width());
    for (int y = area.Top; y < area.Bottom; ++y) {
        const std::uint32_t* row = bitmap.ScanLine(y) + area.Left;
        std::uint32_t differs = 0;
        for (std::size_t x = 0; x < width; ++x)
            differs |= row[x] ^ colour;
        if (differs != 0)
            return false;
    }
    return true;
}

} // namespace

// A line's ink is found by drawing it white on black with a margin of a line
// height all round: every touched pixel turns non-black (a glyph's coverage
// of a on black gives exactly a). Ink that reaches the margin's edge might go
// further: such a line is not kept.
TextLineCache::Line& TextLineCache::Find(TextRasterizer& rasterizer, const TFont& font,
                                         std::string_view utf8) {
    Key_.assign(utf8);
    Key_ += '\0';
    Key_ += font.Name;
    for (const unsigned value : {font.Style, static_cast<unsigned>(font.Size), font.Color}) {
        Key_ += '\0';
        Key_ += std::to_string(value);
    }
    for (Slot& slot : Slots_)
        if (slot.Key == Key_)
            return slot.Cached;

    // The oldest slot takes the new line; its key keeps its storage, and its
    // pixels are sized anew when the line is rendered.
    if (Slots_.size() < Capacity)
        Slots_.emplace_back();
    Slot& slot = Slots_[Next_];
    Next_ = (Next_ + 1) % Capacity;
    slot.Key = Key_;
    Line& line = slot.Cached;
    line.Rendered = false;
    const TextExtent extent = rasterizer.Measure(font, utf8);
    const int margin = std::max(extent.Height, 1);
    Scratch_.SetSize(extent.Width + 2 * margin, extent.Height + 2 * margin);
    Fill(Scratch_, clBlack);
    TFont white = font;
    white.Color = clWhite;
    rasterizer.Draw(Scratch_, margin, margin, white, utf8);
    const TRect ink = NonBlack(Scratch_);
    line.InkFound =
        ink.Width() == 0 || (ink.Left > 0 && ink.Top > 0 && ink.Right < Scratch_.Width() &&
                             ink.Bottom < Scratch_.Height());
    line.Ink = ink.Width() == 0 ? TRect{}
                                : Rect(ink.Left - margin, ink.Top - margin, ink.Right - margin,
                                       ink.Bottom - margin);
    return line;
}

void TextLineCache::Render(TextRasterizer& rasterizer, Line& line, const TFont& font,
                           std::string_view utf8, TColor background) {
    Scratch_.SetSize(line.Ink.Width(), line.Ink.Height());
    Fill(Scratch_, background);
    rasterizer.Draw(Scratch_, -line.Ink.Left, -line.Ink.Top, font, utf8);
    line.Pixels.assign(Scratch_.ScanLine(0),
                       Scratch_.ScanLine(0) +
                           static_cast<std::size_t>(Scratch_.Width()) * Scratch_.Height());
    // What the cache holds is what it shows: a slot that once held a line of
    // the largest size gives that room back at a smaller one.
    line.Pixels.shrink_to_fit();
    line.Background = background;
    line.Rendered = true;
}

void TextLineCache::Draw(TextRasterizer& rasterizer, TBitmap& target, int x, int y,
                         const TFont& font, std::string_view utf8) {
    Line& line = Find(rasterizer, font, utf8);
    const TRect area =
        Rect(x + line.Ink.Left, y + line.Ink.Top, x + line.Ink.Right, y + line.Ink.Bottom);
    if (area.Width() == 0)
        return; // no ink
    TColor under = clBlack;
    if (!line.InkFound || !target.Rect().Contains(area) || !Plain(target, area, under)) {
        rasterizer.Draw(target, x, y, font, utf8);
        return;
    }
    if (!line.Rendered || line.Background != under)
        Render(rasterizer, line, font, utf8, under);
    const auto width = static_cast<std::size_t>(area.Width());
    const std::uint32_t* from = line.Pixels.data();
    for (int row = area.Top; row < area.Bottom; ++row, from += width)
        std::memcpy(target.ScanLine(row) + area.Left, from, width * sizeof(std::uint32_t));
    ++LinesCopied_;
}

} // namespace falvik
