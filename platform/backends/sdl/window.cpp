#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/backends/sdl/window.h"
#include "platform/base/callback_failure.h"
#include "platform/base/platform_error.h"

namespace falvik {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw PlatformError(what + ": " + SDL_GetError());
}

SDL_Window* CreateSdlWindow(const std::string& title, int x, int y, int width, int height,
                            Uint32 flags) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (window == nullptr) {
        Fail("cannot create a window");
    }
    // SDL has no surface for fewer colours (an 8-bit X display, say).
    if (SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window)) < 15) {
        SDL_DestroyWindow(window);
        throw PlatformError("cannot show the game in this display's colours: it needs a 16-, 24- "
                            "or 32-bit display");
    }
    return window;
}

bool Visible(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

} // namespace

SdlWindow::SdlWindow(SdlBackend& desktop, WindowKind kind, const std::string& title, int width,
                     int height, SdlWindow* owner)
    : Desktop_(desktop), Kind_(kind), Owner_(owner), Title_(title) {
    Pixels.SetSize(width, height);
    if (Kind_ == WindowKind::Form && Desktop_.HighDensity) {
        Make(SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
             SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    } else if (Kind_ == WindowKind::Dialog) {
        Make(SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOW_HIDDEN);
        if (Owner_ != nullptr && Owner_->Window != nullptr) {
            // Where the window manager has no modal windows, the box is still
            // modal to the game: the application gives the game no keys meanwhile.
            static_cast<void>(SDL_SetWindowModalFor(Window, Owner_->Window));
        }
    }
    Desktop_.Windows.push_back(this);
}

// A message box hands the keyboard back to its owner: raised through the
// window manager, and given the focus ourselves, for without a window
// manager nobody else would (the box goes, and the keyboard with it).
SdlWindow::~SdlWindow() {
    std::erase(Desktop_.Windows, this);
    Texture_.reset(); // its renderer before the window it draws on
    if (Window != nullptr) {
        SDL_DestroyWindow(Window);
    }
    if (Owner_ != nullptr && Owner_->Window != nullptr) {
        SDL_RaiseWindow(Owner_->Window);
        static_cast<void>(SDL_SetWindowInputFocus(Owner_->Window));
    }
}

// Made hidden and shown by the caller: the icon and the hit test are in place
// before the window manager first sees it.
void SdlWindow::Make(int x, int y, Uint32 flags) {
    Window = CreateSdlWindow(Title_, x, y, Pixels.Width(), Pixels.Height(), flags);
    Id = SDL_GetWindowID(Window);
    if (Icon_) {
        SDL_SetWindowIcon(Window, Icon_.get());
        Icon_.reset();
    }
    if (Kind_ == WindowKind::Form) {
        // A video driver without hit testing (the dummy driver of the tests)
        // refuses this; the window then works, only it cannot be dragged.
        static_cast<void>(SDL_SetWindowHitTest(Window, &FormHitTest, this));
    }
    // SDL gives a high-density window the largest scale of the outputs as it
    // is made. Where that is 1, its software surface (made in points) holds
    // its pixels one to one, and it presents through it as any other window.
    if ((flags & SDL_WINDOW_ALLOW_HIGHDPI) != 0) {
        HighDensity_ = true;
        KnownDensity_ = Density();
        ThroughTexture_ = KnownDensity_ != 1;
        SizeForPixels();
    }
}

// And the scale of its output once it shows on one.
double SdlWindow::Density() const {
    if (!HighDensity_) {
        return 1.0;
    }
    int points = 0;
    int pixels = 0;
    int height = 0;
    SDL_GetWindowSize(Window, &points, &height);
    SDL_GetWindowSizeInPixels(Window, &pixels, &height);
    return points > 0 ? static_cast<double>(pixels) / points : 1.0;
}

// Rounded up: on an output of scale 3 the drawable may have a row or a
// column more than the pixels, left black.
void SdlWindow::SizeForPixels() {
    const double density = Density();
    SDL_SetWindowSize(Window, static_cast<int>(std::ceil(Pixels.Width() / density)),
                      static_cast<int>(std::ceil(Pixels.Height() / density)));
}

bool SdlWindow::DensityChanged() {
    const double density = Density();
    if (density == KnownDensity_) {
        return false;
    }
    KnownDensity_ = density;
    SizeForPixels();
    return true;
}

double SdlWindow::DisplayScale() const {
    return Desktop_.DesktopScale.value_or(Density());
}

TPoint SdlWindow::OnScreen(int x, int y) const {
    const TPoint corner = Position();
    const double density = Density();
    return {corner.X + static_cast<int>(x * density), corner.Y + static_cast<int>(y * density)};
}

// SDL resizes a window at the position it knows (see Show), so a shown
// window keeps its top-left corner and grows to the right and downwards.
// Going back after a lack of memory allocates nothing of ours: the pixels
// keep their storage when they shrink.
void SdlWindow::Resize(int width, int height) {
    const int oldWidth = Pixels.Width();
    const int oldHeight = Pixels.Height();
    Pixels.SetSize(width, height);
    if (Window == nullptr) {
        return;
    }
    if (ThroughTexture_) {
        try {
            if (Texture_) {
                Texture_->Prepare(width, height);
            }
        } catch (const std::bad_alloc&) {
            Pixels.SetSize(oldWidth, oldHeight);
            throw;
        }
        SizeForPixels();
        return;
    }
    SizeForPixels();
    // SDL makes the surface of the new size now; at the next present a lack
    // of memory would end the game.
    if (Visible(Window) && SDL_GetWindowSurface(Window) == nullptr &&
        std::strcmp(SDL_GetError(), "Out of memory") == 0) {
        Pixels.SetSize(oldWidth, oldHeight);
        SizeForPixels();
        throw std::bad_alloc();
    }
}

// A window not made yet is made where it belongs, at its size: as shown
// at once. A window made before is positioned after it is shown, since
// SDL 2.26 on X11 misreads the position of a window that was resized and
// moved while hidden (openbox: twice the real one), and the window would then
// jump on its next resize; but moving a shown window, SDL waits in steps of
// 10 ms for the window manager to place it.
void SdlWindow::Show(TPoint corner) {
    if (Window == nullptr) {
        Make(corner.X, corner.Y, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        SDL_ShowWindow(Window);
    } else {
        SDL_ShowWindow(Window);
        MoveTo(corner);
    }
    if (Kind_ == WindowKind::Dialog && Owner_ != nullptr && Owner_->Window != nullptr) {
        // SDL's Wayland driver makes the box's toplevel only as it is shown,
        // and refuses the relation before: given again now, the compositor
        // keeps the box above the game.
        static_cast<void>(SDL_SetWindowModalFor(Window, Owner_->Window));
    }
    Pacing_.Shown();
    UpdateRefresh();
    Invalidate();
}

// SDL places a window in points.
void SdlWindow::MoveTo(TPoint corner) {
    const double density = Density();
    SDL_SetWindowPosition(Window, static_cast<int>(corner.X / density),
                          static_cast<int>(corner.Y / density));
}

// The dummy driver reports a rate of 0, which the pacing reads as 60 Hz.
void SdlWindow::UpdateRefresh() {
    if (Window == nullptr) {
        return;
    }
    SDL_DisplayMode mode{};
    Pacing_.SetRefreshRate(SDL_GetWindowDisplayMode(Window, &mode) == 0 ? mode.refresh_rate : 0);
}

// The pixels go to the screen exactly as drawn: our 0x00RRGGBB is SDL's
// XRGB8888, which SDL_ConvertPixels copies row by row into a surface of the
// same format (the usual one) and converts into any other.
void SdlWindow::Present(TimerClock::time_point now) {
    if (ThroughTexture_) {
        // Made with the first frame: the compositor places the window by its
        // first buffer, which then has the window's size.
        if (!Texture_) {
            Texture_ = std::make_unique<TexturePresenter>(Window);
        }
        Texture_->Present(Pixels);
        Pacing_.Presented(now);
        return;
    }
    SDL_ClearError();
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface == nullptr) {
        // SDL gives no reason when the driver has no surface of its own (as
        // on Wayland) and may not make one with a renderer.
        if (*SDL_GetError() == '\0') {
            SDL_SetError("the video driver has no software surface and may not use a renderer "
                         "for one (is SDL_FRAMEBUFFER_ACCELERATION off?)");
        }
        Fail("cannot get the window's surface");
    }
    // Right after a resize the surface may still have the old size.
    const int width = std::min(surface->w, Pixels.Width());
    const int height = std::min(surface->h, Pixels.Height());
    if (width > 0 && height > 0) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            Fail("cannot lock the window's surface");
        }
        const int converted =
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, Pixels.ScanLine(0),
                              Pixels.Width() * static_cast<int>(sizeof(std::uint32_t)),
                              surface->format->format, surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        if (converted != 0) {
            Fail("cannot copy pixels to the window");
        }
    }
    if (SDL_UpdateWindowSurface(Window) != 0) {
        Fail("cannot update the window");
    }
    Pacing_.Presented(now);
}

