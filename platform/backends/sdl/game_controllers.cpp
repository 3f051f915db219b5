/*
 * Turns SDL's game controller events into calls on Application. ReportGameControllerEvent opens a
 * pad when it is plugged in, closes it when it is removed, and passes buttons and axes through the
 * two mapping functions, which drop those without a counterpart. SDL must have its game controller
 * subsystem running for these events to come.
 */
#include "platform/backends/sdl/game_controllers.h"

#include <algorithm>

#include "platform/app/application.h"

namespace falvik {

std::optional<TPadButton> PadButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return TPadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return TPadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return TPadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return TPadButton::North;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return TPadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return TPadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return TPadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return TPadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return TPadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return TPadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
        return TPadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return TPadButton::Back;
    default:
        return std::nullopt;
    }
}

std::optional<TPadAxis> PadAxisFromSdl(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return TPadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return TPadAxis::LeftY;
    default:
        return std::nullopt;
    }
}

// SDL's range is lopsided: 32767 gives exactly 1.0, but -32768 would give about -1.00003, so the
// low end is clamped to -1.0.
double PadAxisValueFromSdl(Sint16 value) {
    return std::max(-1.0, value / 32767.0);
}

bool ReportGameControllerEvent(const SDL_Event& event) {
    switch (event.type) {
    // In this event the number is a device index; in the others it is the pad's instance id, which
    // Application receives.
    case SDL_CONTROLLERDEVICEADDED:
        // Not kept: closed when it is unplugged (below), or by SDL_Quit.
        static_cast<void>(SDL_GameControllerOpen(event.cdevice.which));
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Null if the pad was never opened, for example because opening failed; the removal is
        // still passed on.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        Application.PadRemoved(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = PadButtonFromSdl(event.cbutton.button)) {
            Application.PadButton(event.cbutton.which, *button,
                                  event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        // True even for a button without a mapping: the result says that the event was a
        // controller's, not that it had an effect.
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (const auto axis = PadAxisFromSdl(event.caxis.axis)) {
            Application.PadAxis(event.caxis.which, *axis, PadAxisValueFromSdl(event.caxis.value));
        }
        return true;
    default:
        return false;
    }
}

} // namespace falvik
