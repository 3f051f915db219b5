#pragma once

#include "platform/app/form_window.h"
#include "platform/base/graphics.h"

namespace falvik {

// A window dragged by the pointer, or by a finger, on a desktop that does not
// drag windows itself: it follows the point it was taken by, kept whole in
// its usable area as it goes (with no window manager to fetch it back, a
// window dragged out of view would be lost).
class WindowDrag {
public:
    // Takes window at a point on the screen.
    void Start(FormWindow& window, TPoint screen);
    // Moves the window after the point, while a drag goes on.
    void Follow(TPoint screen);
    // Lets the window go where it is.
    void End() { Window_ = nullptr; }
    bool Active() const { return Window_ != nullptr; }

private:
    FormWindow* Window_ = nullptr;
    TPoint Offset_{}; // the point's offset from the window's corner
};

} // namespace falvik
