#include "platform/backends/sdl/x11_display.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace falvik {
namespace {

// The X server went away. Xlib ends the program itself if this returns, and
// nothing may touch the display any more, nor run the destructors that would:
// one line, and the end at once.
int ReportLostDisplay(Display* display) {
    std::fprintf(stderr, "falvik: lost the connection to display \"%s\"\n", DisplayString(display));
    _exit(1);
}

// A request the server refused. SDL wakes its own event wait with a message
// to one of its windows, sent on a second connection; when that window has
// just been destroyed (the help message closing, the game quitting) the
// server refuses it, and nothing is lost: the game goes on (or finishes
// quitting). Any other refusal is a fault the game cannot mend: one line, and
// the end at once, as for a lost display.
int HandleRefusedRequest(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    char reason[160] = "";
    XGetErrorText(display, error->error_code, reason, sizeof reason);
    std::fprintf(stderr, "falvik: the X server refused request %d: %s\n", error->request_code,
                 reason);
    _exit(1);
}

} // namespace

int ScreenNumberOf(const std::string& displayName) {
    const std::size_t colon = displayName.rfind(':');
    const std::size_t dot = displayName.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) {
        return 0;
    }
    return std::atoi(displayName.c_str() + dot + 1);
}

void HandleX11ErrorsOurselves() {
    XSetIOErrorHandler(ReportLostDisplay);
    XSetErrorHandler(HandleRefusedRequest);
}

} // namespace falvik
