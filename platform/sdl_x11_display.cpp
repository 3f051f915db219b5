#include "platform/sdl_x11_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace falvik {
namespace {

// Xlib ends the program itself if this returns; nothing may touch the display
// any more, nor run the destructors that would, so it ends here at once.
int ReportLostDisplay(Display* display) {
    std::fprintf(stderr, "falvik: lost the connection to display \"%s\"\n", DisplayString(display));
    _exit(1);
}

} // namespace

void ExitInOneLineWhenTheX11DisplayIsLost() {
    XSetIOErrorHandler(ReportLostDisplay);
}

} // namespace falvik
