#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/platform_error.h"
#include "platform/sdl/window.h"

namespace falvik {
namespace {

// A form's size until its create handler sets the one it wants.
constexpr int InitialClientWidth = 320;
constexpr int InitialClientHeight = 240;

constexpr int DefaultRefreshRate = 60;

TimerClock::duration RefreshPeriod(int rate) {
    return std::chrono::duration_cast<TimerClock::duration>(std::chrono::seconds(1)) / rate;
}

[[noreturn]] void Fail(const std::string& what) {
    throw PlatformError(what + ": " + SDL_GetError());
}

SDL_Window* CreateSdlWindow(const std::string& title, int width, int height, Uint32 flags) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window == nullptr) {
        Fail("cannot create a window");
    }
    return window;
}

} // namespace

FormWindow::FormWindow(const std::string& title, int width, int height, Uint32 flags)
    : Window(CreateSdlWindow(title, width, height, flags)), Id(SDL_GetWindowID(Window)),
      Refresh_(RefreshPeriod(DefaultRefreshRate)) {
    Pixels.SetSize(width, height);
}

FormWindow::~FormWindow() {
    SDL_DestroyWindow(Window);
}

// SDL resizes a window at the position it knows (see ShowAt), so a shown
// window keeps its top-left corner and grows to the right and downwards.
void FormWindow::Resize(int width, int height) {
    SDL_SetWindowSize(Window, width, height);
    Pixels.SetSize(width, height);
    MarkDirty();
}

// Positioned after it is shown: SDL 2.26 on X11 misreads the position of a
// window that was resized and moved while hidden (openbox: twice the real
// one), and the window would then jump on its next resize.
void FormWindow::ShowAt(int x, int y) {
    SDL_ShowWindow(Window);
    SDL_SetWindowPosition(Window, x, y);
    Shown_ = true;
    UpdateRefresh();
    MarkDirty();
}

// A display that does not report its rate (the dummy driver reports 0) is
// taken to refresh at 60 Hz.
void FormWindow::UpdateRefresh() {
    SDL_DisplayMode mode{};
    const int rate = SDL_GetWindowDisplayMode(Window, &mode) == 0 && mode.refresh_rate > 0
                         ? mode.refresh_rate
                         : DefaultRefreshRate;
    Refresh_ = RefreshPeriod(rate);
}

std::optional<TimerClock::time_point> FormWindow::PresentDue() const {
    if (!Shown_ || !Dirty_) {
        return std::nullopt;
    }
    if (!LastPresent_) {
        return TimerClock::time_point::min();
    }
    return *LastPresent_ + Refresh_;
}

// The pixels go to the screen exactly as drawn: our 0x00RRGGBB is SDL's
// XRGB8888, which SDL_ConvertPixels copies row by row into a surface of the
// same format (the usual one) and converts into any other.
void FormWindow::Present(TimerClock::time_point now) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface == nullptr) {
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
    LastPresent_ = now;
    Dirty_ = false;
}

SDL_HitTestResult FormHitTest(SDL_Window* window, const SDL_Point* point, void* data) {
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    const int result = static_cast<TForm*>(data)->DoHitTest(left + point->x, top + point->y);
    return result == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

TForm::TForm()
    : Window_(std::make_unique<FormWindow>(Application.Title(), InitialClientWidth,
                                           InitialClientHeight,
                                           SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS)) {
    // A video driver without hit testing (the dummy driver of the tests)
    // refuses this; the window then works, only it cannot be dragged.
    static_cast<void>(SDL_SetWindowHitTest(Window_->Window, &FormHitTest, this));
}

TForm::~TForm() = default;

int TForm::ClientWidth() const {
    return Window_->Pixels.Width();
}
int TForm::ClientHeight() const {
    return Window_->Pixels.Height();
}
void TForm::SetClientWidth(int width) {
    Window_->Resize(width, ClientHeight());
}
void TForm::SetClientHeight(int height) {
    Window_->Resize(ClientWidth(), height);
}

int TForm::Left() const {
    int left = 0;
    SDL_GetWindowPosition(Window_->Window, &left, nullptr);
    return left;
}

int TForm::Top() const {
    int top = 0;
    SDL_GetWindowPosition(Window_->Window, nullptr, &top);
    return top;
}

TRect TForm::WorkArea() const {
    const int display = SDL_GetWindowDisplayIndex(Window_->Window);
    SDL_Rect area{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) {
        Fail("cannot find the usable area of the display");
    }
    return Rect(area.x, area.y, area.x + area.w, area.y + area.h);
}

TCanvas& TForm::Canvas() {
    return Window_->Pixels.Canvas;
}

void TForm::SetIcon(const TBitmap& icon) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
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
    SDL_SetWindowIcon(Window_->Window, surface);
    SDL_FreeSurface(surface);
}

// The application's loop ends when its main form is closed.
void TForm::Close() {
    Window_->Closed = true;
    SDL_HideWindow(Window_->Window);
}

void TForm::WMNCHitTest(TWMNCHitTest& Message) {
    Message.Result = HTCLIENT;
}

} // namespace falvik
