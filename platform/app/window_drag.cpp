/*
 * Keeps the pointer's offset from the window's corner fixed: corner (100, 50) taken at (110, 55),
 * then pointer (210, 155), asks for corner (200, 150).
 */
#include "platform/app/window_drag.h"

#include "platform/app/placement.h"

namespace falvik {

void WindowDrag::Start(FormWindow& window, TPoint screen) {
    const TPoint corner = window.Position();
    Window_ = &window;
    Offset_ = {screen.X - corner.X, screen.Y - corner.Y};
}

void WindowDrag::Follow(TPoint screen) {
    if (Window_ != nullptr) {
        MoveWhole(*Window_, {screen.X - Offset_.X, screen.Y - Offset_.Y});
    }
}

} // namespace falvik
