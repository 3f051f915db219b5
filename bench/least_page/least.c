// The least a WebAssembly page can do to show the game's first frame: fill
// the game's 204 x 282 pixels and hand them to the page, which puts them on a
// canvas. bench/web measures the game's page against it.
#include <stdint.h>

enum { Width = 204, Height = 282 };

static uint32_t pixels[Width * Height];

// The pixels as the canvas's RGBA bytes: the title strip's green over grey,
// opaque.
__attribute__((export_name("fill"))) uint32_t* fill(void) {
    for (int y = 0; y < Height; ++y) {
        const uint32_t colour = y < 20 ? 0xFF00C000u : 0xFFC0C0C0u; // ABGR in memory
        for (int x = 0; x < Width; ++x) {
            pixels[y * Width + x] = colour;
        }
    }
    return pixels;
}
