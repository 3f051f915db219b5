#pragma once

#include <string>

#include "platform/base/graphics.h"
#include "platform/draw/bitmap.h"

namespace falvik {

class TForm;

// A window as a desktop's backend makes it: the pixels drawn into it, and
// what the desktop does with them. The backend only carries out what it is
// told; where the window goes and when is decided by the core (see
// TApplication), the same on every desktop.
class FormWindow {
public:
    FormWindow() = default;
    virtual ~FormWindow() = default;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // The client area as drawn: what the window shows.
    TBitmap Pixels;

    // Kept by the core. The form the window belongs to (none for the message
    // box); whether the core has placed it (shown it centred once: Hide does
    // not undo that); whether it is kept centred in its usable area (the
    // main form on a touch screen); whether it is shown shrunk where even
    // its pixels one to one do not fit its usable area (a window on a touch
    // screen, whose player cannot reach a part it does not show); whether it
    // is closed, which ends the application's loop for the main form; the
    // display's scale the form's size factor was last chosen for
    // (display_scale.h).
    TForm* Form = nullptr;
    bool Placed = false;
    bool Centred = false;
    bool Shrinks = false;
    bool Closed = false;
    double SizedForScale = 1.0;

    // Sizes the client area and the pixels together, the client area's
    // top-left corner staying where it is.
    virtual void Resize(int width, int height) = 0;
    // Shows the window for the first time, its client area's top-left corner
    // at corner (screen coordinates).
    virtual void Show(TPoint corner) = 0;
    // Moves a shown window's client area's top-left corner to corner.
    virtual void MoveTo(TPoint corner) = 0;
    // The client area's top-left corner in screen coordinates.
    virtual TPoint Position() const = 0;
    // How far the desktop's frame reaches past the client area on each side
    // (Left, Top, Right, Bottom as thicknesses); none for a borderless window
    // or a frame not known yet.
    virtual TRect Borders() const { return {}; }
    // The whole display the window is on (or would be on, before it is shown),
    // and its usable area (without the desktop's panels), in screen coordinates.
    virtual TRect DisplayArea() const = 0;
    virtual TRect UsableArea() const = 0;
    // The scale of that display: how many of its pixels show what a 96-dpi
    // display shows in one (2.0 at 192 dpi); 1.0 where the desktop cannot
    // tell. The window's lengths and coordinates are the display's pixels
    // whatever its scale.
    virtual double DisplayScale() const { return 1.0; }
    virtual void SetIcon(const TBitmap& icon) = 0;
    // Asks for the pixels to be put on screen within one display refresh.
    virtual void Invalidate() = 0;
    // Puts the pixels on screen at once: the first frame.
    virtual void PresentNow() = 0;
    // Takes the window off the screen, waking the system's wait if needed.
    virtual void Hide() = 0;
    // The desktop's own answer to a hit test at a point on the screen.
    virtual int DefaultHitTest(TPoint screen) const;

    // For a screen reader, where the desktop speaks to one (the page): what
    // the window shows, in words (its name, or a message's text), and a line
    // said when something in it changes, without breaking into what is being
    // said. A desktop without one keeps nothing.
    virtual void Describe(const std::string& /*words*/) {}
    virtual void Say(const std::string& /*line*/) {}

    // The factor the pixels are shown at: 1, or less for a window the core
    // shrank to show it whole (see Shrinks, and placement.h).
    double Shrink() const { return Shrink_; }
    // Shows the pixels at factor (at most 1) times their size, the client
    // area's top-left corner staying where it is.
    void SetShrink(double factor);

    // The client area in screen coordinates (as shown: shrunk with the
    // pixels), and with the frame.
    TRect ClientArea() const;
    TRect FrameArea() const;
    // A length of the pixels as shown on the screen, in whole screen pixels
    // that cover it; the pixel under a point on the screen.
    int Shown(int length) const;
    TPoint PixelAt(TPoint screen) const;

protected:
    // Puts the shrink on the screen; only a backend whose windows the core
    // shrinks (a touch screen's) needs to.
    virtual void ShowShrink() {}

private:
    double Shrink_ = 1.0;
};

} // namespace falvik
