#pragma once

// The browser side of the platform's windows, shared by the backend files
// only: the game window sees TForm and never includes this.
//
// What the browser backend provides: a window is a <canvas> placed on the
// page (the desktop), its pixels presented unscaled at the next display
// refresh, each a whole number of screen pixels (page/pixels.js), or scaled
// down by the page where the core shrinks the window to show it whole; the
// page told when a window is placed, shown or gone; keys from the page's
// keyboard events (and from the touch controls, page/touch.js, which send
// the same events); the pointer's presses, moves
// and releases (pointer events: a lost release, a cancel, a lost capture end
// a drag), by which the application drags the game and clicks the message
// box's button; the fingers on the game's canvases, whose gestures are the
// application's; the page losing the keyboard, and being hidden; the visible
// area beside the touch controls changing (the window, the browser's bars,
// the ratio of pixels); the page's scale, its ratio of pixels with a fine
// pointer; whether the screen is a touch screen (a coarse
// pointer), where the application fits and centres the game; the core's
// turns from the page's events and one timer (turn_timer.js); the screen kept
// awake while the game runs (page_life.h); a game in progress kept when the
// page may be thrown away, and read back on its next load (page_store.h);
// gamepads (pads.h). What it lacks: windows of other
// programs, a window manager's frame, a title in a task bar (the page's title
// stands for it), a message box of its own (the application draws one, a
// canvas over the game).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/backend.h"
#include "platform/app/form.h"
#include "platform/time/timer.h"

namespace falvik {

// A canvas on the page and the pixels it shows, presented unscaled at the
// next display refresh after they change (the page shrinks the canvas where
// the core shrinks the window).
class WebWindow final : public FormWindow {
public:
    // Makes a hidden canvas of width x height; cssClass styles it.
    WebWindow(int width, int height, const char* cssClass);
    ~WebWindow() override;

    // The canvas's id on the page, "falvik-window-N".
    const std::string Id;

    void Resize(int width, int height) override;
    void Show(TPoint corner) override;
    void MoveTo(TPoint corner) override;
    TPoint Position() const override { return Position_; }
    // The page's area for the game's windows (beside the touch controls, or
    // over them for a message that would not be read there: page/pixels.js)
    // is the game's whole display.
    TRect DisplayArea() const override;
    TRect UsableArea() const override { return DisplayArea(); }
    // devicePixelRatio with a fine pointer, 1 on a touch screen
    // (page/pixels.js); a change of it comes as a change of the area.
    double DisplayScale() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override;
    void PresentNow() override;
    void Hide() override;
    // The canvas's name for a screen reader, and the page's polite live
    // region (#said).
    void Describe(const std::string& words) override;
    void Say(const std::string& line) override;

protected:
    void ShowShrink() override;

private:
    static int OnAnimationFrame(double time, void* window);

    TPoint Position_{};
    bool Visible_ = false;
    long AnimationFrame_ = 0; // the requested refresh; 0 when none is pending
    std::vector<std::uint8_t> Rgba_;
};

// A point of the page (CSS pixels from its top-left corner, as the pointer's
// events give it) in those game pixels.
TPoint PointInGamePixels(double clientX, double clientY);

// What the page reported, as its event handlers hand it to the core.
struct PageEvent {
    enum Kind {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        PointerLost, // the release will not come
        TouchDown,
        TouchMoved,
        TouchUp,
        TouchCancelled,
        Blur,
        UsableAreaChanged, // the part of the page the browser shows, or its ratio of pixels
        PadButton,         // a gamepad's button went down (value 1) or up (0)
        PadAxis,           // a gamepad's stick moved (value -1..1)
        PadRemoved,        // a gamepad was disconnected
        ScreenButton,      // one of the page's buttons (Id) changed (Change)
        Hidden,            // the page was hidden, or may never run again
    } What;
    TKey Key = 0;
    bool Repeat = false;
    TPoint Point{};                // pointer and touch events: on the desk, in game pixels
    int Id = 0;                    // touch events: the finger
    TimerClock::time_point When{}; // touch events: when the page heard it
    int Pad = 0;                   // pad events: the Gamepad API's index of the pad,
    int PadControl = 0;            // the button or axis in the core's standard layout,
    double PadValue = 0;
    ButtonChange Change = ButtonChange::Down; // the page's buttons
};

// The browser backend: it listens to the page and hands what it hears to the
// application as it hears it, each followed by the core's turn; the browser
// runs the loop.
class WebBackend final : public Backend {
public:
    // Stops listening to the page.
    ~WebBackend() override;

    // Reports what the page heard, then gives the core its turn.
    void Deliver(const PageEvent& event);
    // Gives the core its turn and sets the page's timer for the next; ends
    // the program once the turn says it has ended.
    void TakeTurn();

    void StartSystem() override;
    bool TouchScreen() const override;
    // The page never scrolls: what it does not show, its player cannot reach.
    bool ShowsOnlyItsArea() const override { return true; }
    TextRasterizerMaker TextRasterizer() const override;
    std::unique_ptr<FormWindow> MakeWindow(WindowKind kind, const std::string& title, int width,
                                           int height, FormWindow* owner) override;
    void RunLoop() override;
    // The Screen Wake Lock, where the browser has it (page_life.h).
    void SetScreenAwake(bool awake) override;
    // In the page's storage (page_store.h).
    void SaveState(const std::vector<std::uint8_t>& state) override;
    std::vector<std::uint8_t> LoadState() override;

private:
    bool Listening_ = false;
    bool Ending_ = false; // a turn has ended the program
};

} // namespace falvik
