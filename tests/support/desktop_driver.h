#pragma once

// The player's hands on the headless desktop: keys, clicks and fingers
// posted as a system would report them, for the tests of the core and the
// game that run on it.

#include "platform/app/desktop_events.h"
#include "platform/backends/headless/headless_backend.h"

namespace falvik {

inline void PressKey(HeadlessBackend& desktop, TKey key, bool repeat = false) {
    desktop.Post([key, repeat](DesktopEvents& events) { events.KeyDown(key, repeat); });
}

inline void ReleaseKey(HeadlessBackend& desktop, TKey key) {
    desktop.Post([key](DesktopEvents& events) { events.KeyUp(key); });
}

// A left click (press and release) at points on the screen.
inline void Click(HeadlessBackend& desktop, TPoint down, TPoint up) {
    desktop.Post([down](DesktopEvents& events) { events.PointerPressed(down); });
    desktop.Post([up](DesktopEvents& events) { events.PointerReleased(up); });
}

// A finger's events at points on the screen, at the desktop clock's time
// when they are reported.
inline void TouchDown(HeadlessBackend& desktop, int id, TPoint at) {
    desktop.Post(
        [&desktop, id, at](DesktopEvents& events) { events.TouchDown(id, at, desktop.Now); });
}
inline void TouchMoved(HeadlessBackend& desktop, int id, TPoint at) {
    desktop.Post(
        [&desktop, id, at](DesktopEvents& events) { events.TouchMoved(id, at, desktop.Now); });
}
inline void TouchUp(HeadlessBackend& desktop, int id, TPoint at) {
    desktop.Post(
        [&desktop, id, at](DesktopEvents& events) { events.TouchUp(id, at, desktop.Now); });
}
inline void TouchCancelled(HeadlessBackend& desktop, int id) {
    desktop.Post([id](DesktopEvents& events) { events.TouchCancelled(id); });
}

} // namespace falvik
