#pragma once

namespace falvik {

class WebBackend;

// The page's life, as only a browser lives it.

// Reports to the desktop's events, once for each, that the page was hidden
// (the player went to another tab or app, or locked the screen), frozen
// (the browser stopped its tasks) or left (closed, reloaded, navigated
// away): after each, the page may never run again, and the core saves the
// game (DesktopEvents::Hidden). nullptr stops listening.
void ReportThePageEnd(WebBackend* desktop);

// The screen kept awake while the core asks (a game played) where the
// browser has the Screen Wake Lock, and let go when it stops asking. The
// browser lets go of the lock by itself while the page is hidden.
void SetPageAwake(bool awake);

} // namespace falvik
