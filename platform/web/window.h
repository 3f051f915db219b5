#pragma once

// The browser side of the platform's windows, shared by the backend files
// only: the game window sees TForm and never includes this.
//
// What the browser backend provides: a window is a <canvas> placed on the
// page (the desktop), its pixels presented unscaled at the next display
// refresh, each a whole number of screen pixels (page/pixels.js); keys from
// the page's keyboard events (and from the touch controls and gestures,
// page/touch.js, which send the same events); dragging by the hit test; a
// modal message box drawn by the core's canvas over the game; the fall timer
// at its full pace; on a touch screen, the game started as large as fits
// (touch_screen.h); a running game paused when the page is hidden and the
// screen kept awake while it runs (page_life.h). What it lacks: windows of
// other programs, a window manager's frame, a title in a task bar (the
// page's title stands for it).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/form_window.h"

namespace falvik {

// A canvas on the page and the pixels it shows, presented unscaled at the
// next display refresh after they change.
class WebWindow final : public FormWindow {
public:
    // Makes a hidden canvas of width x height; cssClass styles it.
    WebWindow(int width, int height, const char* cssClass);
    ~WebWindow() override;

    // The canvas's id on the page, "falvik-window-N".
    const std::string Id;

    void Resize(int width, int height) override;
    void ShowCentred() override;
    TPoint Position() const override { return Position_; }
    TRect WorkArea() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override;
    void PresentNow() override;
    void Close() override { Closed = true; }
    int DefaultHitTest(int, int) const override { return HTCLIENT; }

    // Shows the canvas with its top-left corner at (x, y) on the desk.
    void ShowAt(int x, int y);
    void MoveTo(int x, int y);
    bool Contains(int x, int y) const;

private:
    static int OnAnimationFrame(double time, void* window);

    TPoint Position_{};
    bool Shown_ = false;
    long AnimationFrame_ = 0; // the requested refresh; 0 when none is pending
    std::vector<std::uint8_t> Rgba_;
};

// The web window of a form of this backend.
inline WebWindow& WebWindowOf(TForm& form) {
    return static_cast<WebWindow&>(form.Window());
}

// The page's area for the game's windows (beside the touch controls), in
// the game pixels the windows are placed in (page/pixels.js).
TRect DeskArea();

// A point of the page (CSS pixels from its top-left corner, as the pointer's
// events give it) in those game pixels.
TPoint DeskPoint(int clientX, int clientY);

// A window that holds the application's attention while it is open (the
// message box): it receives every key press and its own canvas's clicks, and
// the main form receives no keys.
class ModalWindow {
public:
    virtual WebWindow& Window() = 0;
    virtual void KeyDown(TKey key) = 0;
    virtual void MouseDown(int x, int y) = 0; // in the window's pixels
    virtual void MouseUp(int x, int y) = 0;

protected:
    ~ModalWindow() = default;
};

// Called by the modal window when it opens (with itself) and closes (nullptr).
void SetModalWindow(ModalWindow* modal);

} // namespace falvik
