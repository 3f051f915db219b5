// What the run-time measurements (bench/measure) ask of the X server, as a
// player's desktop would see it:
//   x_probe wm                      waits for the window manager to run
//   x_probe window PID              waits for the process's window, prints its
//                                   client size as "WIDTH HEIGHT"
//   x_probe keys PID KEYSYM...      focuses that window and presses and
//                                   releases each key (F2, Escape ...)
//   x_probe first-frame MS PROGRAM [ARGUMENTS...]
//                                   starts the program, watches its window for
//                                   MS milliseconds and prints the milliseconds
//                                   from the start until the window first
//                                   showed what it shows at the end (looked
//                                   at every 2 ms); then ends the program
//   x_probe latency PID COUNT KEYSYM...
//                                   focuses that window and presses the keys
//                                   in turn, COUNT presses in all; prints for
//                                   each press the milliseconds from sending
//                                   it to the first changed pixel of the
//                                   window in the server, one per line
// Before Xlib's headers, whose macros (None, Bool) gtest's would trip over.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/x_session.h"

namespace {

using falvik::support::XSession;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "x_probe: %s\n", what.c_str());
    std::exit(1);
}

Window WaitForWindow(const XSession& x, pid_t pid) {
    std::optional<Window> window;
    if (!falvik::support::WaitFor([&] { return (window = x.WindowOfProcess(pid)).has_value(); },
                                  20s))
        Fail("no window of process " + std::to_string(pid) + " appeared");
    return *window;
}

// The window's pixels as the screen shows them, as the server sends them;
// empty while they cannot be read.
std::vector<char> Pixels(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<char> pixels(image->data,
                             image->data + static_cast<std::ptrdiff_t>(image->bytes_per_line) *
                                               image->height);
    XDestroyImage(image);
    return pixels;
}

int PrintSize(const XSession& x, pid_t pid) {
    const XSession::Geometry size = x.WindowGeometry(WaitForWindow(x, pid));
    std::printf("%d %d\n", size.Width, size.Height);
    return 0;
}

int PressKeys(const XSession& x, pid_t pid, char** names, int count) {
    x.Focus(WaitForWindow(x, pid));
    for (int i = 0; i < count; ++i) {
        const KeySym keysym = XStringToKeysym(names[i]);
        if (keysym == NoSymbol)
            Fail(std::string("unknown key ") + names[i]);
        x.Key(keysym);
    }
    XSync(x.Dpy(), False);
    return 0;
}

int TimeFirstFrame(const XSession& x, int watchMilliseconds, char** program) {
    Display* const display = x.Dpy();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(program[0], program);
        _exit(127);
    }
    const auto end = start + std::chrono::milliseconds(watchMilliseconds);
    std::optional<Window> window;
    std::vector<char> shown;
    auto shownSince = start;
    while (Clock::now() < end) {
        if (!window)
            window = x.WindowOfProcess(pid);
        if (window) {
            std::vector<char> pixels = Pixels(display, *window);
            if (!pixels.empty() && pixels != shown) {
                shownSince = Clock::now();
                shown = std::move(pixels);
            }
        }
        // Each look costs the server and this probe a copy of the window: often
        // enough to time a start of some tens of milliseconds, rarely enough to
        // leave the machine to the program.
        std::this_thread::sleep_for(2ms);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (shown.empty())
        Fail(std::string(program[0]) + " showed no window");
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(shownSince - start).count());
    return 0;
}

// Waits up to the deadline for the next event; false when none came.
bool NextEvent(Display* display, Clock::time_point deadline, XEvent& event) {
    while (XPending(display) == 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

// The server reports every drawing into the window (the damage extension),
// so no polling loads the machine while the program works; a report counts
// once the window's pixels differ from those before the press. A press that
// changes nothing within a second is counted as missed, on stderr.
int TimeKeyToScreen(const XSession& x, pid_t pid, int count, char** names, int nameCount) {
    Display* const display = x.Dpy();
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        Fail("the X server has no damage extension");
    std::vector<KeyCode> codes;
    for (int i = 0; i < nameCount; ++i) {
        const KeySym keysym = XStringToKeysym(names[i]);
        if (keysym == NoSymbol)
            Fail(std::string("unknown key ") + names[i]);
        codes.push_back(XKeysymToKeycode(display, keysym));
    }
    const Window window = WaitForWindow(x, pid);
    x.Focus(window);
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    int missed = 0;
    for (int press = 0; press < count; ++press) {
        // What the last press drew has settled: its reports are dropped.
        std::this_thread::sleep_for(50ms);
        XEvent event;
        while (XPending(display) > 0)
            XNextEvent(display, &event);
        XDamageSubtract(display, damage, None, None);
        const std::vector<char> before = Pixels(display, window);
        const KeyCode code = codes[static_cast<std::size_t>(press) % codes.size()];
        const auto sent = Clock::now();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        std::optional<Clock::time_point> changed;
        const auto deadline = sent + 1s;
        while (!changed && NextEvent(display, deadline, event)) {
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const auto reported = Clock::now();
            XDamageSubtract(display, damage, None, None);
            if (Pixels(display, window) != before)
                changed = reported;
        }
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        if (changed)
            std::printf("%.2f\n",
                        std::chrono::duration<double, std::milli>(*changed - sent).count());
        else
            ++missed;
    }
    XDamageDestroy(display, damage);
    XSync(display, False);
    if (missed > 0)
        std::fprintf(stderr, "x_probe: %d of %d presses changed nothing\n", missed, count);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: x_probe wm | window PID | keys PID KEYSYM... | "
                     "first-frame MS PROGRAM [ARGUMENTS...] | latency PID COUNT KEYSYM...\n");
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        Fail("no display: DISPLAY is not set");
    const std::string command = argv[1];
    try {
        // The measurements' X server, with its window manager.
        const XSession x({.Existing = display});
        if (command == "wm") {
            x.WaitForWindowManager();
            return 0;
        }
        if (argc < 3)
            Fail("too few arguments for " + command);
        if (command == "window")
            return PrintSize(x, static_cast<pid_t>(std::atoi(argv[2])));
        if (command == "keys")
            return PressKeys(x, static_cast<pid_t>(std::atoi(argv[2])), argv + 3, argc - 3);
        if (command == "latency" && argc >= 5)
            return TimeKeyToScreen(x, static_cast<pid_t>(std::atoi(argv[2])), std::atoi(argv[3]),
                                   argv + 4, argc - 4);
        if (command == "first-frame" && argc >= 4)
            return TimeFirstFrame(x, std::atoi(argv[2]), argv + 3);
    } catch (const std::runtime_error& error) {
        Fail(error.what());
    }
    Fail("unknown command " + command);
}
