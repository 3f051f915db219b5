#pragma once

namespace falvik {

// The page's life, as only a browser lives it: the screen kept awake while
// the core asks (a game played) where the browser has the Screen Wake Lock,
// and let go when it stops asking. The browser lets go of the lock by itself
// while the page is hidden. (A hidden page pauses the game by the
// application's rule: the backend reports it, TApplication::Hidden.)
void KeepThePageAwake(bool awake);

} // namespace falvik
