#pragma once

#include "platform/keys.h"

namespace falvik {

// The virtual-key code of an SDL keycode (SDL_Keycode, passed as int so that
// this header needs no SDL), or 0 for a key the game has no code for.
TKey KeyCodeFromSdl(int sdlKeycode);

} // namespace falvik
