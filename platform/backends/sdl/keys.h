#pragma once

#include "platform/input/keys.h"

namespace falvik {

// The virtual-key code of an SDL keycode with the modifiers held (SDL_Keycode
// and SDL_Keymod, passed as ints so that this header needs no SDL), or 0 for
// a key that is not one of the game's (platform/input/key_set.h).
TKey KeyCodeFromSdl(int sdlKeycode, int sdlModifiers);

} // namespace falvik
