#include "platform/input/touch_gestures.h"

#include <cstdlib>

namespace falvik {
namespace {

long long SquaredDistance(TPoint from, TPoint to) {
    const long long dx = to.X - from.X;
    const long long dy = to.Y - from.Y;
    return dx * dx + dy * dy;
}

bool Within(TPoint from, TPoint to, double radius) {
    return static_cast<double>(SquaredDistance(from, to)) < radius * radius;
}

void Tap(KeyStrokes& keys, TKey key) {
    keys.push_back({key, true});
    keys.push_back({key, false});
}

} // namespace

bool TouchGestures::Down(int id, TPoint at, TimerClock::time_point when, int cell, bool onCaption) {
    const bool first = Fingers_.empty();
    if (Fingers_.count(id) != 0 || (cell <= 0 && !(first && onCaption))) {
        return false;
    }
    Finger& finger = Fingers_[id];
    finger = {at, when, cell, first, first && onCaption};
    return finger.Drag;
}

KeyStrokes TouchGestures::Moved(int id, TPoint at) {
    const auto found = Fingers_.find(id);
    if (found == Fingers_.end() || !found->second.First || found->second.Drag) {
        return {};
    }
    return Follow(found->second, at);
}

// Decides the swipe's axis once the finger is three quarters of a cell
// away, then moves the figure under the finger's net travel across.
KeyStrokes TouchGestures::Follow(Finger& finger, TPoint at) {
    KeyStrokes keys;
    const int dx = at.X - finger.From.X;
    const int dy = at.Y - finger.From.Y;
    if (finger.Swipe == Axis::None && !Within(finger.From, at, finger.Cell * 0.75)) {
        finger.Swipe = std::abs(dx) >= std::abs(dy) ? Axis::Across : dy > 0 ? Axis::Down : Axis::Up;
        if (finger.Swipe == Axis::Down) {
            keys.push_back({VK_DOWN, true});
        }
    }
    if (finger.Swipe == Axis::Across) {
        const int columns = dx / finger.Cell; // truncated: a column per whole cell
        for (; finger.Columns < columns; ++finger.Columns) {
            Tap(keys, VK_RIGHT);
        }
        for (; finger.Columns > columns; --finger.Columns) {
            Tap(keys, VK_LEFT);
        }
    }
    return keys;
}

KeyStrokes TouchGestures::Up(int id, TPoint at, TimerClock::time_point when) {
    const auto found = Fingers_.find(id);
    if (found == Fingers_.end()) {
        return {};
    }
    Finger& finger = found->second;
    KeyStrokes keys;
    if (finger.First && !finger.Drag) {
        keys = Follow(finger, at);
    }
    if (!finger.Drag && finger.Swipe == Axis::None) {
        const int dx = at.X - finger.From.X;
        const int dy = at.Y - finger.From.Y;
        if (Within(finger.From, at, finger.Cell / 2.0)) {
            Tap(keys, VK_UP);
        } else if (finger.First && when - finger.Since < FlickTime && std::abs(dx) > std::abs(dy)) {
            Tap(keys, dx > 0 ? VK_RIGHT : VK_LEFT);
        }
    }
    const KeyStrokes released = End(id);
    keys.insert(keys.end(), released.begin(), released.end());
    return keys;
}

KeyStrokes TouchGestures::Cancelled(int id) {
    return End(id);
}

KeyStrokes TouchGestures::End(int id) {
    KeyStrokes keys;
    const auto found = Fingers_.find(id);
    if (found == Fingers_.end()) {
        return keys;
    }
    if (found->second.Swipe == Axis::Down) {
        keys.push_back({VK_DOWN, false});
    }
    Fingers_.erase(found);
    return keys;
}

bool TouchGestures::Follows(int id) const {
    return Fingers_.count(id) != 0;
}

bool TouchGestures::Drags(int id) const {
    const auto found = Fingers_.find(id);
    return found != Fingers_.end() && found->second.Drag;
}

bool TouchGestures::HoldsDown() const {
    for (const auto& [id, finger] : Fingers_) {
        if (finger.Swipe == Axis::Down) {
            return true;
        }
    }
    return false;
}

} // namespace falvik
