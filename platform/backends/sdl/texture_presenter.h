#pragma once

// Presenting through a renderer, for a window of more pixels than its size
// in points (a high-density window on a scaled Wayland output), whose
// software surface SDL makes in points and stretches: the pixels go into a
// texture of their own size and from there one to one into the drawable.

#include <SDL.h>

#include "platform/draw/bitmap.h"

namespace falvik {

class TexturePresenter {
public:
    // Raises PlatformError when the window has no renderer to give.
    explicit TexturePresenter(SDL_Window* window);
    ~TexturePresenter();
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    // Makes the texture for pixels of width x height now; one that finds no
    // memory leaves the old one and throws std::bad_alloc.
    void Prepare(int width, int height);
    // Puts the pixels on the screen, in the drawable's top-left corner.
    void Present(const TBitmap& pixels);

private:
    SDL_Renderer* Renderer_ = nullptr;
    SDL_Texture* Texture_ = nullptr;
    int Width_ = 0;
    int Height_ = 0;
};

} // namespace falvik
