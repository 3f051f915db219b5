#pragma once

#include <string_view>

#include "platform/draw/bitmap.h"

namespace falvik {

// Draws the client area of a message box showing text into box, which is
// sized to fit: "Arial" 9 pt black on a light grey face, each carriage return
// starting a new line (an empty line keeps its height), with a margin around
// the text and an OK button centred below it. Returns the button's rectangle.
TRect DrawMessageBox(TBitmap& box, std::string_view text);

// The message box's OK button under the mouse: like any button, it acts when
// the left button is pressed and released on it. Points are in the box's pixels.
class MessageBoxButton {
public:
    explicit MessageBoxButton(const TRect& area) : Area_(area) {}
    void Press(TPoint point) { Pressed_ = Area_.Contains(point); }
    // True when this release completes a click on the button.
    bool Release(TPoint point) {
        const bool clicked = Pressed_ && Area_.Contains(point);
        Pressed_ = false;
        return clicked;
    }
    void LetGo() { Pressed_ = false; }

private:
    TRect Area_;
    bool Pressed_ = false;
};

} // namespace falvik
