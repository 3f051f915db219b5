/*
 * Measures and draws UTF-8 text with FreeType, keeping what it renders. Measure and Draw take the
 * same path: FaceFor finds or opens the face, LineFor gives the line's height and GlyphFor gives
 * each code point's mask and advance, so a measured width equals the distance the pen travels when
 * drawing. A face has one current pixel size, shared by lines and glyphs, so both set it before
 * asking FreeType for anything. Cached entries stay until the rasterizer is destroyed.
 */
#include "platform/backends/freetype/freetype_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/platform_error.h"
#include "platform/base/utf8.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/text_blend.h"

namespace falvik {
namespace {

// A rendered glyph: its coverage mask and where it sits against the pen.
struct GlyphImage {
    std::vector<std::uint8_t> Alpha; // Width x Height coverage values, rows top to bottom
    int Width = 0;
    int Height = 0;
    int Left = 0;    // from the pen position right to the mask's first column
    int Top = 0;     // from the baseline up to the mask's first row
    int Advance = 0; // whole pixels
};

struct LineMetrics {
    int Ascent = 0;
    int Descent = 0;
};

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePointer = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// One opened font file with everything rendered from it, by pixel size.
struct Face {
    FacePointer Handle;
    std::string Description; // for error messages: "Arial" bold italic
    int PixelSize = 0;       // the size FreeType is currently set to
    std::map<int, LineMetrics> Lines;
    std::map<std::pair<int, char32_t>, GlyphImage> Glyphs;
};

constexpr TFontStyles KnownStyles = fsBold | fsItalic;

std::string Describe(const std::string& name, TFontStyles style) {
    const bool bold = (style & fsBold) != 0;
    const bool italic = (style & fsItalic) != 0;
    const char* words = bold ? (italic ? "bold italic" : "bold") : (italic ? "italic" : "regular");
    return '"' + name + "\" " + words;
}

// FreeType's 26.6 fixed point rounded up to whole pixels (the shift floors).
int CeilPixels(FT_Pos value) {
    // In 64ths of a pixel, 64 gives 127 >> 6 = 1 and 65 gives 128 >> 6 = 2.
    return static_cast<int>((value + 63) >> 6);
}

int PixelSizeOf(const TFont& font) {
    // At least 1, because a PixelSize of 0 marks a face with no size set yet, and SetPixelSize
    // would take a request for 0 as already done.
    return std::max(1, FontPixelSize(font.Size));
}

} // namespace

struct FreeTypeTextRasterizer::FontCache {
    FT_Library Library = nullptr;
    FontFinder FindFont;
    std::string MissingFontHint;
    // Map elements stay where they are when others are added, so the references that FaceFor,
    // LineFor and GlyphFor return remain valid as the caches grow.
    std::map<std::pair<std::string, TFontStyles>, Face> Faces;
    int GlyphsRendered = 0;

    FontCache(FontFinder findFont, std::string missingFontHint)
        : FindFont(std::move(findFont)), MissingFontHint(std::move(missingFontHint)) {
        if (FT_Init_FreeType(&Library) != 0)
            throw PlatformError("FreeType cannot start");
    }
    ~FontCache() {
        Faces.clear(); // the faces go before the library that made them
        FT_Done_FreeType(Library);
    }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    Face& FaceFor(const TFont& font) {
        // Other style bits are masked off, so fonts that differ only in those share one face.
        const auto key = std::make_pair(font.Name, font.Style & KnownStyles);
        if (const auto found = Faces.find(key); found != Faces.end())
            return found->second;

        Face face;
        face.Description = Describe(key.first, key.second);
        const std::optional<FontSource> source = FindFont(key.first, key.second);
        FT_Face handle = nullptr;
        if (!source || Open(*source, handle) != 0) {
            // Thrown before anything is inserted, so a failure is not cached and the next call
            // asks the finder again.
            throw PlatformError("no usable font for " + face.Description + " " + MissingFontHint);
        }
        face.Handle.reset(handle);
        return Faces.emplace(key, std::move(face)).first->second;
    }

    FT_Error Open(const FontSource& source, FT_Face& handle) const {
        // FreeType reads a memory face in place without copying it, so the bytes must outlive the
        // face.
        if (source.File.empty()) {
            return FT_New_Memory_Face(Library, source.Memory,
                                      static_cast<FT_Long>(source.MemorySize), source.Index,
                                      &handle);
        }
        return FT_New_Face(Library, source.File.c_str(), source.Index, &handle);
    }

