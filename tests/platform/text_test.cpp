#include "platform/backends/freetype/fontconfig_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/draw/bitmap.h"

namespace falvik {
namespace {

constexpr TColor Background = 0x204060;

// A bitmap of one colour with a white 9-point Arial font on its canvas.
void Prepare(TBitmap& bitmap, int width, int height) {
    bitmap.SetSize(width, height);
    TCanvas& canvas = bitmap.Canvas;
    canvas.Pen.Color = Background;
    canvas.Brush.Color = Background;
    canvas.Rectangle(0, 0, width, height);
    canvas.Font.Color = clWhite;
}

std::vector<TColor> PixelsOf(const TBitmap& bitmap) {
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y) {
        pixels.insert(pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
    }
    return pixels;
}

std::vector<TColor> Drawn(const std::string& text) {
    TBitmap bitmap;
    Prepare(bitmap, 80, 20);
    bitmap.Canvas.Brush.Style = TBrushStyle::bsClear;
    bitmap.Canvas.TextOut(2, 2, text);
    return PixelsOf(bitmap);
}

// Whether the pixel is the colour `under` blended toward white with one
// coverage value for all three channels, as the glyph blending does.
bool IsBlendTowardWhite(TColor pixel, TColor under) {
    for (unsigned alpha = 0; alpha <= 255; ++alpha) {
        const auto blend = [&](unsigned channel) {
            return (channel * (255 - alpha) + 255 * alpha + 127) / 255;
        };
        if (pixel == ColorFromRgb(static_cast<std::uint8_t>(blend(RedOf(under))),
                                  static_cast<std::uint8_t>(blend(GreenOf(under))),
                                  static_cast<std::uint8_t>(blend(BlueOf(under))))) {
            return true;
        }
    }
    return false;
}

TEST(TextTest, ExtentsFollowTheFontAndItsSize) {
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas;
    const int height = canvas.TextHeight("Falvik");
    EXPECT_GE(height, 13);
    EXPECT_LE(height, 15);
    EXPECT_EQ(canvas.TextHeight(""), height); // the line's height, whatever the text
    EXPECT_EQ(canvas.TextWidth(""), 0);
    const int width = canvas.TextWidth("Falvik");
    EXPECT_GT(width, 6 * 3);
    EXPECT_LT(width, 6 * 12);
    // Advances are summed without kerning, even for a pair that a font kerns.
    EXPECT_EQ(canvas.TextWidth("AV"), canvas.TextWidth("A") + canvas.TextWidth("V"));

    canvas.Font.Style = fsBold | fsItalic;
    canvas.Font.Size = 20;
    EXPECT_GT(canvas.TextWidth("Falvik"), width * 2);
    EXPECT_GT(canvas.TextHeight("Falvik"), height * 2);
}

TEST(TextTest, ClearBrushBlendsOnlyTheInkInsideTheLine) {
    TBitmap bitmap;
    Prepare(bitmap, 60, 24);
    TCanvas& canvas = bitmap.Canvas;
    canvas.Brush.Style = TBrushStyle::bsClear;
    const int top = 4;
    canvas.TextOut(3, top, "Falvik");

    int white = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor pixel = bitmap.Pixel(x, y);
            ASSERT_TRUE(IsBlendTowardWhite(pixel, Background)) << "at " << x << ", " << y;
            if (y < top || y >= top + canvas.TextHeight("Falvik")) {
                ASSERT_EQ(pixel, Background) << "outside the line at " << x << ", " << y;
            }
            white += pixel == clWhite;
        }
    }
    EXPECT_GT(white, 10);
}

// The smallest rectangle holding every pixel that is not the background.
TRect InkBox(const TBitmap& bitmap) {
    TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.Pixel(x, y) == Background)
                continue;
            box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1));
        }
    }
    return box;
}

TRect InkOf(const std::string& text, TFontStyles style, int x, int y) {
    TBitmap bitmap;
    Prepare(bitmap, 40, 30);
    bitmap.Canvas.Font.Style = style;
    bitmap.Canvas.Brush.Style = TBrushStyle::bsClear;
    bitmap.Canvas.TextOut(x, y, text);
    return InkBox(bitmap);
}

// Arial's ascent is made to cover the dots of Ё and its descent the foot of
// |, so at 9 points their ink fills the line box from its first row to its
// last. The hook of j reaches back under the letter before it, and | stands
// clear of its pen position: each glyph sits on the baseline at its side
// bearing.
TEST(TextTest, GlyphsSitOnTheBaselineAtTheirSideBearings) {
    for (const TFontStyles style : {0u, fsBold | fsItalic}) {
        TBitmap bitmap;
        bitmap.Canvas.Font.Style = style;
        const TRect line = InkOf("Ё|", style, 2, 5);
        EXPECT_EQ(line.Top, 5) << "style " << style;
        EXPECT_EQ(line.Bottom, 5 + bitmap.Canvas.TextHeight("Ё|")) << "style " << style;
        EXPECT_LT(InkOf("j", style, 10, 5).Left, 10) << "style " << style;
        EXPECT_GT(InkOf("|", style, 10, 5).Left, 10) << "style " << style;
    }
}

