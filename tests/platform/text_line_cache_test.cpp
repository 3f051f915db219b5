#include "platform/draw/text_line_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw/text_blend.h"

namespace falvik {
namespace {

// Glyphs that overlap their neighbours (5 pixels wide, 3 apart) and reach
// out of the line box by a pixel, with coverage that varies pixel by pixel;
// "~" reaches far to the left, beyond any margin of a line height.
class OverlappingGlyphs final : public TextRasterizer {
public:
    TextExtent Measure(const TFont&, std::string_view utf8) override {
        return {static_cast<int>(utf8.size()) * 3, 6};
    }
    void Draw(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) override {
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const char c = utf8[i];
            const int width = c == '~' ? 40 : 5;
            std::string mask(static_cast<std::size_t>(width) * 8, '\0');
            for (std::size_t k = 0; k < mask.size(); ++k)
                mask[k] = static_cast<char>((c * 37 + k * 11) % 256);
            BlendCoverage(target, x + 3 * static_cast<int>(i) - (width - 4), y - 1,
                          reinterpret_cast<const std::uint8_t*>(mask.data()), width, 8, font.Color);
        }
    }
};

void Paint(TBitmap& bitmap, const std::function<TColor(int, int)>& colour) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.ScanLine(y)[x] = colour(x, y);
}

// Drawn through the cache, twice, each time on a fresh background, a line
// gives exactly the pixels of its glyphs blended one by one; it is copied
// only where the background under its ink is plain.
TEST(TextLineCacheTest, DrawsExactlyTheBlendedGlyphsAndCopiesOnlyOnPlainBackgrounds) {
    const auto plain = [](TColor c) { return [c](int, int) { return c; }; };
    struct Case {
        const char* Name;
        std::function<TColor(int, int)> Background;
        int X;
        std::string Text;
        int Copies; // of the two draws
    } cases[] = {
        {"plain grey", plain(0x808080), 10, "AbcW", 2},
        {"plain black", plain(clBlack), 10, "Wq", 2},
        {"gradient", [](int x, int y) { return ColorFromRgb(x * 4, y * 8, 7); }, 10, "Ab", 0},
        {"ink beyond the margin", plain(0x808080), 45, "a~", 0},
        {"ink off the left edge", plain(0x808080), 0, "Ab", 0},
        // "Ab" at (10, 5) inks rows 4 to 11 and columns 9 to 16: a background
        // plain but for the ink's last row, or its last column, is not plain.
        {"differs on the ink's last row only",
         [](int, int y) { return y == 11 ? 0x808081 : 0x808080; }, 10, "Ab", 0},
        {"differs on the ink's last column only",
         [](int x, int) { return x == 16 ? 0x808081 : 0x808080; }, 10, "Ab", 0},
    };
    OverlappingGlyphs glyphs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TextLineCache cache;
        TFont font;
        font.Color = 0x20C0F0;
        TBitmap cached;
        TBitmap blended;
        cached.SetSize(60, 20);
        blended.SetSize(60, 20);
        for (int draw = 0; draw < 2; ++draw) {
            Paint(cached, c.Background);
            Paint(blended, c.Background);
            cache.Draw(glyphs, cached, c.X, 5, font, c.Text);
            glyphs.Draw(blended, c.X, 5, font, c.Text);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ(cached.Pixel(x, y), blended.Pixel(x, y))
                        << draw << ": " << x << "," << y;
        }
        EXPECT_EQ(cache.LinesCopied(), c.Copies);
    }
}

// A line kept on one background is rendered anew on another; a different
// colour of the same text is a different line.
TEST(TextLineCacheTest, ANewBackgroundOrColourIsRenderedAnew) {
    OverlappingGlyphs glyphs;
    TextLineCache cache;
    TFont font;
    TBitmap cached;
    TBitmap blended;
    cached.SetSize(40, 16);
    blended.SetSize(40, 16);
    for (const auto& [background, colour] : {std::pair{0x000000u, 0xFFFFFFu},
                                             {0x3050A0u, 0xFFFFFFu},
                                             {0x3050A0u, 0x00FF00u},
                                             {0x000000u, 0xFFFFFFu}}) {
        font.Color = colour;
        Paint(cached, [&](int, int) { return background; });
        Paint(blended, [&](int, int) { return background; });
        cache.Draw(glyphs, cached, 8, 4, font, "xyz");
        glyphs.Draw(blended, 8, 4, font, "xyz");
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(cached.Pixel(x, y), blended.Pixel(x, y)) << background << " " << colour;
    }
    EXPECT_EQ(cache.LinesCopied(), 4);
}

// The score counting up makes more lines than the cache keeps: each new one
// takes the oldest slot, and must not show what that slot held. A line pushed
// out is made again when it comes back.
TEST(TextLineCacheTest, NewLinesTakeTheOldestSlotsAndShowThemselvesOnly) {
    OverlappingGlyphs glyphs;
    TextLineCache cache;
    TFont font;
    font.Color = 0xF0E040;
    TBitmap cached;
    TBitmap blended;
    cached.SetSize(40, 16);
    blended.SetSize(40, 16);
    std::vector<std::string> scores;
    for (int score = 0; score <= 40; ++score)
        scores.push_back(std::to_string(score));
    scores.push_back("0");
    for (const std::string& score : scores) {
        Paint(cached, [](int, int) { return 0x102030u; });
        Paint(blended, [](int, int) { return 0x102030u; });
        cache.Draw(glyphs, cached, 8, 4, font, score);
        glyphs.Draw(blended, 8, 4, font, score);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(cached.Pixel(x, y), blended.Pixel(x, y))
                    << score << ": " << x << "," << y;
    }
    EXPECT_EQ(cache.LinesCopied(), static_cast<int>(scores.size()));
}

} // namespace
} // namespace falvik
