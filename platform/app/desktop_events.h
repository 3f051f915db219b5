#pragma once

#include <optional>

#include "platform/app/form_window.h"
#include "platform/app/player_controls.h"
#include "platform/base/graphics.h"
#include "platform/input/keys.h"
#include "platform/input/pad_layout.h"
#include "platform/time/timer.h"

namespace falvik {

// When the loop is to give the core its next turn (DesktopEvents::Turn).
struct NextTurn {
    // When the next timer is due; none: only after the next event.
    std::optional<TimerClock::time_point> Deadline;
    // Once the program has ended: its exit status.
    std::optional<int> Ended;
};

// What a backend reports to the core, and all it may: the one door from a
// backend into the core, handed to it as it starts (Backend::Start). A
// backend turns its system's events into these calls, from its loop or from
// a callback of its system's, and decides nothing: the core runs its
// rules and the form's handlers behind each (TApplication). Through it a
// backend cannot make forms, run the loop or show messages.
class DesktopEvents {
public:
    // A key went down (repeat: the system's auto-repeat of a held key) or up,
    // as a virtual-key code; 0 for a key the game has no code for. The form
    // receives a key-down unless the message box is open (the box takes it),
    // and a repeat only of a key whose first key-down it received; a key-up
    // only for a key whose key-down it received, and never while the box is
    // open. It is repainted after each handler.
    virtual void KeyDown(TKey key, bool repeat) = 0;
    virtual void KeyUp(TKey key) = 0;
    // The window lost the keyboard: the keys held are forgotten, so their
    // releases, which happen elsewhere or are made up by the system, reach
    // no handler.
    virtual void KeyboardLost() = 0;

    // A gamepad's button in the standard layout went down or up, its left
    // stick moved (value -1..1), or it was unplugged; pad is the backend's
    // number for it while it is plugged in. The form binds them to keys
    // (TForm::Bind), which take the keyboard's path above: the message box's
    // hold and the pressed-key filter apply to them alike. While the message
    // box is open, south, east and start close it, as Enter does.
    virtual void PadButtonChanged(int pad, PadButton button, bool down) = 0;
    virtual void PadAxisMoved(int pad, PadAxis axis, double value) = 0;
    virtual void PadRemoved(int pad) = 0;
    // A button the desktop shows beside the main form (the page's, on a touch
    // screen; numbered by the desktop) was pressed, let go, or slid off. The
    // form binds it as it binds a pad's.
    virtual void ScreenButton(int number, ButtonChange change) = 0;

    // The hit test the desktop asks for a point on the screen over a window:
    // the form's answer (HTCAPTION: the desktop drags the window).
    virtual int HitTest(FormWindow& window, TPoint screen) = 0;
    // The left button pressed, the pointer moved, the button released, at a
    // point on the screen. For a desktop that does not drag windows itself:
    // a press where the main form's hit test says HTCAPTION drags it until
    // the release, kept whole in its usable area as it goes (with no window
    // manager to fetch it back, a window dragged out of view would be lost),
    // and ends where the button is released.
    // While the message box is open these go to its button.
    virtual void PointerPressed(TPoint screen) = 0;
    virtual void PointerMoved(TPoint screen) = 0;
    virtual void PointerReleased(TPoint screen) = 0;
    // The button's release will not be reported (the system cancelled the
    // pointer, or took the release for a menu of its own): a drag ends where
    // it is, and the message box's button is let go without acting.
    virtual void PointerLost() = 0;

    // A finger touched, moved, lifted from the screen, at a point on the
    // screen; the id tells the fingers apart, when is the time of the event
    // on the timers' clock. Or the system cancelled the finger (its lift will
    // not be reported). The backend reports every finger it sees over the
    // main form (over the message box: only the first); the gestures are the
    // core's (TouchGestures), bound by the form as a pad's buttons are.
    // On a desktop that drags windows, the first finger on the form's title
    // strip drags it as the pointer does; on a touch screen none does. While
    // the message box is open a finger works its button as the pointer does.
    virtual void TouchDown(int id, TPoint screen, TimerClock::time_point when) = 0;
    virtual void TouchMoved(int id, TPoint screen, TimerClock::time_point when) = 0;
    virtual void TouchUp(int id, TPoint screen, TimerClock::time_point when) = 0;
    virtual void TouchCancelled(int id) = 0;

    // The system hid the program (another tab or app, a locked screen), or
    // may end it without the player's asking (a page left or frozen, which
    // its browser may throw away): the main form is told (TForm::Hidden), and
    // its state saved for the next run (TApplication::SaveState). Said once
    // for each of these moments, as soon as the system says it.
    virtual void Hidden() = 0;

    // The system lost what the window showed: the form repaints.
    virtual void Exposed(FormWindow& window) = 0;
    // The system resized the window or changed its frame: it is shown again
    // and kept whole in its usable area.
    virtual void Resized(FormWindow& window) = 0;
    // The usable area changed (the page or the screen got smaller, a panel
    // appeared, the phone turned): where the desktop shows only its area
    // (Backend::ShowsOnlyItsArea) the main form is told
    // (TForm::UsableAreaChanged); every shown window is placed again
    // (KeepPlaced).
    virtual void UsableAreaChanged() = 0;
    // The window went to a display of another scale, or its display's scale
    // changed (FormWindow::DisplayScale): the main form keeps its size, its
    // factor changed by the ratio of the scales, and stays whole in its
    // usable area (display_scale.h). A desktop whose scale changes with its
    // usable area (the page's ratio of pixels) may report only that: the
    // core follows the scale there too.
    virtual void DisplayScaleChanged(FormWindow& window) = 0;
    // The system asks to close the window (nullptr: the whole program, as at
    // log-out). The main form closes, which ends the loop; the message box
    // closes as by its OK button.
    virtual void CloseRequested(FormWindow* window) = 0;

    // The loop's turn, after every event the backend reported and whenever
    // the time the last turn asked for has come: ticks the timers that are
    // due, opens a message box waiting to open, and says when the core next
    // needs a turn (NextTurn). Once the main form has closed, the program's
    // end is run here (its state forgotten, its destroy handler run) and every
    // turn after says it has ended. A failure outside the game's control, in
    // this turn or kept from a callback (DeferCallbackFailure), is said in one
    // line on stderr and ends the program with status 1. A backend whose
    // system runs loops of its own (a system's message box, a window being
    // dragged) calls it from its system's timer as well.
    virtual NextTurn Turn() = 0;

protected:
    ~DesktopEvents() = default;
};

} // namespace falvik
