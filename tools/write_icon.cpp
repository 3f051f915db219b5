// Writes the game's icon at a given size as a PNG image, the format the
// desktop's icon themes and a web page's manifest expect. With a canvas size,
// the icon lies in the middle of a square of that size filled with the
// page's background: a maskable icon, which a phone's launcher cuts to its
// own shape, keeping only a circle of 80 % of the square's width whole.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/game_icon.h"

namespace {

constexpr falvik::TColor PageBackground = 0x303030;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png [CANVAS-SIZE]\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size % 16 != 0) {
        std::fprintf(stderr, "%s: the icon size must be a multiple of 16\n", argv[0]);
        return 2;
    }
    const int canvas = argc == 4 ? std::atoi(argv[3]) : size;
    if (canvas < size || (canvas - size) % 2 != 0) {
        std::fprintf(stderr, "%s: the canvas must exceed the icon by an even number\n", argv[0]);
        return 2;
    }
    const auto icon = falvik::MakeGameIcon(size);
    const int margin = (canvas - size) / 2;

    std::vector<png_byte> rgb;
    rgb.reserve(static_cast<std::size_t>(canvas) * canvas * 3);
    for (int y = 0; y < canvas; ++y) {
        for (int x = 0; x < canvas; ++x) {
            const int ix = x - margin;
            const int iy = y - margin;
            const bool inside = ix >= 0 && ix < size && iy >= 0 && iy < size;
            const falvik::TColor color = inside ? icon->Pixel(ix, iy) : PageBackground;
            rgb.push_back(static_cast<png_byte>(color >> 16));
            rgb.push_back(static_cast<png_byte>(color >> 8));
            rgb.push_back(static_cast<png_byte>(color));
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas);
    image.height = static_cast<png_uint_32>(canvas);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, argv[2], 0, rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], image.message);
        return 1;
    }
    return 0;
}
