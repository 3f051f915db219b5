// XInput's pad states as the core's standard layout: every button, the left
// stick with its Y turned to grow downward, only what changed. A program of
// the Windows build, run under Wine; it prints each mismatch and the count.

#include "platform/backends/win32/pads.h"

#include <cstdio>
#include <string>
#include <vector>

namespace falvik {
namespace {

// Starts from a zeroed state, so Pad(0) is a pad at rest, and the triggers and the right stick
// stay at zero in all the cases.
XINPUT_GAMEPAD Pad(WORD buttons, SHORT x = 0, SHORT y = 0) {
    XINPUT_GAMEPAD pad{};
    pad.wButtons = buttons;
    pad.sThumbLX = x;
    pad.sThumbLY = y;
    return pad;
}

// Members not named here keep their defaults, so an expected change has to match the translation's
// in those as well.
PadChange Button(PadButton button, bool down) {
    return {.Button = button, .Down = down};
}

PadChange Axis(PadAxis axis, double value) {
    return {.IsAxis = true, .Axis = axis, .Value = value};
}

// Two successive states of one pad and the changes that must come from comparing them. The order
// in Expected matters, since vectors compare element by element: the case with both axes wants X
// before Y.
struct Case {
    const char* Name;
    XINPUT_GAMEPAD Before;
    XINPUT_GAMEPAD Now;
    std::vector<PadChange> Expected;
};

// Both ends of the stick must come out as exactly 1 in size, though the range is uneven: dividing
// by 32767 alone would turn -32768 into about -1.00003. Y changes its sign, so 32767 (up) gives
// -1.0. A button held in both states, as Start is in "released", gives no change.
const std::vector<Case> Cases = {
    {"a", Pad(0), Pad(XINPUT_GAMEPAD_A), {Button(PadButton::South, true)}},
    {"b", Pad(0), Pad(XINPUT_GAMEPAD_B), {Button(PadButton::East, true)}},
    {"x", Pad(0), Pad(XINPUT_GAMEPAD_X), {Button(PadButton::West, true)}},
    {"y", Pad(0), Pad(XINPUT_GAMEPAD_Y), {Button(PadButton::North, true)}},
    {"d-pad up", Pad(0), Pad(XINPUT_GAMEPAD_DPAD_UP), {Button(PadButton::DpadUp, true)}},
    {"d-pad down", Pad(0), Pad(XINPUT_GAMEPAD_DPAD_DOWN), {Button(PadButton::DpadDown, true)}},
    {"d-pad left", Pad(0), Pad(XINPUT_GAMEPAD_DPAD_LEFT), {Button(PadButton::DpadLeft, true)}},
    {"d-pad right", Pad(0), Pad(XINPUT_GAMEPAD_DPAD_RIGHT), {Button(PadButton::DpadRight, true)}},
    {"left shoulder",
     Pad(0),
     Pad(XINPUT_GAMEPAD_LEFT_SHOULDER),
     {Button(PadButton::LeftShoulder, true)}},
    {"right shoulder",
     Pad(0),
     Pad(XINPUT_GAMEPAD_RIGHT_SHOULDER),
     {Button(PadButton::RightShoulder, true)}},
    {"start", Pad(0), Pad(XINPUT_GAMEPAD_START), {Button(PadButton::Start, true)}},
    {"back", Pad(0), Pad(XINPUT_GAMEPAD_BACK), {Button(PadButton::Back, true)}},
    {"released",
     Pad(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START),
     Pad(XINPUT_GAMEPAD_START),
     {Button(PadButton::South, false)}},
    {"unused buttons", Pad(0), Pad(XINPUT_GAMEPAD_LEFT_THUMB | XINPUT_GAMEPAD_RIGHT_THUMB), {}},
    {"nothing changed", Pad(XINPUT_GAMEPAD_B, 100, -100), Pad(XINPUT_GAMEPAD_B, 100, -100), {}},
    {"stick right", Pad(0), Pad(0, 32767, 0), {Axis(PadAxis::LeftX, 1.0)}},
    {"stick full left", Pad(0), Pad(0, -32768, 0), {Axis(PadAxis::LeftX, -1.0)}},
    {"stick up", Pad(0), Pad(0, 0, 32767), {Axis(PadAxis::LeftY, -1.0)}},
    {"stick full down", Pad(0), Pad(0, 0, -32768), {Axis(PadAxis::LeftY, 1.0)}},
    {"stick back to rest",
     Pad(0, 32767, -32768),
     Pad(0),
     {Axis(PadAxis::LeftX, 0.0), Axis(PadAxis::LeftY, 0.0)}},
};

// Spells changes out for the mismatch message, buttons and axes as their enum numbers. An empty
// list gives an empty text, and std::to_string prints six decimals, so two axis values that differ
// by less can look alike in a failure.
std::string Describe(const std::vector<PadChange>& changes) {
    std::string text;
    for (const PadChange& change : changes) {
        text += change.IsAxis ? "axis " + std::to_string(static_cast<int>(change.Axis)) + "=" +
                                    std::to_string(change.Value)
                              : "button " + std::to_string(static_cast<int>(change.Button)) +
                                    (change.Down ? " down" : " up");
        text += "; ";
    }
    return text;
}

} // namespace
} // namespace falvik

int main() {
    using namespace falvik;
    int failed = 0;
    for (const Case& c : Cases) {
        const auto got = PadChangesFromXInput(c.Before, c.Now);
        // Differs on a missing, an extra or a reordered change, not just on a wrong value.
        if (got != c.Expected) {
            ++failed;
            std::printf("%s: got %s expected %s\n", c.Name, Describe(got).c_str(),
                        Describe(c.Expected).c_str());
        }
    }
    // Only failures are counted; the passes are the rest of the cases.
    std::printf("%d passed, %d failed\n", static_cast<int>(Cases.size()) - failed, failed);
    return failed == 0 ? 0 : 1;
}
