#pragma once

namespace falvik {

// A gamepad's controls in the standard layout every backend translates to:
// the four face buttons by where they sit, the d-pad, two shoulder buttons,
// start and back. Buttons a pad has beyond these are not reported.
enum class PadButton {
    South,
    East,
    West,
    North,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
};

// The left stick's axes, each -1..1: X grows to the right, Y downward.
enum class PadAxis { LeftX, LeftY };

} // namespace falvik
