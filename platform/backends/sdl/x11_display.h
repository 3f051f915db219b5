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

// The scale the X desktop gives its programs, the same on every screen:
// GDK_SCALE where it is set (a whole number), else the resources' Xft.dpi
// over 96 (192: 2.0, as a desktop's 200 % sets it), else 1.0. Reads the
// resources through a connection of its own to the display SDL is about to
// open.
double X11DesktopScale();

} // namespace falvik
