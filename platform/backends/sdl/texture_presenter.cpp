#include "platform/backends/sdl/texture_presenter.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/base/platform_error.h"

namespace falvik {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw PlatformError(what + ": " + SDL_GetError());
}

} // namespace

TexturePresenter::TexturePresenter(SDL_Window* window)
    : Renderer_(SDL_CreateRenderer(window, -1, 0)) {
    if (Renderer_ == nullptr) {
        Fail("cannot make a renderer for the window");
    }
}

TexturePresenter::~TexturePresenter() {
    if (Texture_ != nullptr) {
        SDL_DestroyTexture(Texture_);
    }
    SDL_DestroyRenderer(Renderer_);
}

void TexturePresenter::Prepare(int width, int height) {
    if (Texture_ != nullptr && width == Width_ && height == Height_) {
        return;
    }
    SDL_Texture* texture = SDL_CreateTexture(Renderer_, SDL_PIXELFORMAT_XRGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) {
        if (std::strcmp(SDL_GetError(), "Out of memory") == 0) {
            throw std::bad_alloc();
        }
        Fail("cannot make the window's texture");
    }
    // Copied one to one: no pixel is ever blended with its neighbours.
    static_cast<void>(SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest));
    if (Texture_ != nullptr) {
        SDL_DestroyTexture(Texture_);
    }
    Texture_ = texture;
    Width_ = width;
    Height_ = height;
}

// Our 0x00RRGGBB is SDL's XRGB8888: the texture takes the rows as they are.
void TexturePresenter::Present(const TBitmap& pixels) {
    if (pixels.Width() <= 0 || pixels.Height() <= 0) {
        return;
    }
    Prepare(pixels.Width(), pixels.Height());
    const SDL_Rect whole{0, 0, pixels.Width(), pixels.Height()};
    // The whole drawable as it is now: the renderer learns of a new size
    // only from the event, which may come after this frame.
    if (SDL_RenderSetViewport(Renderer_, nullptr) != 0 ||
        SDL_UpdateTexture(Texture_, nullptr, pixels.ScanLine(0),
                          pixels.Width() * static_cast<int>(sizeof(std::uint32_t))) != 0 ||
        SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255) != 0 || SDL_RenderClear(Renderer_) != 0 ||
        SDL_RenderCopy(Renderer_, Texture_, nullptr, &whole) != 0) {
        Fail("cannot copy pixels to the window");
    }
    SDL_RenderPresent(Renderer_);
}

} // namespace falvik
