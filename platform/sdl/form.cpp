#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <string>

#include "platform/application.h"
#include "platform/callback_failure.h"
#include "platform/placement.h"
#include "platform/platform_error.h"
#include "platform/sdl/window.h"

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

bool Shown(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

} // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height, Uint32 flags,
                     Making making)
    : Title_(title), Flags_(flags) {
    Pixels.SetSize(width, height);
    if (making == Making::Now) {
        Make(SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, flags | SDL_WINDOW_HIDDEN);
    }
}

SdlWindow::~SdlWindow() {
    if (Window != nullptr) {
        SDL_DestroyWindow(Window);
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
    if (HitTestForm_ != nullptr) {
        // A video driver without hit testing (the dummy driver of the tests)
        // refuses this; the window then works, only it cannot be dragged.
        static_cast<void>(SDL_SetWindowHitTest(Window, &FormHitTest, HitTestForm_));
    }
}

void SdlWindow::SetHitTestForm(TForm& form) {
    HitTestForm_ = &form;
    if (Window != nullptr) {
        static_cast<void>(SDL_SetWindowHitTest(Window, &FormHitTest, HitTestForm_));
    }
}

// SDL resizes a window at the position it knows (see ShowAt), so a shown
// window keeps its top-left corner and grows to the right and downwards,
// unless that would take it off the usable area of its display: then it
// moves the least distance that keeps it whole there.
// A size whose pixels or window surface find no memory leaves the old one and
// throws std::bad_alloc. Going back allocates nothing of ours: the pixels
// keep their storage when they shrink.
void SdlWindow::Resize(int width, int height) {
    const int oldWidth = Pixels.Width();
    const int oldHeight = Pixels.Height();
    Pixels.SetSize(width, height);
    if (Window == nullptr) {
        Invalidate();
        return;
    }
    SDL_SetWindowSize(Window, width, height);
    if (Shown(Window)) {
        // SDL makes the surface of the new size now; at the next present a
        // lack of memory would end the game.
        if (SDL_GetWindowSurface(Window) == nullptr &&
            std::strcmp(SDL_GetError(), "Out of memory") == 0) {
            SDL_SetWindowSize(Window, oldWidth, oldHeight);
            Pixels.SetSize(oldWidth, oldHeight);
            throw std::bad_alloc();
        }
        const TPoint corner = Position();
        const TPoint inside =
            PlaceInside(Rect(corner.X, corner.Y, corner.X + width, corner.Y + height), WorkArea());
        if (!(inside == corner)) {
            SDL_SetWindowPosition(Window, inside.X, inside.Y);
        }
    }
    Invalidate();
}

void SdlWindow::ShowCentred() {
    const int display = Window != nullptr ? SDL_GetWindowDisplayIndex(Window) : 0;
    const int centre = SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display);
    ShowAt(centre, centre);
}

// A window not made yet is made where it belongs, at its size: as shown
// at once. A window made before is positioned after it is shown, since
// SDL 2.26 on X11 misreads the position of a window that was resized and
// moved while hidden (openbox: twice the real one), and the window would then
// jump on its next resize; but moving a shown window, SDL waits in steps of
// 10 ms for the window manager to place it.
void SdlWindow::ShowAt(int x, int y) {
    if (Window == nullptr) {
        Make(x, y, Flags_ | SDL_WINDOW_HIDDEN);
        SDL_ShowWindow(Window);
    } else {
        SDL_ShowWindow(Window);
        SDL_SetWindowPosition(Window, x, y);
    }
    Pacing_.Shown();
    UpdateRefresh();
    Invalidate();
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

TRect SdlWindow::WorkArea() const {
    const int display = Window != nullptr ? SDL_GetWindowDisplayIndex(Window) : 0;
    SDL_Rect area{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) {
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

void SdlWindow::Close() {
    Closed = true;
    if (Window != nullptr) {
        SDL_HideWindow(Window);
    }
}

// SDL calls this from inside its event processing: a failure is kept for the
// application's loop to raise (see KeepCallbackFailure).
SDL_HitTestResult FormHitTest(SDL_Window* window, const SDL_Point* point, void* data) {
    try {
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(window, &left, &top);
        const int result = static_cast<TForm*>(data)->DoHitTest(left + point->x, top + point->y);
        return result == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
    } catch (...) {
        KeepCallbackFailure(std::current_exception());
        return SDL_HITTEST_NORMAL;
    }
}

// The form's window is made when it is first shown, at the size its create
// handler gave it and centred (see ShowAt).
TForm::TForm()
    : Window_(std::make_unique<SdlWindow>(Application.Title(), InitialClientWidth,
                                          InitialClientHeight, SDL_WINDOW_BORDERLESS,
                                          SdlWindow::Making::WhenShown)) {
    SdlWindowOf(*this).SetHitTestForm(*this);
}

} // namespace falvik
