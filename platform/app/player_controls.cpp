/*
 * Turns pad, screen button and finger events into presses and releases on one shared Held_, each
 * named by a device number and a control. The binding is looked up only on a press; a release
 * passes just the device and control, so it does not depend on what Bind_ would answer by then.
 */
#include "platform/app/player_controls.h"

namespace falvik {
namespace {

// The desktop's buttons are one device.
constexpr int ScreenButtons = 0;

} // namespace

void PlayerControls::PadButtonChanged(int pad, PadButton button, bool down) {
    const Control control = Control::Of(button);
    if (down) {
        Held_.Press(pad, control, Bind_(control));
    } else {
        Held_.Release(pad, control);
    }
}

void PlayerControls::PadAxisMoved(int pad, PadAxis axis, double value) {
    const PadSticks::Change change = Sticks_.Moved(pad, axis, value);
    // One movement can carry both changes, as when a stick passes straight from one direction to
    // another; the old direction is let go before the new one is pressed.
    if (change.Released) {
        Held_.Release(pad, Control::Of(*change.Released));
    }
    if (change.Pressed) {
        const Control control = Control::Of(*change.Pressed);
        Held_.Press(pad, control, Bind_(control));
    }
}

void PlayerControls::PadRemoved(int pad) {
    Sticks_.Removed(pad);
    Held_.ReleasePad(pad);
}

void PlayerControls::ScreenButton(int number, ButtonChange change) {
    const Control control = Control::ScreenButton(number);
    switch (change) {
    case ButtonChange::Down:
        Held_.Press(ScreenButtons, control, Bind_(control));
        break;
    case ButtonChange::Up:
        Held_.Release(ScreenButtons, control);
        break;
    // Kept apart from Up so that sliding off can call off the press instead of completing it.
    case ButtonChange::SlidOff:
        Held_.Cancel(ScreenButtons, control);
        break;
    }
}

void PlayerControls::Hold(int finger, const GestureStrokes& gestures) {
    for (const GestureStroke& gesture : gestures) {
        const Control control = Control::Of(gesture.Made);
        if (gesture.Down) {
            Held_.Press(finger, control, Bind_(control));
        } else {
            Held_.Release(finger, control);
        }
    }
}

void PlayerControls::Clear() {
    Held_.Clear();
    Sticks_.Clear();
    Gestures_ = {};
}

} // namespace falvik
