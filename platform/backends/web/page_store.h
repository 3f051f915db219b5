#pragma once

namespace falvik {

// The game kept in the page's own storage while the browser may throw the
// page away: when the page is hidden, frozen or left, the application keeps
// the game's state (TApplication::KeepState), which the browser backend
// writes under one key per page folder (two copies of the page on one host
// keep a game each), and reads back on the next load. A storage that is
// full, disabled or throws leaves the page playing as it does without one,
// with one line in the console.

// Starts (true) or stops (false) listening to the page being hidden, frozen
// or left.
void ListenForThePageEnd(bool on);

} // namespace falvik
