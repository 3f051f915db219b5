#pragma once

#include <SDL.h>

#include <optional>

#include "platform/app/desktop_events.h"
#include "platform/input/pad_layout.h"

namespace falvik {

// SDL's game controllers as the core's pads: a pad plugged in is opened
// (SDL knows the layout of most pads, handheld PCs' built-in controls
// included), its buttons and left stick reported in the standard layout,
// and its removal reported. SDL's pad numbers are its instance ids.
//
// With no pad plugged in, SDL 2.26 waits on the display's connection alone:
// the stopped game stays asleep. While a pad is open, SDL's wait polls the
// pad's state every millisecond (docs/performance.md has the figures).

// The standard-layout button of an SDL_GameControllerButton; empty for a
// button the game does not use (the sticks' clicks, the guide button).
std::optional<PadButton> PadButtonFromSdl(Uint8 button);
// The axis of an SDL_GameControllerAxis; empty for the right stick and the
// triggers.
std::optional<PadAxis> PadAxisFromSdl(Uint8 axis);
// SDL's -32768..32767 as the core's -1..1.
double PadAxisValueFromSdl(Sint16 value);

// Reports a game controller's event to events, opening and closing the
// controller as it comes and goes. False for an event of another kind.
bool ReportGameControllerEvent(const SDL_Event& event, DesktopEvents& events);

} // namespace falvik
