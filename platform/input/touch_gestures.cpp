/*
 * Follows each finger from touch to lift and turns its path into strokes. Down records where and
 * when it touched, Moved feeds the first finger's position to Follow, and Up follows the last
 * position before looking for a tap or flick. Up and Cancelled both finish in End, which closes a
 * held swipe down, so its begin stroke is matched by an end one.
 */
#include "platform/input/touch_gestures.h"

#include <cstdlib>

namespace falvik {
namespace {

// Squared in long long, since the product of two large pixel distances could overflow an int.
long long SquaredDistance(TPoint from, TPoint to) {
    const long long dx = to.X - from.X;
    const long long dy = to.Y - from.Y;
    return dx * dx + dy * dy;
}

bool Within(TPoint from, TPoint to, double radius) {
    return static_cast<double>(SquaredDistance(from, to)) < radius * radius;
}

void Once(GestureStrokes& gestures, Gesture gesture) {
    gestures.push_back({gesture, true});
    gestures.push_back({gesture, false});
}

} // namespace

bool TouchGestures::Down(int id, TPoint at, TimerClock::time_point when, int cell, bool onCaption) {
    // Read before the finger is added, and settled for good: if the first finger lifts while a
    // second stays, the second does not become the swiping one, and no new finger does until all
    // are gone.
    const bool first = Fingers_.empty();
    // Without a cell size only a dragging finger is accepted, because Follow divides by Cell and
    // drags never reach it.
    if (Fingers_.count(id) != 0 || (cell <= 0 && !(first && onCaption))) {
        return false;
    }
    Finger& finger = Fingers_[id];
    finger = {at, when, cell, first, first && onCaption};
    return finger.Drag;
}

GestureStrokes TouchGestures::Moved(int id, TPoint at) {
    const auto found = Fingers_.find(id);
    if (found == Fingers_.end() || !found->second.First || found->second.Drag) {
        return {};
    }
    return Follow(found->second, at);
}

// Decides the swipe's axis once the finger is three quarters of a cell
// away, then follows the finger's net travel across.
GestureStrokes TouchGestures::Follow(Finger& finger, TPoint at) {
    GestureStrokes gestures;
    const int dx = at.X - finger.From.X;
    const int dy = at.Y - finger.From.Y;
    if (finger.Swipe == Axis::None && !Within(finger.From, at, finger.Cell * 0.75)) {
        // Equal travel counts as across. Once set, the axis stays for the rest of the touch.
        finger.Swipe = std::abs(dx) >= std::abs(dy) ? Axis::Across : dy > 0 ? Axis::Down : Axis::Up;
        if (finger.Swipe == Axis::Down) {
            gestures.push_back({Gesture::SwipeDown, true});
        }
    }
    if (finger.Swipe == Axis::Across) {
        // With a cell of 40, a dx of 95 gives 2 and two SwipeRights; coming back to 30 gives 0 and
        // two SwipeLefts.
        const int columns = dx / finger.Cell; // truncated: a column per whole cell
        for (; finger.Columns < columns; ++finger.Columns) {
            Once(gestures, Gesture::SwipeRight);
        }
        for (; finger.Columns > columns; --finger.Columns) {
            Once(gestures, Gesture::SwipeLeft);
        }
    }
    return gestures;
}

GestureStrokes TouchGestures::Up(int id, TPoint at, TimerClock::time_point when) {
    const auto found = Fingers_.find(id);
    if (found == Fingers_.end()) {
        return {};
    }
    Finger& finger = found->second;
    GestureStrokes gestures;
    if (finger.First && !finger.Drag) {
        // The lift may be further on than the last move reported, so it can still decide the axis
        // or add cells.
        gestures = Follow(finger, at);
    }
    if (!finger.Drag && finger.Swipe == Axis::None) {
        const int dx = at.X - finger.From.X;
        const int dy = at.Y - finger.From.Y;
        // With a cell of 40, under 20 pixels is a tap; a flick lies from 20 to just under 30,
        // where Follow would have chosen an axis.
        if (Within(finger.From, at, finger.Cell / 2.0)) {
            Once(gestures, Gesture::Tap);
        } else if (finger.First && when - finger.Since < FlickTime && std::abs(dx) > std::abs(dy)) {
            Once(gestures, dx > 0 ? Gesture::FlickRight : Gesture::FlickLeft);
        }
    }
    // Last, because End erases the finger that the reference above points to.
    const GestureStrokes released = End(id);
    gestures.insert(gestures.end(), released.begin(), released.end());
    return gestures;
}

GestureStrokes TouchGestures::Cancelled(int id) {
    return End(id);
}

GestureStrokes TouchGestures::End(int id) {
    GestureStrokes gestures;
    const auto found = Fingers_.find(id);
    if (found == Fingers_.end()) {
        return gestures;
    }
    if (found->second.Swipe == Axis::Down) {
        gestures.push_back({Gesture::SwipeDown, false});
    }
    Fingers_.erase(found);
    return gestures;
}

bool TouchGestures::Follows(int id) const {
    return Fingers_.count(id) != 0;
}

bool TouchGestures::Drags(int id) const {
    const auto found = Fingers_.find(id);
    return found != Fingers_.end() && found->second.Drag;
}

} // namespace falvik
