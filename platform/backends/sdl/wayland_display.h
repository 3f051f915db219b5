#pragma once

#include <string>

namespace falvik {

// Why no compositor can be reached on the Wayland display of that name (as
// WAYLAND_DISPLAY gives it), in a few words; empty when one answers. SDL says
// only "wayland not available" for all of these.
std::string WaylandDisplayProblem(const std::string& display);

// SDL's Wayland driver reports a lost compositor only by SDL_QUIT, as if the
// player had closed the game. Installed once SDL has started on the display
// of that name, this watches SDL's events: when SDL_QUIT comes and SDL's
// connection has failed, the game ends at once with one line and status 1,
// as for a lost X server (nothing may touch the connection any more).
void EndTheGameWhenTheWaylandDisplayIsLost(const std::string& display);

} // namespace falvik
