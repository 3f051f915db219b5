// The floor for starting, for memory and for key-to-screen latency: the least
// an SDL2 program does to show a window of the game's size, presenting one
// frame through SDL's software window surface, then waiting for events until
// it is closed, repainting a rectangle on each key press.
// Usage: minimal_sdl_window WIDTH HEIGHT
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: minimal_sdl_window WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    // Without this hint SDL puts an accelerated renderer behind the surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "minimal_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    // One frame with something in every row, so that it can be told from an
    // empty window.
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            row[x] = SDL_MapRGB(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 128);
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);

    SDL_Event event;
    Uint32 shade = 0;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_KEYDOWN) {
            shade ^= 0xFF;
            const SDL_Rect rectangle{surface->w / 4, surface->h / 4, surface->w / 2,
                                     surface->h / 2};
            SDL_FillRect(surface, &rectangle, SDL_MapRGB(surface->format, 255, 255, shade));
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
