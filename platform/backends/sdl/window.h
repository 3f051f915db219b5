#pragma once

// The SDL side of the platform's windows, shared by the backend files only:
// the game window sees TForm and never includes this.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/backend.h"
#include "platform/app/form.h"
#include "platform/backends/sdl/texture_presenter.h"
#include "platform/time/present_pacing.h"

namespace falvik {

class SdlBackend;

// A top-level SDL window and the pixels it shows. Presenting copies the
// pixels unscaled into the window's software surface, or for a high-density
// window into its drawable through a texture, at most once per display
// refresh. A high-density window's size in points is its pixels over its
// density (the scale of its output); its coordinates are pixels as any other
// window's.
class SdlWindow final : public FormWindow {
public:
    // A form's window is made borderless when first shown, at its size and
    // place then, but a high-density one at once, hidden, for its density; a
    // message box's at once, hidden and decorated, kept above its owner, to
    // which it hands the keyboard back when it goes.
    SdlWindow(SdlBackend& desktop, WindowKind kind, const std::string& title, int width, int height,
              SdlWindow* owner);
    ~SdlWindow() override;

    // The SDL window; nullptr until it is made.
    SDL_Window* Window = nullptr;
    Uint32 Id = 0;

    // A size whose pixels or window surface find no memory leaves the old
    // one and throws std::bad_alloc.
    void Resize(int width, int height) override;
    void Show(TPoint corner) override;
    void MoveTo(TPoint corner) override;
    TPoint Position() const override;
    TRect Borders() const override;
    TRect DisplayArea() const override;
    TRect UsableArea() const override;
    // The X desktop's scale, or a high-density window's density.
    double DisplayScale() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override { Pacing_.MarkDirty(); }
    void PresentNow() override { Present(TimerNow()); }
    void Hide() override;
    // Where its desktop reports.
    DesktopEvents& Events() const;

    // Reads the refresh rate of the display the window is on.
    void UpdateRefresh();
    // True once when the desktop's frame around the window is not what it
    // was when last asked: the frame becomes known after the window is shown.
    bool FrameChanged();
    // True once when the window's density is not what it was when last
    // asked (it went to an output of another scale): its size in points is
    // then made its pixels' again.
    bool DensityChanged();
    // A point of the window as SDL gives it (in points from its corner), on
    // the screen in pixels.
    TPoint OnScreen(int x, int y) const;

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
    int DisplayIndex() const;
    // Pixels per point: 1 but for a high-density window on a scaled output.
    double Density() const;
    // Sizes the window in points for its pixels: the same numbers but for a
    // high-density window.
    void SizeForPixels();
    // An area SDL gives in points, in the window's pixels.
    TRect InPixels(const SDL_Rect& area) const;

    SdlBackend& Desktop_;
    const WindowKind Kind_;
    SdlWindow* const Owner_;
    PresentPacing Pacing_;
    const std::string Title_;
    TRect KnownBorders_{};
    bool HighDensity_ = false; // made so; its density may be 1
    double KnownDensity_ = 1.0;
    // A window made denser than its points goes to the screen through a
    // texture, made as it is first presented.
    bool ThroughTexture_ = false;
    std::unique_ptr<TexturePresenter> Texture_;
    // Kept until the window is made.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> Icon_;
};

// The SDL window of a form of this backend.
inline SdlWindow& SdlWindowOf(TForm& form) {
    return static_cast<SdlWindow&>(form.Window());
}

// The answer to SDL's hit test for a form's window: data is its SdlWindow.
SDL_HitTestResult FormHitTest(SDL_Window* window, const SDL_Point* point, void* data);

// The SDL2 backend: it starts SDL, makes its windows, and turns SDL's events
// into the application's entry points.
class SdlBackend final : public WaitingBackend {
public:
    ~SdlBackend() override;

    // The windows alive, oldest first.
    std::vector<SdlWindow*> Windows;
    // The X desktop's scale, the same for every window; empty on Wayland,
    // where each window's is its density.
    std::optional<double> DesktopScale;
    // Whether a form's window is made high-density (on Wayland: drawn at
    // its output's scale by the game, not stretched by the compositor).
    bool HighDensity = false;

    void StartSystem() override;
    TextRasterizerMaker TextRasterizer() const override;
    std::unique_ptr<FormWindow> MakeWindow(WindowKind kind, const std::string& title, int width,
                                           int height, FormWindow* owner) override;
    // SDL holds the screen saver off, or lets it run again.
    void SetScreenAwake(bool awake) override;

protected:
    void WaitForEvents(std::optional<TimerClock::time_point> deadline) override;

private:
    bool Wait(SDL_Event& event, std::optional<TimerClock::time_point> deadline);
    void Report(const SDL_Event& event);
    void ReportWindowEvent(SdlWindow& window, const SDL_WindowEvent& event);
    void ReportFinger(SdlWindow& window, const SDL_Event& event);
    SdlWindow* Find(Uint32 id) const;
    void PresentDueWindows(TimerClock::time_point now);

    bool Started_ = false;
};

} // namespace falvik
