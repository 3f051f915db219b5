// The SDL2 backend: Linux and other desktops.
// Provides: windows (SDL's software surface, presented at most once per
// display refresh), keys mapped to virtual-key codes, dragging by a hit test,
// the fall timer served by this loop, text by fontconfig and FreeType, a
// message box of our own drawn by the core's canvas.
// Lacks: SDL's own message box (it garbles Russian and blocks the loop).
// Under X11 Xlib's error handlers are replaced by ours (x11_display.cpp).

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/callback_failure.h"
#include "platform/platform_error.h"
#include "platform/pressed_keys.h"
#include "platform/sdl/fontconfig_fonts.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/standard_descriptors.h"
#include "platform/sdl/wayland_display.h"
#include "platform/sdl/window.h"
#include "platform/sdl/x11_display.h"

namespace falvik {
namespace {

// The message loop's state beside the main form itself.
struct LoopState {
    ModalWindow* Modal = nullptr;
    // Keys whose key-down the main form received: only their key-ups reach it.
    PressedKeys Pressed;
};

// Defined before Application, whose destructor still uses it.
LoopState Loop;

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

// The windows whose pixels the loop puts on screen; either may be missing.
std::array<SdlWindow*, 2> PresentedWindows() {
    TForm* form = Application.MainForm();
    return {form ? &SdlWindowOf(*form) : nullptr, Loop.Modal ? &Loop.Modal->Window() : nullptr};
}

// Sleeps until an event arrives or the earliest timer or present deadline
// passes. True when an event was received into event.
bool WaitForEvent(SDL_Event& event) {
    std::optional<TimerClock::time_point> wake = NextTimerDeadline();
    for (SdlWindow* window : PresentedWindows()) {
        const auto due = window ? window->PresentDue() : std::nullopt;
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

// Whether the window loses the keyboard right after this key-up: SDL then
// releases every held key itself, just before it says so. Those releases
// happened nowhere (the key is still down, or goes up in another window), so
// no command may act on them.
bool ReleasedByFocusLoss(Uint32 windowId) {
    SDL_Event queued[64];
    const int count =
        SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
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

void DeliverKey(TForm& form, const SDL_KeyboardEvent& key) {
    const TKey virtualKey = KeyCodeFromSdl(key.keysym.sym, key.keysym.mod);
    if (key.type == SDL_KEYUP) {
        // A key released while a modal window was open is forgotten as well.
        const bool seen = Loop.Pressed.Release(virtualKey);
        if (seen && Loop.Modal == nullptr && !ReleasedByFocusLoss(SdlWindowOf(form).Id)) {
            form.DoKeyUp(virtualKey);
            form.Window().Invalidate();
        }
        return;
    }
    if (virtualKey == 0 || Loop.Modal != nullptr) {
        return;
    }
    Loop.Pressed.Press(virtualKey);
    form.DoKeyDown(virtualKey);
    form.Window().Invalidate();
}

void HandleMainWindowEvent(TForm& form, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        form.DoPaint();
        form.Window().Invalidate();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: // the surface now has the new size
        form.Window().Invalidate();
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        SdlWindowOf(form).UpdateRefresh();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        form.Close();
        break;
    default:
        break;
    }
}

Uint32 ModalWindowId() {
    return Loop.Modal ? Loop.Modal->Window().Id : 0;
}

void Dispatch(TForm* form, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (form) {
            form->Close();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (Loop.Modal && event.type == SDL_KEYDOWN) {
            Loop.Modal->HandleEvent(event);
        }
        if (form) {
            DeliverKey(*form, event.key);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (Loop.Modal && event.button.windowID == ModalWindowId()) {
            Loop.Modal->HandleEvent(event);
        }
        break;
    case SDL_WINDOWEVENT:
        if (form && event.window.windowID == SdlWindowOf(*form).Id) {
            HandleMainWindowEvent(*form, event.window);
        } else if (Loop.Modal && event.window.windowID == ModalWindowId()) {
            Loop.Modal->HandleEvent(event);
        }
        break;
    default:
        break;
    }
}

void PresentDueWindows(TimerClock::time_point now) {
    for (SdlWindow* window : PresentedWindows()) {
        const auto due = window ? window->PresentDue() : std::nullopt;
        if (due && *due <= now) {
            window->Present(now);
        }
    }
}

} // namespace

TApplication Application;

void SetModalWindow(ModalWindow* modal) {
    Loop.Modal = modal;
}

void TApplication::Initialize() {
    if (Initialized_) {
        return;
    }
    OpenClosedStandardDescriptors();
    const VideoChoice choice = ChooseVideoDriver();
    // An environment variable of the same name wins over these hints, as SDL
    // intends. On X11 the driver's own software surface keeps the GL stack
    // out (9 MB resident instead of 99); SDL's Wayland driver has no surface
    // of its own and makes one from an accelerated renderer, so there the
    // hint stays unset. The game window draws its own title strip: no
    // client-side decorations, whose library also writes to stderr when it
    // finds no plugin. A puzzle game does not hold off the screen saver.
    static_cast<void>(SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.Driver.c_str()));
    if (choice.Driver == "x11") {
        static_cast<void>(SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"));
    }
    static_cast<void>(SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0"));
    static_cast<void>(SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"));
    if (choice.Driver == "x11") {
        HandleX11ErrorsOurselves();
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
    SDL_StopTextInput(); // the game reads keys, not text: no input method
    InstallTextRasterizer(&MakeFreeTypeTextRasterizer);
    Initialized_ = true;
}

void TApplication::ProcessMessagesUntil(const std::function<bool()>& done) {
    while (!done() && !MainFormClosed()) {
        SDL_Event event;
        const bool received = WaitForEvent(event);
        RethrowCallbackFailure(); // from the hit test, run inside SDL's event processing
        if (received) {
            Dispatch(MainForm_.get(), event);
        }
        TickDueTimers();
        PresentDueWindows(TimerNow());
    }
}

void TApplication::Terminate() {
    MainForm_.reset();
    Loop = LoopState{};
    if (Initialized_) {
        // Cleared first: should anything end the program inside SDL_Quit, the
        // exit handlers' own Terminate must not quit SDL a second time.
        Initialized_ = false;
        SDL_Quit();
    }
}

} // namespace falvik
