/*
 * Passes gesture strokes on as key-downs and key-ups, and runs one timer that repeats the down key
 * while the gestures report it held.
 */
#include "platform/input/touch_keys.h"

namespace falvik {

void TouchKeys::Clear() {
    Gestures_ = {};
    Repeat_.SetEnabled(false);
}

void TouchKeys::Stroke(const KeyStrokes& keys) {
    for (const KeyStroke& key : keys) {
        if (key.Down) {
            Keys_.Down(key.Key, false);
        } else {
            Keys_.Up(key.Key);
        }
    }
    // Acts only on a change, so other strokes leave the running interval alone.
    if (Gestures_.HoldsDown() != Repeat_.Enabled()) {
        Repeat_.OnTimer = [this] { Keys_.Down(VK_DOWN, true); };
        Repeat_.SetInterval(RepeatInterval);
        Repeat_.SetEnabled(Gestures_.HoldsDown());
    }
}

} // namespace falvik
