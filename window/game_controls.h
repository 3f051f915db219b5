#pragma once

namespace falvik {

// The buttons the page shows beside the game on a touch screen, by the
// number each one reports (its data-control in the page).
enum class PageButton {
    Turn = 0,
    Left = 1,
    Down = 2,
    Right = 3,
    NewGame = 4,
    Pause = 5,
    Faster = 6,
    Help = 7,
    Smaller = 8,
    Larger = 9,
};

} // namespace falvik
