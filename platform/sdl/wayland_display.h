#pragma once

#include <string>

namespace falvik {

// Why no compositor can be reached on the Wayland display of that name (as
// WAYLAND_DISPLAY gives it), in a few words; empty when one answers. SDL says
// only "wayland not available" for all of these.
std::string WaylandDisplayProblem(const std::string& display);

} // namespace falvik
