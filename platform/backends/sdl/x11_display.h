#pragma once

#include <string>

namespace falvik {

// The screen that an X display name ("host:display.screen") names: 0 when it
// names none.
int ScreenNumberOf(const std::string& displayName);

// Xlib's own handlers end the program from inside whichever call noticed the
// trouble, after several lines of their own, and run the exit handlers while
// SDL is still in the middle of that call. These replace them. Installed
// before SDL_Init, which keeps them as its fallback and restores them when it
// closes the display.
void HandleX11ErrorsOurselves();

} // namespace falvik
