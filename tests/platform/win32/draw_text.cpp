// Draws a text with the Windows build's font engine, as the game does, and
// prints its coverage, so that the Linux build's tests can read the text of
// the Windows build's frames under Wine (tests/support/wine_text.cpp):
//   draw_text FONT STYLE SIZE HEX
// where HEX is the text's UTF-8 bytes in hexadecimal (a command line keeps
// ASCII whatever the locale). It prints, in ASCII, after a line "coverage"
// (whatever Wine says before it is not the text's):
//   the text's extent: width height
//   the coverage mask's place and size: left top width height
//   the mask, two hexadecimal digits a pixel, rows top to bottom.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/backends/win32/gdi_text.h"
#include "platform/draw/bitmap.h"

using namespace falvik;

namespace {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: draw_text FONT STYLE SIZE HEX\n");
        return 2;
    }
    try {
        const TFont font{argv[1], static_cast<TFontStyles>(std::atoi(argv[2])), std::atoi(argv[3]),
                         clWhite};
        const std::string text = FromHex(argv[4]);
        const auto rasterizer = MakeGdiTextRasterizer();
        const TextExtent extent = rasterizer->Measure(font, text);
        // White on black, with a margin of a line height all round for the
        // glyphs that reach past the line box: each pixel's red is its coverage.
        const int margin = extent.Height;
        TBitmap mask;
        mask.SetSize(extent.Width + 2 * margin, extent.Height + 2 * margin);
        rasterizer->Draw(mask, margin, margin, font, text);
        std::printf("coverage\n%d %d\n%d %d %d %d\n", extent.Width, extent.Height, -margin, -margin,
                    mask.Width(), mask.Height());
        for (int y = 0; y < mask.Height(); ++y) {
            for (int x = 0; x < mask.Width(); ++x)
                std::printf("%02x", RedOf(mask.Pixel(x, y)));
            std::printf("\n");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "draw_text: %s\n", error.what());
        return 1;
    }
    return 0;
}