// Before the window is made it has no place yet: (0, 0).
TPoint SdlWindow::Position() const {
    TPoint corner;
    if (Window != nullptr) {
        SDL_GetWindowPosition(Window, &corner.X, &corner.Y);
    }
    const double density = Density();
    return {static_cast<int>(corner.X * density), static_cast<int>(corner.Y * density)};
}

// The frame is known once the window manager has framed the shown window
// (without one there is none).
TRect SdlWindow::Borders() const {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (Window == nullptr || SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) != 0) {
        return {};
    }
    return {left, top, right, bottom};
}

bool SdlWindow::FrameChanged() {
    const TRect borders = Borders();
    if (borders == KnownBorders_) {
        return false;
    }
    KnownBorders_ = borders;
    return true;
}

// A window not made yet is on the first display.
int SdlWindow::DisplayIndex() const {
    const int display = Window != nullptr ? SDL_GetWindowDisplayIndex(Window) : 0;
    if (display < 0) {
        Fail("cannot find the window's display");
    }
    return display;
}

// SDL gives a display's areas in points: in pixels, they are as many times
// larger as the window's density.
TRect SdlWindow::InPixels(const SDL_Rect& area) const {
    const double density = Density();
    const auto pixels = [density](int points) { return static_cast<int>(points * density); };
    return Rect(pixels(area.x), pixels(area.y), pixels(area.x + area.w), pixels(area.y + area.h));
}

