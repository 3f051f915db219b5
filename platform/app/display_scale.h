#pragma once

#include "platform/app/form.h"

namespace falvik {

// The main form's size on a display of another density than the 96 dpi the
// game's lengths are counted in. A backend reports its display's scale
// (FormWindow::DisplayScale: 1.0 at 96 dpi, 2.0 at 192); the form is drawn
// by itself at the factor that gives it the size it has on a 96-dpi screen,
// never stretched by the system.

// The factor a form starts at on a display of scale: the largest multiple of
// 0.5 not above it, at least 1 (1.25 gives 1, 2.25 gives 2).
double StartingSizeFactor(double scale);

// The factor that keeps a form of factor on a display of scale from the same
// size on one of scale to: the multiple of 0.5 nearest factor times to / from
// (half way: the smaller), at least 1.
double SizeFactorAfterMove(double factor, double from, double to);

// Starts a form that has a size factor (TForm::SizeFactor) at its display's
// scale, before its first frame, and no larger than its usable area holds.
void StartAtDisplayScale(TForm& form);

// After the window may have moved to a display of another scale (or the
// scale changed under it): a form that has a size factor keeps its size,
// no larger than its new usable area holds. Does nothing while the scale is
// the one the form was last sized for.
void FollowDisplayScale(TForm& form);

} // namespace falvik
