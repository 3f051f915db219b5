#pragma once

#include "platform/backends/win32/api.h"

#include "platform/input/keys.h"

namespace falvik {

// The game's code of a key as the system names it (its virtual-key code,
// whose values are the game's codes), or 0 for a key that is not one of the
// game's (platform/input/key_set.h). With Num Lock off the system already names the
// keypad's arrows as arrows.
TKey KeyCodeFromWin32(WPARAM virtualKey);

} // namespace falvik
