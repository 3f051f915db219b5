#pragma once

#include <string_view>

#include "platform/keys.h"

namespace falvik {

// The virtual-key code of a key as the page names it (KeyboardEvent.code, as
// "ArrowLeft" or "F1"), or 0 for a key the game and its message box do not
// use: those keep their meaning in the browser.
TKey KeyCodeFromDom(std::string_view code);

} // namespace falvik
