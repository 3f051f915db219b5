#pragma once

namespace falvik {

class WebBackend;

// The page's gamepads (the Gamepad API's standard mapping) reported to the
// desktop's queue as pad events. The browser says when a pad comes and goes
// but not when its buttons change: while a pad is connected its state is read
// at every animation frame; with none, nothing is polled. A pad without the
// standard mapping is left alone: which of its buttons is which is unknown.
// nullptr stops listening.
void ListenToGamepads(WebBackend* desktop);

} // namespace falvik
