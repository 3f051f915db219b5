#include "window/pelgo_frm.h"

namespace falvik {

// The size the display's scale gives the game (at the start, or on another
// display) is its size until the player chooses another with F7 or F8.
void TPelgoFRM::SetSizeFactor(double factor) {
    ChangeScale(factor);
    ChosenScale = Scale;
    FormPaint();
}

} // namespace falvik
