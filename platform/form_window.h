#pragma once

#include "platform/bitmap.h"
#include "platform/graphics.h"

namespace falvik {

// A form's window as a desktop's backend makes it: the pixels the form draws
// into, and what the desktop does with them. Each backend derives its own;
// the form reaches the desktop only through these.
class FormWindow {
public:
    FormWindow() = default;
    virtual ~FormWindow() = default;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // The client area as drawn: what the window shows.
    TBitmap Pixels;
    // Set once the window is closed; the application's loop then ends.
    bool Closed = false;

    // Sizes the client area and the pixels together. A shown window keeps
    // its top-left corner.
    virtual void Resize(int width, int height) = 0;
    // Shows the window for the first time, centred on its display.
    virtual void ShowCentred() = 0;
    // The client area's top-left corner in screen coordinates.
    virtual TPoint Position() const = 0;
    // The usable area of the display the window is on, in screen coordinates.
    virtual TRect WorkArea() const = 0;
    virtual void SetIcon(const TBitmap& icon) = 0;
    // Asks for the pixels to be put on screen (after a handler has drawn).
    virtual void Invalidate() = 0;
    // Puts the pixels on screen at once: the first frame.
    virtual void PresentNow() = 0;
    // Hides the window and marks it closed, waking the loop if it waits.
    virtual void Close() = 0;
    // The desktop's own answer to a hit test at a point on the screen.
    virtual int DefaultHitTest(int screenX, int screenY) const = 0;
};

} // namespace falvik
