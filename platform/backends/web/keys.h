#pragma once

#include <string_view>

#include "platform/input/keys.h"

namespace falvik {

// The virtual-key code of a key as the page names it (KeyboardEvent.code, as
// "ArrowLeft" or "F1", and .key, which a key without a code has alone and
// which tells the keypad's arrows from its digits), or 0 for a key the game
// and its message box do not use: those keep their meaning in the browser.
TKey KeyCodeFromDom(std::string_view code, std::string_view key);

} // namespace falvik
