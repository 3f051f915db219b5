#include "platform/backends/sdl/x11_display.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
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

// A positive number written whole ("2", "192", "144.0"); 0 for anything else.
double PositiveNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && *end == '\0' && value > 0 ? value : 0;
}

// The resources' Xft.dpi; 0 where none is set or the display cannot be
// opened (SDL then says why itself).
double XftDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display); resources != nullptr) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        if (database != nullptr &&
            XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) != 0) {
            dpi = PositiveNumber(value.addr);
        }
        XrmDestroyDatabase(database);
    }
    XCloseDisplay(display);
    return dpi;
}

} // namespace

double X11DesktopScale() {
    const double whole = PositiveNumber(std::getenv("GDK_SCALE"));
    if (whole >= 1 && whole == static_cast<int>(whole)) {
        return whole;
    }
    const double dpi = XftDpi();
    return dpi > 0 ? dpi / 96 : 1.0;
}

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
