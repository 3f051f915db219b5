#include <algorithm>
#include <limits>

#include "window/pelgo_frm.h"

namespace falvik {

// The game's own pause, which a hidden game takes; one already paused or
// stopped stays as it is (F3 would resume it).
void TPelgoFRM::Hidden() {
    if (Running()) {
        tmrTimer.SetEnabled(false);
        TellThePause();
    }
}

// A touch screen is the game's whole screen: it starts as large as fits,
// and stays as large as fits, whatever the screen turns to, until F7 or F8
// makes a choice. A game brought back keeps the size it showed, as the
// player's choice.
void TPelgoFRM::ShownOnTouchScreen() {
    if (!Loaded_) {
        ChosenScale = std::numeric_limits<double>::infinity();
    }
    TakeLargestSizeThatFits();
}

void TPelgoFRM::UsableAreaChanged() {
    TakeLargestSizeThatFits();
}

// Straight to the largest size that fits, however much the area changed:
// a player cannot reach a part of the game the screen does not show, and a
// size given up for a smaller area comes back when the area does.
void TPelgoFRM::TakeLargestSizeThatFits() {
    const double scale = std::min(ChosenScale, LargestScale());
    if (scale != Scale) {
        ChangeScale(scale);
        FormPaint();
    }
}

} // namespace falvik
