#include "platform/placement.h"

#include <algorithm>

namespace falvik {
namespace {

// The least move of [from, from + length) into [low, high); the low edge wins
// when it does not fit.
int MoveInto(int from, int length, int low, int high) {
    return std::max(std::min(from, high - length), low);
}

} // namespace

TPoint PlaceInside(const TRect& window, const TRect& area) {
    return {MoveInto(window.Left, window.Width(), area.Left, area.Right),
            MoveInto(window.Top, window.Height(), area.Top, area.Bottom)};
}

} // namespace falvik
