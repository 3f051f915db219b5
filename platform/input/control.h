#pragma once

#include <compare>

#include "platform/input/keys.h"
#include "platform/input/pad_layout.h"

namespace falvik {

// The gestures the core recognises from the fingers on a form (see
// TouchGestures). A swipe down is held until its finger lifts; the others
// are over as soon as they are seen.
enum class Gesture {
    Tap,        // a finger lifted about where it touched
    SwipeLeft,  // a swipe across went one more cell to the left
    SwipeRight, // ... to the right
    SwipeDown,  // a swipe down, held
    FlickLeft,  // a quick slide across, short of a cell
    FlickRight,
};

// A direction a pad's left stick is held in, past its dead zone.
enum class StickDirection { Left, Right, Up, Down };

// One of the player's controls other than the keyboard's keys, which the
// form binds to its commands (TForm::Bind): a pad's button, a direction of
// its stick, a gesture, or a button the desktop shows beside the form (the
// page's buttons on a touch screen, numbered by the page).
struct Control {
    enum class Kind { PadButton, Stick, Gesture, ScreenButton };
    Kind Source = Kind::PadButton;
    int Code = 0;

    static constexpr Control Of(PadButton button) {
        return {Kind::PadButton, static_cast<int>(button)};
    }
    static constexpr Control Of(StickDirection direction) {
        return {Kind::Stick, static_cast<int>(direction)};
    }
    static constexpr Control Of(Gesture gesture) {
        return {Kind::Gesture, static_cast<int>(gesture)};
    }
    static constexpr Control ScreenButton(int number) { return {Kind::ScreenButton, number}; }

    auto operator<=>(const Control&) const = default;
};

// What a control does: the key it holds for the form while it is held (0:
// nothing), and whether the key repeats meanwhile, as a keyboard's held key
// does.
struct Binding {
    TKey Key = 0;
    bool Repeats = false;
    bool operator==(const Binding&) const = default;
};

} // namespace falvik
