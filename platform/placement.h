#pragma once

#include "platform/graphics.h"

namespace falvik {

// Where a window whose outer rectangle is `window` goes to lie whole in
// `area` (the usable area of its display) by the least move: its new
// top-left corner. A window that fits keeps its corner; one larger than the
// area lies against the area's left and top edges.
TPoint PlaceInside(const TRect& window, const TRect& area);

} // namespace falvik
