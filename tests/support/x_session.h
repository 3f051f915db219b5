#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"

namespace falvik::support {

// Polls until ready() or the time is up; true if ready.
bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit);

// A private X server (Xvfb, by default one screen of 1024 x 768 at 24 bits)
// with a window manager (openbox) on its first screen, and the X test
// extension to type and click as a player does. Or a session on an X server
// that someone else started (the run-time measurements' own).
class XSession {
public:
    struct Options {
        bool WindowManager = true;
        // One Xvfb screen each, as WIDTHxHEIGHTxDEPTH.
        std::vector<std::string> Screens = {"1024x768x24"};
        // The display of a running X server to join instead of starting one;
        // its window manager, if WindowManager, is its own.
        std::string Existing = "";
    };
    XSession() : XSession(Options{}) {}
    explicit XSession(const Options& options);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& DisplayName() const { return DisplayName_; }
    Display* Dpy() const { return Display_; }

    // Waits until the window manager manages windows; raises
    // std::runtime_error when it does not within 10 seconds.
    void WaitForWindowManager() const;

    // The top-level client windows with their pids: those the window manager
    // knows, and on a screen without one those mapped on its root.
    std::vector<Window> ClientWindows() const;
    int WindowPid(Window window) const;
    // A viewable client window of the process, if it has one yet.
    std::optional<Window> WindowOfProcess(int pid) const;
    std::string WindowTitle(Window window) const;

    // A window's client area in screen coordinates.
    struct Geometry {
        int X, Y, Width, Height;
    };
    Geometry WindowGeometry(Window window) const;
    // The same grown by the window manager's frame around it, if any.
    Geometry OuterGeometry(Window window) const;
    bool HasWindowManagerFrame(Window window) const;
    // The window that has the keyboard: None, PointerRoot or a window.
    Window FocusedWindow() const;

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

    // Opens a plain window of another client (titled "other") at a place on
    // the first screen, for the player to click into.
    Window OpenOtherWindow(const Geometry& where);

private:
    int XvfbPid_ = -1;
    int WindowManagerPid_ = -1;
    bool WindowManager_ = true;
    std::string DisplayName_;
    Display* Display_ = nullptr;
};

} // namespace falvik::support
