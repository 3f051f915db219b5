#pragma once

#include <memory>

#include "platform/draw/bitmap.h"

namespace falvik {

// The game's icon, a small picture of its window in the sixteen basic
// colours: the framed well with fallen figures and a falling one, the framed
// preview with a figure, and short lines of text. It is drawn on a 16 by 16
// grid, so size is a multiple of 16.
std::unique_ptr<TBitmap> MakeGameIcon(int size);

} // namespace falvik
