#pragma once

#include "platform/form.h"

namespace falvik {

// The page's life, as the browser lives it: a page hidden during a running
// game (another tab or app, a locked screen) pauses it as F3 does, and it
// stays paused until the player resumes it; a running game keeps the screen
// awake where the browser has the Screen Wake Lock, which is let go when the
// game pauses, ends or is closed.

// Starts (true) or stops (false) listening to the page being hidden; stopping
// also lets the screen sleep.
void ListenToThePageLife(bool on);

// Called by the message loop after each event and tick: pauses the game if
// the page was hidden meanwhile, and keeps the screen awake while it runs.
void FollowThePageLife(TForm& form);

} // namespace falvik
