#pragma once

#include "platform/form.h"

namespace falvik {

// On a touch screen (a coarse pointer) the game fills the screen: it starts
// at the largest size that fits the area beside the touch controls, centred
// there. The game's own F8 grows it and refuses a size that does not fit its
// work area, so it is pressed until the game grows no more: the rule of
// what fits stays the game's, and the desktop's start at size 1 stays the
// core's. Called once, before the first frame reaches the screen; with a
// fine pointer it does nothing.
void FillTouchScreen(TForm& form);

} // namespace falvik
