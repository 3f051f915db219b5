#include "support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/run_command.h"

namespace falvik::support {
namespace {

int Spawn(const std::vector<std::string>& argv, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        // Quiet helpers: their chatter is not the game's.
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        ExecInChild(argv);
    }
    return pid;
}

void Stop(int pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

Atom AtomOf(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// Reads a window property of 32-bit items (longs on the client side).
std::vector<unsigned long> Property(Display* d, Window w, Atom property, Atom type) {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* items = reinterpret_cast<unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

} // namespace

bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ready();
}

XSession::XSession(WindowManager manager) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    XvfbPid_ = fork();
    if (XvfbPid_ == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it picked once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (is xvfb installed?)");
    DisplayName_ = ":" + number;
    Display_ = XOpenDisplay(DisplayName_.c_str());
    if (Display_ == nullptr)
        throw std::runtime_error("cannot open " + DisplayName_);
    if (manager == WindowManager::Absent)
        return;

    WindowManagerPid_ = Spawn({"openbox", "--sm-disable"}, DisplayName_);
    const Atom check = AtomOf(Display_, "_NET_SUPPORTING_WM_CHECK");
    const bool managed = WaitFor(
        [&] { return !Property(Display_, DefaultRootWindow(Display_), check, XA_WINDOW).empty(); },
        std::chrono::seconds(10));
    if (!managed)
        throw std::runtime_error("openbox did not start (is openbox installed?)");
}

XSession::~XSession() {
    if (Display_ != nullptr)
        XCloseDisplay(Display_);
    Stop(WindowManagerPid_);
    Stop(XvfbPid_);
}

void XSession::KillServer() {
    // Our own connection goes first: Xlib ends a client whose server is gone.
    XCloseDisplay(Display_);
    Display_ = nullptr;
    kill(XvfbPid_, SIGKILL);
    waitpid(XvfbPid_, nullptr, 0);
    XvfbPid_ = -1;
}

std::vector<Window> XSession::ClientWindows() const {
    const auto ids = Property(Display_, DefaultRootWindow(Display_),
                              AtomOf(Display_, "_NET_CLIENT_LIST"), XA_WINDOW);
    return {ids.begin(), ids.end()};
}

int XSession::WindowPid(Window window) const {
    const auto pid = Property(Display_, window, AtomOf(Display_, "_NET_WM_PID"), XA_CARDINAL);
    return pid.empty() ? -1 : static_cast<int>(pid[0]);
}

std::string XSession::WindowTitle(Window window) const {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(Display_, window, AtomOf(Display_, "_NET_WM_NAME"), 0, 256, False,
                           AtomOf(Display_, "UTF8_STRING"), &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

XSession::Geometry XSession::WindowGeometry(Window window) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(Display_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(Display_, window, DefaultRootWindow(Display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

bool XSession::HasWindowManagerFrame(Window window) const {
    const auto extents =
        Property(Display_, window, AtomOf(Display_, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    for (unsigned long e : extents)
        if (e != 0)
            return true;
    return false;
}

void XSession::Screenshot(const Geometry& area, TBitmap& into) const {
    XSync(Display_, False);
    XImage* image = XGetImage(Display_, DefaultRootWindow(Display_), area.X, area.Y,
                              static_cast<unsigned>(area.Width), static_cast<unsigned>(area.Height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error("XGetImage failed");
    into.SetSize(area.Width, area.Height);
    for (int y = 0; y < area.Height; ++y)
        for (int x = 0; x < area.Width; ++x)
            into.ScanLine(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
}

void XSession::Press(unsigned long keysym) const {
    XTestFakeKeyEvent(Display_, XKeysymToKeycode(Display_, keysym), True, CurrentTime);
    XFlush(Display_);
}

void XSession::Release(unsigned long keysym) const {
    XTestFakeKeyEvent(Display_, XKeysymToKeycode(Display_, keysym), False, CurrentTime);
    XFlush(Display_);
}

void XSession::Key(unsigned long keysym) const {
    Press(keysym);
    Release(keysym);
    // A release followed within 2 ms by a press of the same key reads as the
    // system's auto-repeat; no hand types that fast.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void XSession::MoveMouse(int x, int y) const {
    XTestFakeMotionEvent(Display_, -1, x, y, CurrentTime);
    XFlush(Display_);
}

void XSession::MouseButton(bool down) const {
    XTestFakeButtonEvent(Display_, 1, down ? True : False, CurrentTime);
    XFlush(Display_);
}

void XSession::Focus(Window window) const {
    XSetInputFocus(Display_, window, RevertToParent, CurrentTime);
    XSync(Display_, False);
}

} // namespace falvik::support
