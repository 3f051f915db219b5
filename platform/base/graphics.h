#pragma once

#include <cstdint>
#include <string>

namespace falvik {

// A 24-bit colour, 0x00RRGGBB: the same layout as a bitmap's pixels.
using TColor = std::uint32_t;

constexpr TColor ColorFromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (TColor{r} << 16) | (TColor{g} << 8) | TColor{b};
}
constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 16);
}
constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>(c);
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// A rectangle; Right and Bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
    // Whether the point lies inside: the left and top edges are, the right
    // and bottom ones are not.
    constexpr bool Contains(TPoint point) const {
        return point.X >= Left && point.X < Right && point.Y >= Top && point.Y < Bottom;
    }
    // Whether other lies wholly inside this one.
    constexpr bool Contains(const TRect& other) const {
        return other.Left >= Left && other.Top >= Top && other.Right <= Right &&
               other.Bottom <= Bottom;
    }
    // The part both share; empty (Width or Height 0 or less) when they share none.
    constexpr TRect Intersected(const TRect& other) const {
        return {Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
                Right < other.Right ? Right : other.Right,
                Bottom < other.Bottom ? Bottom : other.Bottom};
    }
    // The same rectangle moved by (dx, dy).
    constexpr TRect Offset(int dx, int dy) const {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

enum class TBrushStyle { bsSolid, bsClear };

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1 };
using TFontStyles = unsigned; // a set of TFontStyle bits

// A font as the canvas asks for it: a family found through the system's font
// configuration, a style, a size in points (at 96 pixels per inch) and a colour.
struct TFont {
    std::string Name = "Arial";
    TFontStyles Style = 0;
    int Size = 9;
    TColor Color = clBlack;
};

// Points at 96 pixels per inch to the em size in whole pixels, rounded as the
// desktop rounds them (9 points -> 12 pixels, 20 points -> 27 pixels).
constexpr int FontPixelSize(int points) {
    return (points * 96 + 36) / 72;
}

} // namespace falvik
