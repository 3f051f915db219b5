#pragma once

#include "platform/form.h"

namespace falvik {

// The game's size on the page, which is the game's whole screen. The game's
// own F7 and F8 are pressed, so that the rules of its sizes stay the game's:
// F8 grows it and refuses a size that does not fit its work area, F7 shrinks
// it and stops at size 1. The desktop's start at size 1 and the least move
// that keeps a window whole stay the core's.

// On a touch screen (a coarse pointer) the game fills the screen: it starts
// at the largest size that fits the area beside the touch controls, centred
// there; F8 is pressed until the game grows no more. Called once, before the
// first frame reaches the screen; with a fine pointer it does nothing.
void FillTouchScreen(TForm& form);

// The page's visible area shrank (a smaller window, a turned phone, the
// browser's bars, another ratio of pixels): a game larger than the area
// steps down by F7 to the largest size that fits, never below 1. A desktop
// keeps a window as large as the player made it; the page cannot, since
// its player has no way to reach a part of the game the page does not show.
void StepDownToFit(TForm& form);

} // namespace falvik
