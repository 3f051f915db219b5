#pragma once

#include <map>
#include <optional>
#include <utility>

#include "platform/input/control.h"
#include "platform/input/pad_layout.h"

namespace falvik {

// The pads' left sticks read as directions held: an axis holds a direction
// once it is pushed to Press that way and lets it go below Release, so a
// stick resting near the edge of its dead zone does not flutter.
class PadSticks {
public:
    static constexpr double Press = 0.5;
    static constexpr double Release = 0.3;

    // What one move of an axis did: the direction it let go, the one it took.
    struct Change {
        std::optional<StickDirection> Released;
        std::optional<StickDirection> Pressed;
    };

    // value: -1..1, as PadAxis says.
    Change Moved(int pad, PadAxis axis, double value);
    // The pad is gone: its sticks are at rest.
    void Removed(int pad);
    void Clear() { Held_.clear(); }

private:
    std::map<std::pair<int, PadAxis>, int> Held_; // per pad and axis: -1, 0 or +1
};

} // namespace falvik
