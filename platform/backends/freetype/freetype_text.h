#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/text_rasterizer.h"

namespace falvik {

// Where a font face's bytes are: a file, or memory that lives as long as the
// program (a face compiled in).
struct FontSource {
    std::string File; // empty for a face in memory
    int Index = 0;    // the face within the file
    const unsigned char* Memory = nullptr;
    std::size_t MemorySize = 0;
};

// Finds the face that serves a family and style; empty when there is none.
using FontFinder =
    std::function<std::optional<FontSource>(const std::string& name, TFontStyles style)>;

// Text rendered by FreeType: hinted glyphs with grayscale anti-aliasing and no
// kerning. The backend says where the faces come from (fontconfig on Linux,
// faces compiled into the browser build), so both draw the same pixels.
// Faces, glyphs and line metrics are cached, so text drawn once is drawn
// again without rendering any glyph from scratch.
class FreeTypeTextRasterizer final : public TextRasterizer {
public:
    // missingFontHint ends the error line when no face is found, e.g.
    // "(is fonts-liberation installed?)". Raises PlatformError when FreeType
    // cannot start.
    FreeTypeTextRasterizer(FontFinder findFont, std::string missingFontHint);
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

} // namespace falvik
