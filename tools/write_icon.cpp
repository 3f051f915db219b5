// Writes the game's icon at a given size as an XPM image, the icon format
// that desktop icon themes read without any image library on our side.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "window/game_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.xpm\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const auto icon = falvik::MakeGameIcon(size);

    std::map<falvik::TColor, char> palette;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            palette.emplace(icon->Pixel(x, y), static_cast<char>('a' + palette.size()));

    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "/* XPM */\nstatic char *falvik[] = {\n\"%d %d %zu 1\",\n", size, size,
                 palette.size());
    for (const auto& [color, key] : palette)
        std::fprintf(out, "\"%c c #%06X\",\n", key, color);
    for (int y = 0; y < size; ++y) {
        std::string row;
        for (int x = 0; x < size; ++x)
            row += palette[icon->Pixel(x, y)];
        std::fprintf(out, "\"%s\"%s\n", row.c_str(), y + 1 < size ? "," : "");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
