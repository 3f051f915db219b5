#pragma once

#include "platform/backends/win32/api.h"

#include <optional>

#include "platform/base/graphics.h"

namespace falvik {

// A touch pointer's message as the core's touch entry takes it.
struct PointerTouch {
    enum Kind { Down, Moved, Up, Cancelled } What;
    int Id = 0;
    TPoint Screen{}; // the finger's point on the screen
    bool operator==(const PointerTouch&) const = default;
};

// What a pointer message (WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP,
// WM_POINTERCAPTURECHANGED) says of a finger, given the pointer's type as
// GetPointerType tells it; none for another pointer (a mouse, a pen, which
// the system turns into mouse messages) or another message. A lost capture
// cancels the finger whatever its type says, since the pointer may be gone:
// the core ignores a finger it does not follow.
std::optional<PointerTouch> TouchFromPointerMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                    POINTER_INPUT_TYPE type);

} // namespace falvik
