#pragma once

#include <memory>
#include <string_view>

#include "platform/base/graphics.h"

namespace falvik {

class TBitmap;

struct TextExtent {
    int Width = 0;  // the sum of the glyphs' advances
    int Height = 0; // the font's line height: ascent plus descent
};

// Turns text into pixels. The canvas draws all its text through this one
// interface, so the font engine behind it can be replaced per desktop.
// A font that cannot be found or opened raises PlatformError.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    // The extent of UTF-8 text in the font.
    virtual TextExtent Measure(const TFont& font, std::string_view utf8) = 0;

    // Blends the glyphs of UTF-8 text in font.Color onto the target, the
    // top-left corner of the text's line box at (x, y), clipped to the target.
    virtual void Draw(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8) = 0;
};

// How the desktop's backend makes its text rasteriser. It installs this when
// the application starts; the rasteriser itself is made on first use, so a
// program that draws no text never loads a font.
using TextRasterizerMaker = std::unique_ptr<TextRasterizer> (*)();
void InstallTextRasterizer(TextRasterizerMaker make);

// The program's text rasteriser. Raises PlatformError when no backend has
// installed one.
TextRasterizer& DefaultTextRasterizer();

// Draws text with the program's rasteriser through the lines it keeps (see
// TextLineCache): the same pixels as its Draw.
void DrawTextLine(TBitmap& target, int x, int y, const TFont& font, std::string_view utf8);

} // namespace falvik
