#pragma once

#include "platform/form.h"

namespace falvik {

// The page's life, as only a browser lives it: a game in progress and not
// paused keeps the screen awake (TForm::KeepsScreenAwake) where the browser
// has the Screen Wake Lock, which is let go when the game pauses, ends or
// is closed. (A hidden page pauses the game by
// the application's rule: the backend reports it, TApplication::Hidden.)

// Called by the message loop after each event and tick: keeps the screen
// awake while a game is in progress and not paused.
void FollowThePageLife(const TForm& form);

// Lets the screen sleep: the page stops listening.
void StopFollowingThePageLife();

} // namespace falvik