    static void SetPixelSize(Face& face, int pixelSize) {
        if (face.PixelSize == pixelSize)
            return;
        if (FT_Set_Pixel_Sizes(face.Handle.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            throw PlatformError("the font " + face.Description + " cannot be scaled to " +
                                std::to_string(pixelSize) + " pixels");
        }
        // Recorded only after FreeType has accepted the size, so a failed change is tried again
        // rather than taken as done.
        face.PixelSize = pixelSize;
    }

    static const LineMetrics& LineFor(Face& face, int pixelSize) {
        if (const auto found = face.Lines.find(pixelSize); found != face.Lines.end()) {
            return found->second;
        }
        SetPixelSize(face, pixelSize);
        const FT_Size_Metrics& metrics = face.Handle->size->metrics;
        // The descender is negative below the baseline, so it is negated before rounding up: -200
        // becomes 200, and 263 >> 6 gives 4 pixels.
        const LineMetrics line{CeilPixels(metrics.ascender), CeilPixels(-metrics.descender)};
        return face.Lines.emplace(pixelSize, line).first->second;
    }

    // A glyph FreeType cannot load is cached as an empty one: it draws
    // nothing and takes no room.
    const GlyphImage& GlyphFor(Face& face, int pixelSize, char32_t codePoint) {
        const auto key = std::make_pair(pixelSize, codePoint);
        if (const auto found = face.Glyphs.find(key); found != face.Glyphs.end()) {
            return found->second;
        }
        SetPixelSize(face, pixelSize);
        // Counts every cache miss, including a glyph that then fails to load.
        ++GlyphsRendered;
        GlyphImage glyph;
        const FT_Face handle = face.Handle.get();
        // A code point the font lacks has index 0, which loads the font's own missing-glyph shape,
        // so it is not one of the empty glyphs. FT_LOAD_NO_BITMAP passes over embedded bitmaps in
        // favour of the outline.
        if (FT_Load_Glyph(handle, FT_Get_Char_Index(handle, codePoint), FT_LOAD_NO_BITMAP) == 0 &&
            FT_Render_Glyph(handle->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_GlyphSlot slot = handle->glyph;
            const FT_Bitmap& mask = slot->bitmap;
            glyph.Width = static_cast<int>(mask.width);
            glyph.Height = static_cast<int>(mask.rows);
            glyph.Left = slot->bitmap_left;
            glyph.Top = slot->bitmap_top;
            // Rounded to the nearest pixel: 666 (about 10.4 pixels) gives 698 >> 6 = 10, and 672
            // (10.5) gives 704 >> 6 = 11.
            glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.Alpha.resize(static_cast<std::size_t>(glyph.Width) * glyph.Height);
            for (int row = 0; row < glyph.Height; ++row) {
                // Copied row by row because FreeType's rows may be padded to a pitch wider than
                // the mask, while Alpha has no padding.
                std::copy_n(mask.buffer + row * mask.pitch, glyph.Width,
                            glyph.Alpha.data() + row * glyph.Width);
            }
        }
        return face.Glyphs.emplace(key, std::move(glyph)).first->second;
    }
};

FreeTypeTextRasterizer::FreeTypeTextRasterizer(FontFinder findFont, std::string missingFontHint)
    : Cache_(std::make_unique<FontCache>(std::move(findFont), std::move(missingFontHint))) {}

FreeTypeTextRasterizer::~FreeTypeTextRasterizer() = default;

// Empty text has width 0 but still the full line height. The width is the sum of advances, not the
// extent of the visible pixels.
TextExtent FreeTypeTextRasterizer::Measure(const TFont& font, std::string_view utf8) {
    Face& face = Cache_->FaceFor(font);
    const int pixelSize = PixelSizeOf(font);
    const LineMetrics& line = FontCache::LineFor(face, pixelSize);
    TextExtent extent{0, line.Ascent + line.Descent};
    // The loop has no step of its own; it relies on NextCodePoint to move position forward.
    for (std::size_t position = 0; position < utf8.size();) {
        extent.Width += Cache_->GlyphFor(face, pixelSize, NextCodePoint(utf8, position)).Advance;
    }
    return extent;
}

void FreeTypeTextRasterizer::Draw(TBitmap& target, int x, int y, const TFont& font,
                                  std::string_view utf8) {
    Face& face = Cache_->FaceFor(font);
    const int pixelSize = PixelSizeOf(font);
    // y is the top of the line: with y = 20 and an ascent of 15 the baseline is 35, and a glyph
    // whose Top is 11 starts at row 24.
    const int baseline = y + FontCache::LineFor(face, pixelSize).Ascent;
    int penX = x;
    for (std::size_t position = 0; position < utf8.size();) {
        const GlyphImage& glyph = Cache_->GlyphFor(face, pixelSize, NextCodePoint(utf8, position));
        BlendCoverage(target, penX + glyph.Left, baseline - glyph.Top, glyph.Alpha.data(),
                      glyph.Width, glyph.Height, font.Color);
        penX += glyph.Advance;
    }
}

int FreeTypeTextRasterizer::GlyphsRendered() const {
    return Cache_->GlyphsRendered;
}

} // namespace falvik
