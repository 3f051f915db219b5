#pragma once

#include <memory>

#include "platform/text_rasterizer.h"

namespace falvik {

// The text rasteriser of the Linux desktop: fontconfig finds the font file by
// family and style, FreeType renders hinted glyphs with grayscale
// anti-aliasing and no kerning. Faces, glyphs and line metrics are cached, so
// text drawn once is drawn again without rendering any glyph from scratch.
class FreeTypeTextRasterizer final : public TextRasterizer {
public:
    // Raises PlatformError when FreeType or the font configuration cannot start.
    FreeTypeTextRasterizer();
    ~FreeTypeTextRasterizer() override;
    FreeTypeTextRasterizer(const FreeTypeTextRasterizer&) = delete;
    FreeTypeTextRasterizer& operator=(const FreeTypeTextRasterizer&) = delete;

    TextExtent Measure(const TFont& font, std::string_view utf8) override;
    void Draw(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) override;

    // How many glyphs have been rendered from scratch so far; it stays the
    // same while only cached glyphs are drawn.
    int GlyphsRendered() const;

private:
    struct FontCache;
    std::unique_ptr<FontCache> Cache_;
};

// The rasteriser the application installs (see InstallTextRasterizer).
std::unique_ptr<TextRasterizer> MakeFreeTypeTextRasterizer();

} // namespace falvik
