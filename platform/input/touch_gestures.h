#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/base/graphics.h"
#include "platform/input/control.h"
#include "platform/time/timer.h"

namespace falvik {

// A gesture begun (Down) or over. Every gesture but a swipe down is over as
// soon as it begins.
struct GestureStroke {
    Gesture Made = Gesture::Tap;
    bool Down = false;
    bool operator==(const GestureStroke&) const = default;
};
using GestureStrokes = std::vector<GestureStroke>;

// Recognises the gestures of the fingers on a form; what they do is the
// form's (TForm::Bind). Positions are in screen pixels, cell is the width of
// the cells the form counts a swipe in, as shown.
//
// The first finger swipes: once it has gone three quarters of a cell from
// where it touched, the larger of its travels across and down decides what it
// does (a swipe down that leans sideways at first is still one).
// Across, its net travel counts whole cells (truncated: back and forth nets
// out), a SwipeLeft or SwipeRight for each cell it gains; down, SwipeDown is
// held until the finger lifts or is cancelled. A finger lifted within half a
// cell of where it touched is a Tap, the first or any other; the first
// lifted sooner than FlickTime, past half a cell but before its axis was
// decided, is a flick across. Only the first finger may drag the window, and
// only where the desktop drags windows by their title strip.
class TouchGestures {
public:
    static constexpr auto FlickTime = std::chrono::milliseconds(250);

    // A finger touched. onCaption: the point is on the window's title strip
    // and the desktop lets a finger drag the window. True when this finger
    // drags the window (the first one on the strip): it makes no gestures.
    bool Down(int id, TPoint at, TimerClock::time_point when, int cell, bool onCaption);
    GestureStrokes Moved(int id, TPoint at);
    GestureStrokes Up(int id, TPoint at, TimerClock::time_point when);
    GestureStrokes Cancelled(int id);

    // Whether the finger is one this recogniser follows; whether it drags.
    bool Follows(int id) const;
    bool Drags(int id) const;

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

    GestureStrokes Follow(Finger& finger, TPoint at);
    // Forgets the finger; a swipe down it held is over.
    GestureStrokes End(int id);

    std::map<int, Finger> Fingers_;
};

} // namespace falvik
