#include <SDL.h>

#include <algorithm>
#include <chrono>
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
    if (Kind_ == WindowKind::Dialog) {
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
    SDL_SetWindowSize(Window, width, height);
    // SDL makes the surface of the new size now; at the next present a lack
    // of memory would end the game.
    if (Visible(Window) && SDL_GetWindowSurface(Window) == nullptr &&
        std::strcmp(SDL_GetError(), "Out of memory") == 0) {
        SDL_SetWindowSize(Window, oldWidth, oldHeight);
        Pixels.SetSize(oldWidth, oldHeight);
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
        SDL_SetWindowPosition(Window, corner.X, corner.Y);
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

void SdlWindow::MoveTo(TPoint corner) {
    SDL_SetWindowPosition(Window, corner.X, corner.Y);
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
    return corner;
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

TRect SdlWindow::DisplayArea() const {
    SDL_Rect area{};
    if (SDL_GetDisplayBounds(DisplayIndex(), &area) != 0) {
        Fail("cannot find the bounds of the display");
    }
    return Rect(area.x, area.y, area.x + area.w, area.y + area.h);
}

TRect SdlWindow::UsableArea() const {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &area) != 0) {
        Fail("cannot find the usable area of the display");
    }
    return Rect(area.x, area.y, area.x + area.w, area.y + area.h);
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
SDL_HitTestResult FormHitTest(SDL_Window* window, const SDL_Point* point, void* data) {
    try {
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(window, &left, &top);
        SdlWindow& form = *static_cast<SdlWindow*>(data);
        const int result = form.Events().HitTest(form, {left + point->x, top + point->y});
        return result == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
    } catch (...) {
        DeferCallbackFailure(std::current_exception());
        return SDL_HITTEST_NORMAL;
    }
}

} // namespace falvik
