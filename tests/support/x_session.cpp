// Before Xlib's headers, whose macros (None, Bool) gtest's would trip over.
#include <gtest/gtest.h>

#include "support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/run_command.h"

namespace falvik::support {
namespace {

// Returns the child's pid for Stop to end later. An empty display leaves the inherited DISPLAY as
// it is.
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

// The check matters: kill takes 0 as the caller's whole process group and -1 as every process it
// may signal. Waiting afterwards leaves no zombie behind.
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
    // A missing property, one of another type and a vanished window all end as an empty vector, so
    // callers need only test for that. The length counts 32-bit units, which limits the result to
    // 1024 items.
    if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        // Only format 32 is laid out as longs; items of 8 or 16 bits would be misread through this
        // cast.
        if (format == 32) {
            const auto* items = reinterpret_cast<unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

// The tests look at windows that may vanish at any moment (a message closing,
// the game quitting): a request about one that is gone is no failure.
int IgnoreVanishedWindows(Display*, XErrorEvent* error) {
    // Returning lets the test go on, where Xlib's default handler would end the process. The
    // failed call then reports through its own result, which callers have to check.
    if (error->error_code == BadWindow || error->error_code == BadDrawable ||
        error->error_code == BadMatch)
        return 0;
    ADD_FAILURE() << "X error " << static_cast<int>(error->error_code) << " for request "
                  << static_cast<int>(error->request_code);
    return 0;
}

} // namespace

// Polls ready about every 5 ms on the calling thread, so a slow ready can overrun the limit.
bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline: it catches what came true during the final sleep, and
    // means that ready is asked at least once even with a limit of zero.
    return ready();
}

XSession::XSession(const Options& options) : WindowManager_(options.WindowManager) {
    // The handler holds for the whole process, not just for this display.
    XSetErrorHandler(IgnoreVanishedWindows);
    // A display that already runs is only connected to: neither a server nor a window manager is
    // started for it.
    if (!options.Existing.empty()) {
        DisplayName_ = options.Existing;
        Display_ = XOpenDisplay(DisplayName_.c_str());
        if (Display_ == nullptr)
            throw std::runtime_error("cannot open " + DisplayName_);
        return;
    }
    // Carries the display number from Xvfb to us. The write end stays open across exec, and its
    // descriptor number is given to -displayfd.
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    XvfbPid_ = fork();
    if (XvfbPid_ == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // With -displayfd the server picks a free display number itself, so sessions can run side
        // by side. With -noreset it keeps its state when its last client disconnects.
        std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-nolisten", "tcp",        "-noreset"};
        for (std::size_t screen = 0; screen < options.Screens.size(); ++screen) {
            argv.insert(argv.end(), {"-screen", std::to_string(screen), options.Screens[screen]});
        }
        ExecInChild(argv);
    }
    // With our copy closed, the read below ends if Xvfb exits without writing, instead of blocking
    // for ever.
    close(fds[1]);
    // Xvfb writes the display number it picked once it accepts connections.
    std::string number;
    char c;
    // Reads up to the newline: "99" and a newline make the display ":99". An empty number means
    // that the pipe closed first.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (is xvfb installed?)");
    DisplayName_ = ":" + number;
    Display_ = XOpenDisplay(DisplayName_.c_str());
    if (Display_ == nullptr)
        throw std::runtime_error("cannot open " + DisplayName_);
    if (!WindowManager_)
        return;
    WindowManagerPid_ = Spawn({"openbox", "--sm-disable"}, DisplayName_);
    WaitForWindowManager();
}

// Returns once the window manager demonstrably manages windows, in two steps: it has announced
// itself on the root window, then it has listed a probe window. Throws if either fails to happen.
void XSession::WaitForWindowManager() const {
    const Atom check = AtomOf(Display_, "_NET_SUPPORTING_WM_CHECK");
    const bool managed = WaitFor(
        [&] { return !Property(Display_, DefaultRootWindow(Display_), check, XA_WINDOW).empty(); },
        std::chrono::seconds(10));
    if (!managed)
        throw std::runtime_error("the window manager did not start (is openbox installed?)");
    // Openbox names itself before it manages windows, and a window whose map
    // request reaches it then is never mapped at all (SDL waits for that
    // forever). Ready is when a window of ours, mapped again until it is,
    // shows up in its client list.
    const Window probe =
        XCreateSimpleWindow(Display_, DefaultRootWindow(Display_), 0, 0, 1, 1, 0, 0, 0);
    const Atom clientList = AtomOf(Display_, "_NET_CLIENT_LIST");
    bool ready = false;
    // At most 20 attempts of 500 ms, so about 10 s in all.
    for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
        // Mapping a mapped window does nothing, so it is unmapped first to make each attempt a new
        // request.
        XUnmapWindow(Display_, probe);
        XMapWindow(Display_, probe);
        XFlush(Display_);
        ready = WaitFor(
            [&] {
                const auto clients =
                    Property(Display_, DefaultRootWindow(Display_), clientList, XA_WINDOW);
                return std::find(clients.begin(), clients.end(), probe) != clients.end();
            },
            std::chrono::milliseconds(500));
    }
    // Removed before the result is judged, so that the probe is gone for the tests and on failure
    // alike.
    XDestroyWindow(Display_, probe);
    XSync(Display_, False);
    if (!ready)
        throw std::runtime_error("the window manager does not manage windows");
}

