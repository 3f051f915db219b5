#include "support/weston_session.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/run_command.h"

namespace falvik::support {
namespace {

using namespace std::chrono_literals;

constexpr const char* SocketName = "falvik-wayland";
const XSession::Geometry WholeScreen{0, 0, 1024, 768};

// Whether the desktop shell has drawn its background and its panel.
bool ShellShows(const XSession& x) {
    TBitmap screen;
    x.Screenshot(WholeScreen, screen);
    return screen.Pixel(512, 10) != clBlack && screen.Pixel(512, 400) != clBlack;
}

} // namespace

WestonSession::WestonSession(int scale) {
    std::string directory = "/tmp/falvik-weston-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) // made private to us, as a runtime directory must be
        throw std::runtime_error("cannot make a runtime directory");
    RuntimeDirectory_ = directory;
    const std::string log = (RuntimeDirectory_ / "weston.log").string();
    // No idle time, or the shell would blank and lock the output; no
    // animations, so that what shows is final.
    const std::string config = (RuntimeDirectory_ / "weston.ini").string();
    std::ofstream(config) << "[core]\nidle-time=0\n"
                             "[shell]\nstartup-animation=none\nanimation=none\n"
                             "close-animation=none\nfocus-animation=none\n";
    WestonPid_ = fork();
    if (WestonPid_ == 0) {
        setenv("DISPLAY", X_.DisplayName().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        ExecInChild({"weston", "--backend=x11-backend.so", "--use-pixman", "--config=" + config,
                     std::string("--socket=") + SocketName,
                     "--width=" + std::to_string(WholeScreen.Width / scale),
                     "--height=" + std::to_string(WholeScreen.Height / scale),
                     "--scale=" + std::to_string(scale), "--log=" + log});
    }
    const bool ready = WaitFor(
        [&] { return std::filesystem::exists(RuntimeDirectory_ / SocketName) && ShellShows(X_); },
        20s);
    if (!ready) {
        Stop(); // the destructor does not run when the constructor fails
        throw std::runtime_error("weston did not start (is weston installed?)");
    }
    WaitUntilStill(); // the shell fades its output in
    EnterThePointer();
}

// Weston follows the X pointer only once it has seen it enter its window. The
// pointer starts inside that window, which covers the whole screen, and X
// need not say so: the pointer is taken into a small window of ours above it
// and back out, so that weston sees it leave and enter.
void WestonSession::EnterThePointer() {
    const Window aside = X_.OpenOtherWindow({0, 0, 8, 8});
    XSelectInput(X_.Dpy(), aside, EnterWindowMask);
    X_.MoveMouse(4, 4);
    XEvent event;
    WaitFor([&] { return XCheckTypedWindowEvent(X_.Dpy(), aside, EnterNotify, &event) != 0; }, 5s);
    X_.MoveMouse(WholeScreen.Width / 2, PanelHeight / 2);
    XDestroyWindow(X_.Dpy(), aside);
    XSync(X_.Dpy(), False);
    PointerParked_ = true; // on the panel, as the screenshots want it
}

WestonSession::~WestonSession() {
    Stop();
}

void WestonSession::EndCompositor(int signal) {
    if (WestonPid_ > 0) {
        kill(WestonPid_, signal);
        waitpid(WestonPid_, nullptr, 0);
        WestonPid_ = -1;
    }
}

void WestonSession::Stop() {
    EndCompositor(SIGTERM);
    std::error_code ignored;
    std::filesystem::remove_all(RuntimeDirectory_, ignored);
}

std::vector<std::string> WestonSession::ClientEnvironment() const {
    return {std::string("WAYLAND_DISPLAY=") + SocketName,
            "XDG_RUNTIME_DIR=" + RuntimeDirectory_.string()};
}

void WestonSession::WaitUntilStill() const {
    TBitmap frames[2];
    int next = 0;
    auto still = std::chrono::steady_clock::now();
    WaitFor(
        [&] {
            X_.Screenshot(WholeScreen, frames[next]);
            next = 1 - next;
            const bool same =
                frames[0].Width() > 0 && frames[1].Width() > 0 &&
                std::equal(frames[0].ScanLine(0),
                           frames[0].ScanLine(0) + frames[0].Width() * frames[0].Height(),
                           frames[1].ScanLine(0));
            const auto now = std::chrono::steady_clock::now();
            if (!same)
                still = now;
            return now - still >= 200ms; // a dozen of the output's frames
        },
        5s);
}

void WestonSession::Screenshot(TBitmap& into) const {
    if (!PointerParked_) {
        // The compositor draws the pointer itself: on the panel it hides
        // nothing of the windows.
        X_.MoveMouse(WholeScreen.Width / 2, PanelHeight / 2);
        WaitUntilStill();
        PointerParked_ = true;
    }
    X_.Screenshot(WholeScreen, into);
}

void WestonSession::Drag(TPoint from, TPoint to, bool withSuper,
                         const std::function<bool()>& arrived) const {
    PointerParked_ = false;
    X_.MoveMouse(from.X, from.Y);
    if (withSuper)
        X_.Press(XK_Super_L);
    X_.MouseButton(true);
    for (int step = 1; step <= 10; ++step) {
        std::this_thread::sleep_for(20ms);
        X_.MoveMouse(from.X + (to.X - from.X) * step / 10, from.Y + (to.Y - from.Y) * step / 10);
    }
    std::this_thread::sleep_for(100ms);
    if (arrived) {
        // Screenshots meanwhile leave the pointer where it holds the window.
        PointerParked_ = true;
        WaitFor(arrived, 5s);
        PointerParked_ = false;
    }
    X_.MouseButton(false);
    if (withSuper)
        X_.Release(XK_Super_L);
}

} // namespace falvik::support
