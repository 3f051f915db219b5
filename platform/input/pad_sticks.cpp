/*
 * Turns axis values into changes of direction, remembering per pad and axis the side held so that
 * only a change is reported.
 */
#include "platform/input/pad_sticks.h"

namespace falvik {
namespace {

std::optional<StickDirection> DirectionOf(PadAxis axis, int sign) {
    if (sign == 0) {
        return std::nullopt;
    }
    if (axis == PadAxis::LeftX) {
        return sign < 0 ? StickDirection::Left : StickDirection::Right;
    }
    return sign < 0 ? StickDirection::Up : StickDirection::Down;
}

} // namespace

PadSticks::Change PadSticks::Moved(int pad, PadAxis axis, double value) {
    // A pad's first report creates the entry as 0, at rest.
    int& held = Held_[{pad, axis}];
    const double away = value * held; // towards the side held, if any
    // Held right, 0.4 keeps the direction and 0.2 releases it.
    if (held != 0 && away >= Release) {
        return {};
    }
    const int sign = value >= Press ? 1 : value <= -Press ? -1 : 0;
    if (sign == held) {
        return {};
    }
    // Built before held is overwritten; a jump from -1 to +1 both releases and presses.
    const Change change{DirectionOf(axis, held), DirectionOf(axis, sign)};
    held = sign;
    return change;
}

void PadSticks::Removed(int pad) {
    std::erase_if(Held_, [pad](const auto& entry) { return entry.first.first == pad; });
}

} // namespace falvik
