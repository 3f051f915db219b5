#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"
#include "support/x_session.h"

namespace falvik::support {

// A private Wayland compositor: weston with its desktop shell, shown through
// its X11 backend in a private X server with no window manager. Its output
// fills the X screen, so the X server's screen is the compositor's, keys and
// pointer sent to the X server reach the compositor's clients, and their
// windows are read back from the X screen. The runtime directory holding its
// socket is private and removed with it. At a scale above 1 the output is as
// many times denser: the same 1024 x 768 pixels, fewer points.
class WestonSession {
public:
    explicit WestonSession(int scale = 1);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    const XSession& X() const { return X_; }

    // What a client needs in its environment to find this compositor (and no
    // other), as NAME=value.
    std::vector<std::string> ClientEnvironment() const;

    // The whole output as it shows now, with the pointer on the panel.
    void Screenshot(TBitmap& into) const;

    // Presses the left button at one point and lets go at another, moving
    // there in steps; with super held, as the shell's binding that moves any
    // window. Given arrived, lets go once it holds (a busy compositor may not
    // have followed the last moves yet), or after 5 s.
    void Drag(TPoint from, TPoint to, bool withSuper = false,
              const std::function<bool()>& arrived = {}) const;

    // Ends the compositor with a signal, as a crash (SIGKILL) or a logout
    // (SIGTERM) would, and waits until it has gone.
    void EndCompositor(int signal);

    // The height of the shell's panel at the top of the output, at scale 1.
    static constexpr int PanelHeight = 32;

private:
    void Stop();
    // Waits until the output has not changed for a while.
    void WaitUntilStill() const;

    XSession X_{XSession::Options{.WindowManager = false}};
    std::filesystem::path RuntimeDirectory_;
    int WestonPid_ = -1;
    mutable bool PointerParked_ = false;

    void EnterThePointer();
};

} // namespace falvik::support
