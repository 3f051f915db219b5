#pragma once

#include <string_view>

#include "platform/bitmap.h"

namespace falvik {

// Draws the client area of a message box showing text into box, which is
// sized to fit: "Arial" 9 pt black on a light grey face, each carriage return
// starting a new line (an empty line keeps its height), with a margin around
// the text and an OK button centred below it. Returns the button's rectangle.
TRect DrawMessageBox(TBitmap& box, std::string_view text);

} // namespace falvik
