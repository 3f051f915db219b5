// Writes the game's icon at a given size as a PNG image, the format the
// desktop's icon themes expect.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/game_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size % 16 != 0) {
        std::fprintf(stderr, "%s: the icon size must be a multiple of 16\n", argv[0]);
        return 2;
    }
    const auto icon = falvik::MakeGameIcon(size);

    std::vector<png_byte> rgb;
    rgb.reserve(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const falvik::TColor color = icon->Pixel(x, y);
            rgb.push_back(static_cast<png_byte>(color >> 16));
            rgb.push_back(static_cast<png_byte>(color >> 8));
            rgb.push_back(static_cast<png_byte>(color));
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, argv[2], 0, rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], image.message);
        return 1;
    }
    return 0;
}
