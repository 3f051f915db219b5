// The SDL2 backend: Linux and other desktops.
// Provides: windows (SDL's software surface, presented at most once per
// display refresh), keys mapped to virtual-key codes, game controllers
// (plugged in and out while the game runs) in the standard layout, dragging
// by the desktop through SDL's hit test, waits until the application's
// deadline, the screen saver held off while the core asks, text by
// fontconfig and FreeType, the display's scale (X11: GDK_SCALE or Xft.dpi;
// Wayland: the output's, the game window drawn at it, not stretched).
// Lacks: a message box of SDL's that will do (it garbles Russian and blocks
// the loop): the application draws its own in a decorated window.
// Under X11 Xlib's error handlers are replaced by ours (x11_display.cpp).

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backends/freetype/fontconfig_fonts.h"
#include "platform/backends/sdl/keys.h"
#include "platform/backends/sdl/pads.h"
#include "platform/backends/sdl/standard_descriptors.h"
#include "platform/backends/sdl/wayland_display.h"
#include "platform/backends/sdl/window.h"
#include "platform/backends/sdl/x11_display.h"
#include "platform/base/platform_error.h"

namespace falvik {
namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

struct VideoChoice {
    std::string Driver;
    std::string FailurePrefix; // what the error line says when it cannot start
    std::string Display = {};  // Wayland's: the display's name
};

// The Wayland driver, once a compositor answers on the display's socket.
VideoChoice WaylandChoice(const std::string& display) {
    const std::string prefix = "cannot open Wayland display \"" + display + "\"";
    if (const std::string problem = WaylandDisplayProblem(display); !problem.empty()) {
        throw PlatformError(prefix + ": " + problem);
    }
    return {"wayland", prefix, display};
}

// Picks the video driver ourselves: left to itself, SDL falls back to an
// offscreen driver when there is no display (and the game would run on
// invisibly), and probing for Wayland makes libwayland write to stderr.
// Where both are there, X11 comes first: the game needs a tenth of the memory
// there and is centred on the screen, which Wayland leaves to the compositor.
VideoChoice ChooseVideoDriver() {
    if (const std::string driver = EnvironmentValue("SDL_VIDEODRIVER"); !driver.empty()) {
        if (driver == "wayland") {
            const std::string display = EnvironmentValue("WAYLAND_DISPLAY");
            return WaylandChoice(display.empty() ? "wayland-0" : display);
        }
        return {driver, "cannot start the video driver \"" + driver + "\""};
    }
    if (const std::string display = EnvironmentValue("DISPLAY"); !display.empty()) {
        return {"x11", "cannot open display \"" + display + "\""};
    }
    if (const std::string display = EnvironmentValue("WAYLAND_DISPLAY"); !display.empty()) {
        return WaylandChoice(display);
    }
    throw PlatformError("no display: DISPLAY is not set");
}

// Whether the window loses the keyboard right after this key-up: SDL then
// releases every held key itself, just before it says so. Those releases
// happened nowhere (the key is still down, or goes up in another window):
// they are the keyboard being lost, which the focus-lost event reports.
bool ReleasedByFocusLoss(Uint32 windowId) {
    SDL_Event queued[64];
    const int count = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) {
        if (queued[i].type == SDL_WINDOWEVENT) {
            return queued[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                   queued[i].window.windowID == windowId;
        }
        if (queued[i].type != SDL_KEYUP) {
            return false;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<Backend> MakeBackend() {
    return std::make_unique<SdlBackend>();
}

SdlBackend::~SdlBackend() {
    if (Started_) {
        SDL_Quit();
    }
}

void SdlBackend::StartSystem() {
    OpenClosedStandardDescriptors();
    const VideoChoice choice = ChooseVideoDriver();
    // An environment variable of the same name wins over these hints, as SDL
    // intends. On X11 the driver's own software surface keeps the GL stack
    // out (9 MB resident instead of 99); SDL's Wayland driver has no surface
    // of its own and makes one from an accelerated renderer, so there the
    // hint stays unset. The game window draws its own title strip: no
    // client-side decorations, whose library also writes to stderr when it
    // finds no plugin. The screen saver runs as the desktop sets it, but
    // while a game is played (SetScreenAwake).
    static_cast<void>(SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.Driver.c_str()));
    if (choice.Driver == "x11") {
        static_cast<void>(SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"));
    }
    static_cast<void>(SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0"));
    static_cast<void>(SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"));
    // On X11 the desktop's setting is every window's scale; on Wayland each
    // window is drawn at its output's scale; other drivers have none.
    HighDensity = choice.Driver == "wayland";
    if (!HighDensity) {
        DesktopScale = 1.0;
    }
    if (choice.Driver == "x11") {
        HandleX11ErrorsOurselves();
        DesktopScale = X11DesktopScale();
        // SDL 2.26 lists the screens of a display by their RandR outputs and
        // makes a window on the first one whose bounds hold it; every X
        // screen starts at (0, 0), so without a primary output that is screen
        // 0 whatever DISPLAY names. Without RandR SDL knows the named screen
        // alone, whole, as one display.
        if (ScreenNumberOf(EnvironmentValue("DISPLAY")) > 0) {
            static_cast<void>(SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0"));
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw PlatformError(choice.FailurePrefix + ": " + SDL_GetError());
    }
    if (choice.Driver == "wayland") {
        EndTheGameWhenTheWaylandDisplayIsLost(choice.Display);
    }
    Started_ = true;
    SDL_StopTextInput(); // the game reads keys, not text: no input method
    // Without pads (no joystick device readable, say) the game plays by keys.
    static_cast<void>(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER));
}

void SdlBackend::SetScreenAwake(bool awake) {
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

TextRasterizerMaker SdlBackend::TextRasterizer() const {
    return &MakeFreeTypeTextRasterizer;
}

std::unique_ptr<FormWindow> SdlBackend::MakeWindow(WindowKind kind, const std::string& title,
                                                   int width, int height, FormWindow* owner) {
    return std::make_unique<SdlWindow>(*this, kind, title, width, height,
                                       static_cast<SdlWindow*>(owner));
}

void SdlBackend::WaitForEvents(std::optional<TimerClock::time_point> deadline) {
    PresentDueWindows(TimerNow());
    SDL_Event event;
    if (Wait(event, deadline)) {
        Report(event);
    }
}

// Sleeps until an event arrives or the deadline or a window's present is due.
// True when an event was received into event.
bool SdlBackend::Wait(SDL_Event& event, std::optional<TimerClock::time_point> wake) {
    for (const SdlWindow* window : Windows) {
        const auto due = window->PresentDue();
        if (due && (!wake || *due < *wake)) {
            wake = due;
        }
    }
    if (!wake) {
        if (SDL_WaitEvent(&event) == 0) {
            throw PlatformError(std::string("cannot wait for events: ") + SDL_GetError());
        }
        return true;
    }
    const auto now = TimerNow();
    if (*wake <= now) {
        return SDL_PollEvent(&event) == 1;
    }
    // SDL waits in whole milliseconds. Rounded up, every 1 ms tick would wait
    // up to a millisecond too long and the fastest level would lose a fifth
    // of its pace; so the whole milliseconds are waited for events and the
    // rest is slept, events then arriving at most that fraction late.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(*wake - now).count();
    if (milliseconds > 0) {
        const int timeout =
            static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, INT_MAX));
        return SDL_WaitEventTimeout(&event, timeout) == 1;
    }
    std::this_thread::sleep_for(*wake - now);
    return SDL_PollEvent(&event) == 1;
}

// SDL gives mouse positions in the window: the application takes them on the
// screen.
void SdlBackend::Report(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Events().CloseRequested(nullptr);
        break;
    case SDL_KEYDOWN:
        Events().KeyDown(KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.mod),
                         event.key.repeat != 0);
        break;
    case SDL_KEYUP:
        if (!ReleasedByFocusLoss(event.key.windowID)) {
            Events().KeyUp(KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.mod));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A finger's press as a mouse's is reported as the finger's.
        if (SdlWindow* window = Find(event.button.windowID);
            window != nullptr && event.button.button == SDL_BUTTON_LEFT &&
            event.button.which != SDL_TOUCH_MOUSEID) {
            const TPoint screen = window->OnScreen(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Events().PointerPressed(screen);
            } else {
                Events().PointerReleased(screen);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (SdlWindow* window = Find(event.motion.windowID);
            window != nullptr && (event.motion.state & SDL_BUTTON_LMASK) != 0 &&
            event.motion.which != SDL_TOUCH_MOUSEID) {
            Events().PointerMoved(window->OnScreen(event.motion.x, event.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (SdlWindow* window = Find(event.tfinger.windowID)) {
            ReportFinger(*window, event);
        }
        break;
    case SDL_WINDOWEVENT:
        if (SdlWindow* window = Find(event.window.windowID)) {
            ReportWindowEvent(*window, event.window);
        }
        break;
    default:
        static_cast<void>(ReportGameControllerEvent(event, Events()));
        break;
    }
}

// SDL gives a finger's position as a fraction of the window's size.
void SdlBackend::ReportFinger(SdlWindow& window, const SDL_Event& event) {
    const TPoint corner = window.Position();
    const TPoint screen{corner.X + static_cast<int>(event.tfinger.x * window.Pixels.Width()),
                        corner.Y + static_cast<int>(event.tfinger.y * window.Pixels.Height())};
    const int id = static_cast<int>(event.tfinger.fingerId);
    const auto now = TimerNow();
    switch (event.type) {
    case SDL_FINGERDOWN:
        Events().TouchDown(id, screen, now);
        break;
    case SDL_FINGERMOTION:
        Events().TouchMoved(id, screen, now);
        break;
    default:
        Events().TouchUp(id, screen, now);
        break;
    }
}

void SdlBackend::ReportWindowEvent(SdlWindow& window, const SDL_WindowEvent& event) {
    if (window.FrameChanged()) {
        Events().Resized(window);
    }
    if (window.DensityChanged()) {
        Events().DisplayScaleChanged(window);
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        Events().Exposed(window);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: // the surface now has the new size
        Events().Resized(window);
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        window.UpdateRefresh();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Events().KeyboardLost();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Events().CloseRequested(&window);
        break;
    default:
        break;
    }
}

SdlWindow* SdlBackend::Find(Uint32 id) const {
    const auto found = std::find_if(Windows.begin(), Windows.end(),
                                    [id](const SdlWindow* window) { return window->Id == id; });
    return found == Windows.end() ? nullptr : *found;
}

void SdlBackend::PresentDueWindows(TimerClock::time_point now) {
    for (SdlWindow* window : Windows) {
        const auto due = window->PresentDue();
        if (due && *due <= now) {
            window->Present(now);
        }
    }
}

} // namespace falvik
