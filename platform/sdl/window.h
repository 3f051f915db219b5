#pragma once

// The SDL side of the platform's windows, shared by the backend files only:
// the game window sees TForm and never includes this.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/form.h"
#include "platform/form_window.h"
#include "platform/present_pacing.h"

namespace falvik {

// A top-level SDL window and the pixels it shows. Presenting copies the
// pixels unscaled into the window's software surface, at most once per
// display refresh.
class SdlWindow final : public FormWindow {
public:
    // When the SDL window itself is made.
    enum class Making {
        Now,       // hidden, at once
        WhenShown, // when first shown, at its size and place then (a form's)
    };

    // A window with a client area of width x height.
    SdlWindow(const std::string& title, int width, int height, Uint32 flags,
              Making making = Making::Now);
    ~SdlWindow() override;

    // The SDL window; nullptr until it is made.
    SDL_Window* Window = nullptr;
    Uint32 Id = 0;

    void Resize(int width, int height) override;
    void ShowCentred() override;
    TPoint Position() const override;
    TRect WorkArea() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override { Pacing_.MarkDirty(); }
    void PresentNow() override { Present(TimerNow()); }
    void Close() override;
    int DefaultHitTest(int, int) const override { return HTCLIENT; }

    // Lets SDL ask the form where the window may be dragged (FormHitTest).
    void SetHitTestForm(TForm& form);
    // Shows the window with its client area's top-left corner at (x, y),
    // which may be SDL_WINDOWPOS_CENTERED_DISPLAY(n).
    void ShowAt(int x, int y);
    // Reads the refresh rate of the display the window is on.
    void UpdateRefresh();

    // When changed pixels are next to be presented; empty when there is nothing
    // to present.
    std::optional<TimerClock::time_point> PresentDue() const { return Pacing_.Due(); }
    // Puts the pixels on screen now.
    void Present(TimerClock::time_point now);

private:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };

    void Make(int x, int y, Uint32 flags);

    PresentPacing Pacing_;
    const std::string Title_;
    const Uint32 Flags_;
    TForm* HitTestForm_ = nullptr;
    // Kept until the window is made.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> Icon_;
};

// The SDL window of a form of this backend.
inline SdlWindow& SdlWindowOf(TForm& form) {
    return static_cast<SdlWindow&>(form.Window());
}

// The answer to SDL's hit test for a form's window: data is the TForm.
SDL_HitTestResult FormHitTest(SDL_Window* window, const SDL_Point* point, void* data);

// A window that holds the application's attention while it is open (the
// message box): it receives every key and its own window's mouse and window
// events, and the main form receives no keys.
class ModalWindow {
public:
    virtual SdlWindow& Window() = 0;
    virtual void HandleEvent(const SDL_Event& event) = 0;

protected:
    ~ModalWindow() = default;
};

// Called by the modal window when it opens (with itself) and closes (nullptr).
void SetModalWindow(ModalWindow* modal);

} // namespace falvik
