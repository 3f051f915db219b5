#include "platform/backends/web/embedded_fonts.h"

#include <cstddef>

#include "platform/backends/freetype/freetype_text.h"

// The font files' bytes, written into a source file by the build
// (embed_file.cmake).
extern const unsigned char LiberationSansRegular[];
extern const std::size_t LiberationSansRegularSize;
extern const unsigned char LiberationSansBoldItalic[];
extern const std::size_t LiberationSansBoldItalicSize;

namespace falvik {
namespace {

// Every family is served by Liberation Sans, as fontconfig serves "Arial"
// on Linux; the styles the game uses are the ones compiled in.
std::optional<FontSource> FindEmbeddedFace(const std::string& /*name*/, TFontStyles style) {
    FontSource source;
    if ((style & (fsBold | fsItalic)) == (fsBold | fsItalic)) {
        source.Memory = LiberationSansBoldItalic;
        source.MemorySize = LiberationSansBoldItalicSize;
    } else if ((style & (fsBold | fsItalic)) == 0) {
        source.Memory = LiberationSansRegular;
        source.MemorySize = LiberationSansRegularSize;
    } else {
        return std::nullopt;
    }
    return source;
}

} // namespace

std::unique_ptr<TextRasterizer> MakeEmbeddedTextRasterizer() {
    return std::make_unique<FreeTypeTextRasterizer>(
        &FindEmbeddedFace, "(the browser build has Liberation Sans regular and bold italic)");
}

} // namespace falvik
