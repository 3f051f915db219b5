#pragma once

#include "platform/base/graphics.h"
#include "platform/input/key_path.h"
#include "platform/input/touch_gestures.h"
#include "platform/time/timer.h"

namespace falvik {

// The keys the fingers on the main form make: the gestures the core
// recognises (TouchGestures) handed to the application's key path, with the
// ↓ a swipe holds repeated every RepeatInterval while it is held.
class TouchKeys {
public:
    static constexpr unsigned RepeatInterval = 50; // milliseconds

    explicit TouchKeys(KeyPath keys) : Keys_(std::move(keys)) {}

    // As TouchGestures' own; Down is true when the finger drags the window.
    bool Down(int id, TPoint at, TimerClock::time_point when, int cell, bool onCaption) {
        return Gestures_.Down(id, at, when, cell, onCaption);
    }
    void Moved(int id, TPoint at) { Stroke(Gestures_.Moved(id, at)); }
    void Up(int id, TPoint at, TimerClock::time_point when) { Stroke(Gestures_.Up(id, at, when)); }
    void Cancelled(int id) { Stroke(Gestures_.Cancelled(id)); }
    bool Follows(int id) const { return Gestures_.Follows(id); }
    bool Drags(int id) const { return Gestures_.Drags(id); }

    // Forgets every finger without sending anything (the desktop ended).
    void Clear();

private:
    void Stroke(const KeyStrokes& keys);

    KeyPath Keys_;
    TouchGestures Gestures_;
    TTimer Repeat_;
};

} // namespace falvik
