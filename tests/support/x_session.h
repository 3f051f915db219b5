#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace falvik::support {

// Polls until ready() or the time is up; true if ready.
bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit);

// A private X server (Xvfb, 1024 x 768, 24 bits) with a window manager
// (openbox) unless told otherwise, and the X test extension to type and
// click as a player does.
class XSession {
public:
    enum class WindowManager { Openbox, Absent };
    explicit XSession(WindowManager manager = WindowManager::Openbox);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& DisplayName() const { return DisplayName_; }
    Display* Dpy() const { return Display_; }

    // The top-level client windows the window manager knows, with their pids.
    std::vector<Window> ClientWindows() const;
    int WindowPid(Window window) const;
    std::string WindowTitle(Window window) const;

    // A window's client area in screen coordinates.
    struct Geometry {
        int X, Y, Width, Height;
    };
    Geometry WindowGeometry(Window window) const;
    bool HasWindowManagerFrame(Window window) const;

    // What the screen shows in a rectangle, read back pixel for pixel.
    void Screenshot(const Geometry& area, TBitmap& into) const;

    // A key press and release by keysym; Press/Release alone for holding.
    void Key(unsigned long keysym) const;
    void Press(unsigned long keysym) const;
    void Release(unsigned long keysym) const;

    // Kills the X server as a crash would, leaving its clients without it.
    void KillServer();

    void MoveMouse(int x, int y) const;
    void MouseButton(bool down) const;
    void Focus(Window window) const;

private:
    int XvfbPid_ = -1;
    int WindowManagerPid_ = -1;
    std::string DisplayName_;
    Display* Display_ = nullptr;
};

} // namespace falvik::support
