#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/base/graphics.h"
#include "platform/input/keys.h"
#include "platform/time/timer.h"

namespace falvik {

// A key a gesture presses (Down) or releases, handed to the game through the
// same gate as the keyboard's.
struct KeyStroke {
    TKey Key = 0;
    bool Down = false;
    bool operator==(const KeyStroke&) const = default;
};
using KeyStrokes = std::vector<KeyStroke>;

// Turns the fingers on the game's window into the game's keys. Positions are
// in screen pixels, cell is the width of one of the game's cells there.
//
// The first finger swipes: once it has gone three quarters of a cell from
// where it touched, the larger of its travels across and down decides what it
// does (a swipe down that leans sideways at first still drops).
// Across, the figure follows the finger's net travel, a column per cell width
// (truncated: back and forth nets out); down, ↓ is held until the finger
// lifts or is cancelled. A finger lifted within half a cell of where it
// touched is a tap and turns the figure, the first or any other; the first
// lifted sooner than FlickTime, past half a cell but before its axis was
// decided, is a flick across and moves one column its way. Only the first finger may drag the
// window, and only where the desktop drags windows by their title strip.
class TouchGestures {
public:
    static constexpr auto FlickTime = std::chrono::milliseconds(250);

    // A finger touched. onCaption: the point is on the window's title strip
    // and the desktop lets a finger drag the window. True when this finger
    // drags the window (the first one on the strip): it makes no keys.
    bool Down(int id, TPoint at, TimerClock::time_point when, int cell, bool onCaption);
    KeyStrokes Moved(int id, TPoint at);
    KeyStrokes Up(int id, TPoint at, TimerClock::time_point when);
    KeyStrokes Cancelled(int id);

    // Whether the finger is one this recogniser follows; whether it drags.
    bool Follows(int id) const;
    bool Drags(int id) const;
    // Whether a swipe holds ↓ down (the application repeats it meanwhile).
    bool HoldsDown() const;

private:
    enum class Axis { None, Across, Down, Up };
    struct Finger {
        TPoint From;
        TimerClock::time_point Since;
        int Cell = 0;
        bool First = false; // the swiping one
        bool Drag = false;
        Axis Swipe = Axis::None;
        int Columns = 0; // moved so far, right positive
    };

    KeyStrokes Follow(Finger& finger, TPoint at);
    // Forgets the finger; a held ↓ is released.
    KeyStrokes End(int id);

    std::map<int, Finger> Fingers_;
};

} // namespace falvik
