#include "platform/app/console.h"

namespace falvik {

std::string_view BackendEnvironmentHelp() {
    return "  DISPLAY          the X display to play on\n"
           "  WAYLAND_DISPLAY  the Wayland display, when DISPLAY is not set\n"
           "  XDG_RUNTIME_DIR  the folder of the Wayland display's socket\n"
           "  SDL_VIDEODRIVER  wayland: play on Wayland where both are there\n"
           "                   (X11 comes first otherwise)\n";
}

// A Linux program's output already goes wherever it was started from.
void AttachStartingConsole() {}

} // namespace falvik
