#pragma once

#include <functional>

#include "platform/base/graphics.h"
#include "platform/input/control.h"
#include "platform/input/held_controls.h"
#include "platform/input/key_path.h"
#include "platform/input/pad_sticks.h"
#include "platform/input/touch_gestures.h"
#include "platform/time/timer.h"

namespace falvik {

// How a button the desktop shows beside the form changed: pressed, let go
// on it, or let go after the finger slid off it (the player changed their
// mind: it does nothing).
enum class ButtonChange { Down, Up, SlidOff };

// The player's controls other than the keyboard, as the core hands them to
// the form: the pads' buttons and sticks, the gestures of the fingers on the
// form, and the desktop's own buttons, each bound to a key by the function
// it is given (the form's binding, or the message box's while it is open),
// held and repeated by the one HeldControls, on the application's key path.
class PlayerControls {
public:
    PlayerControls(KeyPath keys, std::function<Binding(Control)> bind)
        : Bind_(std::move(bind)), Held_(std::move(keys)) {}

    // pad: the backend's number for it while it is plugged in.
    void PadButtonChanged(int pad, PadButton button, bool down);
    void PadAxisMoved(int pad, PadAxis axis, double value);
    void PadRemoved(int pad);

    void ScreenButton(int number, ButtonChange change);

    // The fingers on the form, as TouchGestures takes them; FingerDown is true
    // when the finger drags the window.
    bool FingerDown(int id, TPoint at, TimerClock::time_point when, int cell, bool onCaption) {
        return Gestures_.Down(id, at, when, cell, onCaption);
    }
    void FingerMoved(int id, TPoint at) { Hold(id, Gestures_.Moved(id, at)); }
    void FingerUp(int id, TPoint at, TimerClock::time_point when) {
        Hold(id, Gestures_.Up(id, at, when));
    }
    void FingerCancelled(int id) { Hold(id, Gestures_.Cancelled(id)); }
    bool Follows(int id) const { return Gestures_.Follows(id); }
    bool Drags(int id) const { return Gestures_.Drags(id); }

    // Forgets every control without sending anything (the desktop ended).
    void Clear();

private:
    void Hold(int finger, const GestureStrokes& gestures);

    std::function<Binding(Control)> Bind_;
    HeldControls Held_;
    PadSticks Sticks_;
    TouchGestures Gestures_;
};

} // namespace falvik
