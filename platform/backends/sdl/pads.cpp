/*
 * Translates SDL's game controller events into calls on the DesktopEvents passed in, and keeps no
 * state of its own: SDL holds the open pads, found again by instance id. Buttons and axes go
 * through mapping functions whose empty result means the input is ignored. The boolean result lets
 * the caller tell controller events from the rest.
 */
#include "platform/backends/sdl/pads.h"

#include <algorithm>

#include "platform/app/desktop_events.h"

namespace falvik {

// Buttons are matched by their place on the pad, not by their letter: A is the lower one, so it
// becomes South.
std::optional<PadButton> PadButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::North;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    default:
        return std::nullopt;
    }
}

std::optional<PadAxis> PadAxisFromSdl(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    default:
        return std::nullopt;
    }
}

// Dividing by 32767 makes full right exactly 1.0; full left, -32768, would come out just below
// -1.0 and is clamped. A value of 0 stays 0.0.
double PadAxisValueFromSdl(Sint16 value) {
    return std::max(-1.0, value / 32767.0);
}

bool ReportGameControllerEvent(const SDL_Event& event, DesktopEvents& events) {
    switch (event.type) {
    // A pad sends button and axis events only once opened. The number here is a device index,
    // unlike the instance id in the events below.
    case SDL_CONTROLLERDEVICEADDED:
        // Not kept: closed when it is unplugged (below), or by SDL_Quit.
        static_cast<void>(SDL_GameControllerOpen(event.cdevice.which));
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The lookup gives null for a pad that was not open; the removal is reported regardless,
        // by the same id its buttons and axes used.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        events.PadRemoved(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = PadButtonFromSdl(event.cbutton.button)) {
            events.PadButtonChanged(event.cbutton.which, *button,
                                    event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (const auto axis = PadAxisFromSdl(event.caxis.axis)) {
            events.PadAxisMoved(event.caxis.which, *axis, PadAxisValueFromSdl(event.caxis.value));
        }
        // The right stick and the triggers report nothing, yet count as handled.
        return true;
    default:
        return false;
    }
}

} // namespace falvik
