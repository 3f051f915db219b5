#pragma once

// The SDL side of the platform's windows, shared by the backend files only:
// the game window sees TForm and never includes this.

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/timer.h"

namespace falvik {

// A top-level SDL window and the pixels it shows. Presenting copies the
// pixels unscaled into the window's software surface, at most once per
// display refresh.
struct FormWindow {
    // Makes the window hidden, with a client area of width x height.
    FormWindow(const std::string& title, int width, int height, Uint32 flags);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    SDL_Window* const Window;
    const Uint32 Id;
    TBitmap Pixels;
    bool Closed = false;

    // Sizes the client area and the pixels together.
    void Resize(int width, int height);
    // Shows the window with its client area's top-left corner at (x, y),
    // which may be SDL_WINDOWPOS_CENTERED_DISPLAY(n).
    void ShowAt(int x, int y);
    void MarkDirty() { Dirty_ = true; }
    // Reads the refresh rate of the display the window is on.
    void UpdateRefresh();

    // When changed pixels are next to be presented; empty when there is nothing
    // to present.
    std::optional<TimerClock::time_point> PresentDue() const;
    // Puts the pixels on screen now.
    void Present(TimerClock::time_point now);

private:
    bool Shown_ = false;
    bool Dirty_ = false;
    TimerClock::duration Refresh_;
    std::optional<TimerClock::time_point> LastPresent_;
};

// The answer to SDL's hit test for a form's window: data is the TForm.
SDL_HitTestResult FormHitTest(SDL_Window* window, const SDL_Point* point, void* data);

// A window that holds the application's attention while it is open (the
// message box): it receives every key and its own window's mouse and window
// events, and the main form receives no keys.
class ModalWindow {
public:
    virtual FormWindow& Window() = 0;
    virtual void HandleEvent(const SDL_Event& event) = 0;

protected:
    ~ModalWindow() = default;
};

// Called by the modal window when it opens (with itself) and closes (nullptr).
void SetModalWindow(ModalWindow* modal);

// The main form's window, which a modal window is centred over; nullptr
// before the main form is made.
FormWindow* MainFormWindow();

} // namespace falvik