XSession::~XSession() {
    // Null after KillServer, which has closed the connection already.
    if (Display_ != nullptr)
        XCloseDisplay(Display_);
    // The window manager goes before the server it is connected to.
    Stop(WindowManagerPid_);
    Stop(XvfbPid_);
}

void XSession::KillServer() {
    // Our own connection goes first: Xlib ends a client whose server is gone.
    XCloseDisplay(Display_);
    // From here on the methods that talk to the server must not be called; the null tells the
    // destructor that there is nothing to close.
    Display_ = nullptr;
    kill(XvfbPid_, SIGKILL);
    waitpid(XvfbPid_, nullptr, 0);
    // The pid has been reaped, and -1 makes the destructor's Stop pass over it.
    XvfbPid_ = -1;
}

// Lists the application windows of all screens. The window manager's own list serves for the
// default screen when there is one; on other screens the root's children are searched.
std::vector<Window> XSession::ClientWindows() const {
    std::vector<Window> clients;
    const Atom pid = AtomOf(Display_, "_NET_WM_PID");
    for (int screen = 0; screen < ScreenCount(Display_); ++screen) {
        const Window root = RootWindow(Display_, screen);
        if (WindowManager_ && screen == DefaultScreen(Display_)) {
            const auto ids =
                Property(Display_, root, AtomOf(Display_, "_NET_CLIENT_LIST"), XA_WINDOW);
            clients.insert(clients.end(), ids.begin(), ids.end());
            continue;
        }
        // With no window manager to put frames around them, top-level windows are direct children
        // of the root.
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(Display_, root, &rootReturn, &parent, &children, &count) == 0)
            continue;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            // Leaves out hidden windows, override-redirect ones such as menus and tooltips, and
            // those that name no process, as the windows of OpenOtherWindow do not. A child that
            // vanished since the query fails the first test.
            if (XGetWindowAttributes(Display_, children[i], &attributes) &&
                attributes.map_state == IsViewable && !attributes.override_redirect &&
                !Property(Display_, children[i], pid, XA_CARDINAL).empty())
                clients.push_back(children[i]);
        }
        XFree(children);
    }
    return clients;
}

int XSession::WindowPid(Window window) const {
    const auto pid = Property(Display_, window, AtomOf(Display_, "_NET_WM_PID"), XA_CARDINAL);
    // No real process has the pid -1, so a window without the property matches none.
    return pid.empty() ? -1 : static_cast<int>(pid[0]);
}

// Gives the first match in the order of ClientWindows. The map state is tested here too, because a
// window manager's list also holds minimised windows.
std::optional<Window> XSession::WindowOfProcess(int pid) const {
    for (const Window window : ClientWindows()) {
        XWindowAttributes attributes{};
        if (WindowPid(window) == pid && XGetWindowAttributes(Display_, window, &attributes) &&
            attributes.map_state == IsViewable)
            return window;
    }
    return std::nullopt;
}