TRect SdlWindow::DisplayArea() const {
    SDL_Rect area{};
    if (SDL_GetDisplayBounds(DisplayIndex(), &area) != 0) {
        Fail("cannot find the bounds of the display");
    }
    return InPixels(area);
}

TRect SdlWindow::UsableArea() const {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &area) != 0) {
        Fail("cannot find the usable area of the display");
    }
    return InPixels(area);
}

void SdlWindow::SetIcon(const TBitmap& icon) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(
        0, icon.Width(), icon.Height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface == nullptr) {
        Fail("cannot make the window icon");
    }
    // The icon is opaque: our pixels carry no alpha.
    for (int y = 0; y < icon.Height(); ++y) {
        const std::uint32_t* source = icon.ScanLine(y);
        auto* target = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                        y * surface->pitch);
        std::transform(source, source + icon.Width(), target,
                       [](std::uint32_t pixel) { return pixel | 0xFF000000u; });
    }
    if (Window != nullptr) {
        SDL_SetWindowIcon(Window, surface.get());
    } else {
        Icon_ = std::move(surface);
    }
}

DesktopEvents& SdlWindow::Events() const {
    return Desktop_.Events();
}

void SdlWindow::Hide() {
    if (Window != nullptr) {
        SDL_HideWindow(Window);
    }
}

// SDL calls this from inside its event processing: a failure is kept for the
// application's loop to raise (see DeferCallbackFailure).
SDL_HitTestResult FormHitTest(SDL_Window* /*window*/, const SDL_Point* point, void* data) {
    try {
        SdlWindow& form = *static_cast<SdlWindow*>(data);
        const int result = form.Events().HitTest(form, form.OnScreen(point->x, point->y));
        return result == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
    } catch (...) {
        DeferCallbackFailure(std::current_exception());
        return SDL_HITTEST_NORMAL;
    }
}

} // namespace falvik