// Text cut by every edge of a small bitmap shows exactly the pixels that the
// same text shows there on a large one.
TEST(TextTest, TextIsClippedToTheBitmap) {
    TBitmap whole;
    Prepare(whole, 60, 24);
    whole.Canvas.TextOut(3, 4, "Falvik");
    for (const auto& [left, top] : {std::pair{5, 6}, std::pair{0, 0}, std::pair{26, 12}}) {
        TBitmap part;
        Prepare(part, 12, 8);
        part.Canvas.TextOut(3 - left, 4 - top, "Falvik");
        for (int y = 0; y < part.Height(); ++y) {
            for (int x = 0; x < part.Width(); ++x) {
                ASSERT_EQ(part.Pixel(x, y), whole.Pixel(left + x, top + y))
                    << "at " << left + x << ", " << top + y;
            }
        }
    }
}

TEST(TextTest, SolidBrushFillsExactlyTheTextExtent) {
    TBitmap bitmap;
    Prepare(bitmap, 60, 24);
    TCanvas& canvas = bitmap.Canvas;
    canvas.Brush.Color = 0x0000FF;
    canvas.TextOut(3, 4, "Falvik");
    const TRect extent =
        Rect(3, 4, 3 + canvas.TextWidth("Falvik"), 4 + canvas.TextHeight("Falvik"));

    int brush = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const bool inside =
                x >= extent.Left && x < extent.Right && y >= extent.Top && y < extent.Bottom;
            const TColor pixel = bitmap.Pixel(x, y);
            ASSERT_TRUE(IsBlendTowardWhite(pixel, inside ? 0x0000FF : Background))
                << "at " << x << ", " << y;
            brush += pixel == 0x0000FF;
        }
    }
    EXPECT_GT(brush, extent.Width() * extent.Height() / 2);
}

TEST(TextTest, RussianTextDrawsCyrillicGlyphs) {
    TBitmap bitmap;
    EXPECT_GT(bitmap.Canvas.TextWidth("Скорость:"), 0);
    EXPECT_NE(Drawn("Скорость:"), Drawn("?????????"));
    // Cyrillic Es and o share their shapes with Latin C and o.
    EXPECT_EQ(Drawn("Сос"), Drawn("Coc"));
    // A byte that is not UTF-8 draws as the replacement character.
    EXPECT_EQ(Drawn("a\xFF"), Drawn("a\xEF\xBF\xBD"));
    EXPECT_NE(Drawn("a\xFF"), Drawn("a"));
}

TEST(TextTest, DrawingTheSameTextAgainRendersNoNewGlyph) {
    const auto made = MakeFontconfigTextRasterizer();
    FreeTypeTextRasterizer& rasterizer = *made;
    TBitmap bitmap;
    Prepare(bitmap, 80, 20);
    TFont font;
    rasterizer.Draw(bitmap, 0, 0, font, "Скорость:");
    EXPECT_EQ(rasterizer.GlyphsRendered(), 8); // nine characters, one of them twice
    const std::vector<TColor> first = PixelsOf(bitmap);

    Prepare(bitmap, 80, 20);
    rasterizer.Draw(bitmap, 0, 0, font, "Скорость:");
    EXPECT_GT(rasterizer.Measure(font, "Скорость:").Width, 0);
    EXPECT_EQ(rasterizer.GlyphsRendered(), 8);
    EXPECT_EQ(PixelsOf(bitmap), first);

    font.Size = 10;
    rasterizer.Draw(bitmap, 0, 0, font, "Ск");
    EXPECT_EQ(rasterizer.GlyphsRendered(), 10); // another size is another glyph
}

struct DecodeCase {
    const char* Name;
    std::string Bytes;
    std::u32string CodePoints;
};

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachBadByte) {
    const DecodeCase cases[] = {
        {"ASCII", "A1", U"A1"},
        {"two bytes", "\xD0\xA1", U"\u0421"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "\x80"
         "A",
         U"\uFFFDA"},
        {"overlong two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "\xD0", U"\uFFFD"},
        {"cut short before a letter",
         "\xE2\x82"
         "A",
         U"\uFFFDA"},
        {"never UTF-8", "\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const DecodeCase& c : cases) {
        std::u32string decoded;
        for (std::size_t position = 0; position < c.Bytes.size();) {
            decoded += NextCodePoint(c.Bytes, position);
        }
        EXPECT_EQ(decoded, c.CodePoints) << c.Name;
    }
}

} // namespace
} // namespace falvik