std::string XSession::WindowTitle(Window window) const {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so 256 reads up to 1024 bytes. A window that has only the
    // older WM_NAME gives an empty title.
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
    // The position in attributes is relative to the parent, which may be a window manager's frame;
    // translating the corner 0, 0 to the root gives the place on the screen.
    XTranslateCoordinates(Display_, window, attributes.root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

XSession::Geometry XSession::OuterGeometry(Window window) const {
    Geometry g = WindowGeometry(window);
    const auto extents = // left, right, top, bottom
        Property(Display_, window, AtomOf(Display_, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    // A client of 300 x 200 at 100, 100 with extents 1, 1, 20, 5 becomes 302 x 225 at 99, 80.
    // Without the property the client's own geometry stands.
    if (extents.size() == 4) {
        g.X -= static_cast<int>(extents[0]);
        g.Y -= static_cast<int>(extents[2]);
        g.Width += static_cast<int>(extents[0] + extents[1]);
        g.Height += static_cast<int>(extents[2] + extents[3]);
    }
    return g;
}

// The result need not be a window: X also answers None or PointerRoot.
Window XSession::FocusedWindow() const {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(Display_, &focus, &revertTo);
    return focus;
}

// Extents that are all zero count as no frame, just like a missing property.
bool XSession::HasWindowManagerFrame(Window window) const {
    const auto extents =
        Property(Display_, window, AtomOf(Display_, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    for (unsigned long e : extents)
        if (e != 0)
            return true;
    return false;
}

// Copies an area of the default screen's root, with whatever windows show there. The area must lie
// within the screen, or the server refuses it and this throws.
void XSession::Screenshot(const Geometry& area, TBitmap& into) const {
    XSync(Display_, False);
    XImage* image = XGetImage(Display_, DefaultRootWindow(Display_), area.X, area.Y,
                              static_cast<unsigned>(area.Width), static_cast<unsigned>(area.Height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error("XGetImage failed");
    into.SetSize(area.Width, area.Height);
    // Keeps the low 24 bits, so 0xFF102030 is stored as 0x102030 and compares equal to a plain
    // colour.
    for (int y = 0; y < area.Height; ++y)
        for (int x = 0; x < area.Width; ++x)
            into.ScanLine(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
}

// The key stays down until Release, so a modifier can be held around other keys. Only the key is
// looked up, not its shift level: XK_A and XK_a press the same one.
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
    // -1 means the screen the pointer is on now; x and y are absolute there.
    XTestFakeMotionEvent(Display_, -1, x, y, CurrentTime);
    XFlush(Display_);
}

void XSession::MouseButton(bool down) const {
    // Button 1 is the left one in the usual mapping.
    XTestFakeButtonEvent(Display_, 1, down ? True : False, CurrentTime);
    XFlush(Display_);
}

void XSession::Focus(Window window) const {
    // Sets the focus directly, without asking the window manager. The window must be viewable:
    // otherwise the server answers BadMatch, which our error handler passes over, and the focus
    // stays where it was.
    XSetInputFocus(Display_, window, RevertToParent, CurrentTime);
    XSync(Display_, False);
}

// The window belongs to this session's connection and goes when that closes, unless the caller
// destroys it sooner.
Window XSession::OpenOtherWindow(const Geometry& where) {
    const Window window = XCreateSimpleWindow(
        Display_, DefaultRootWindow(Display_), where.X, where.Y, static_cast<unsigned>(where.Width),
        static_cast<unsigned>(where.Height), 0, 0, WhitePixel(Display_, DefaultScreen(Display_)));
    XStoreName(Display_, window, "other");
    XSizeHints hints{};
    // Position and size marked as the user's choice are ones that a window manager is expected to
    // respect rather than place the window itself.
    hints.flags = USPosition | USSize; // where the player put it
    hints.x = where.X;
    hints.y = where.Y;
    hints.width = where.Width;
    hints.height = where.Height;
    XSetWMNormalHints(Display_, window, &hints);
    // Selecting these events here also stops clicks and keys from propagating to the windows above
    // it in the tree.
    XSelectInput(Display_, window, ButtonPressMask | KeyPressMask);
    XMapWindow(Display_, window);
    XSync(Display_, False);
    return window;
}

} // namespace falvik::support
