#include "platform/sdl_x11_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace falvik {
namespace {

// The X server went away. Xlib ends the program itself if this returns, and
// nothing may touch the display any more, nor run the destructors that would:
// one line, and the end at once.
int ReportLostDisplay(Display* display) {
    std::fprintf(stderr, "falvik: lost the connection to display \"%s\"\n", DisplayString(display));
    _exit(1);
}

// A request the server refused. The game sends none itself; SDL's wake-up
// message to a window it has just destroyed is refused when the game quits at
// its fastest pace. One refused request leaves the connection usable, so the
// game goes on (or finishes quitting) as if it had not been sent.
int IgnoreRefusedRequest(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void HandleX11ErrorsOurselves() {
    XSetIOErrorHandler(ReportLostDisplay);
    XSetErrorHandler(IgnoreRefusedRequest);
}

} // namespace falvik
