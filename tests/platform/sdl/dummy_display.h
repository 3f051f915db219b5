#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/time/timer.h"

namespace falvik {

// Tests that need windows run the application on SDL's dummy video driver:
// windows with a surface and no display. Each test starts it afresh and shuts
// it down again, main form included.
class DummyDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SetTimerNowFunction([] { return TimerClock::now(); });
        Application.Initialize(MakeBackend());
        Application.SetTitle("Falvik");
    }

    void TearDown() override {
        Application.Terminate();
        SetTimerNowFunction([] { return TimerClock::now(); });
    }
};

inline void PushEvent(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

inline void PushKey(Uint32 type, SDL_Keycode key, Uint32 windowId, bool repeat = false) {
    SDL_Event event{};
    event.key.type = type;
    event.key.windowID = windowId;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    PushEvent(event);
}

inline void PushWindowEvent(SDL_WindowEventID what, Uint32 windowId) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    event.window.windowID = windowId;
    PushEvent(event);
}

// The SDL desktop's loop, which a test steps.
inline WaitingBackend& Loop() {
    return static_cast<WaitingBackend&>(Application.BackendInUse());
}

// Runs the desktop's loop until every event pushed so far is handled.
inline void ProcessPendingEvents() {
    Loop().RunLoopUntil([] {
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
    });
}

// What the window shows: a pixel of its surface as 0x00RRGGBB.
inline std::uint32_t ScreenPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr) {
        return 0;
    }
    EXPECT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_XRGB8888));
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

} // namespace falvik
