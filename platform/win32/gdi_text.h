#pragma once

#include <memory>

#include "platform/text_rasterizer.h"

namespace falvik {

// The text rasteriser of the Windows desktop: the system's font engine (GDI)
// renders each text with grayscale anti-aliasing into a coverage mask, which
// is blended onto the bitmap like any other glyphs. Fonts and rendered texts
// are cached, so a frame that shows the same texts renders none from scratch.
class GdiTextRasterizer final : public TextRasterizer {
public:
    // Raises PlatformError when no drawing context can be made.
    GdiTextRasterizer();
    ~GdiTextRasterizer() override;
    GdiTextRasterizer(const GdiTextRasterizer&) = delete;
    GdiTextRasterizer& operator=(const GdiTextRasterizer&) = delete;

    TextExtent Measure(const TFont& font, std::string_view utf8) override;
    void Draw(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) override;

private:
    struct TextCache;
    std::unique_ptr<TextCache> Cache_;
};

} // namespace falvik
