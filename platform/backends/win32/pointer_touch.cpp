/*
 * Turns one pointer message into at most one touch event, keeping no state between calls.
 */
#include "platform/backends/win32/pointer_touch.h"

namespace falvik {

std::optional<PointerTouch> TouchFromPointerMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                    POINTER_INPUT_TYPE type) {
    const int id = GET_POINTERID_WPARAM(wParam);
    // Tested before the type, which may be unknown by now; lParam holds a window handle here, not
    // a point, so Screen stays at its default.
    if (message == WM_POINTERCAPTURECHANGED) {
        return PointerTouch{PointerTouch::Cancelled, id};
    }
    if (type != PT_TOUCH) {
        return std::nullopt;
    }
    const TPoint screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // An up flagged as canceled must not count as a finished touch.
    if (IS_POINTER_CANCELED_WPARAM(wParam) &&
        (message == WM_POINTERUPDATE || message == WM_POINTERUP)) {
        return PointerTouch{PointerTouch::Cancelled, id};
    }
    switch (message) {
    case WM_POINTERDOWN:
        return PointerTouch{PointerTouch::Down, id, screen};
    case WM_POINTERUPDATE:
        return PointerTouch{PointerTouch::Moved, id, screen};
    case WM_POINTERUP:
        return PointerTouch{PointerTouch::Up, id, screen};
    default:
        return std::nullopt;
    }
}

} // namespace falvik
