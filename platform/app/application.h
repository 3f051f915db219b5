#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/form.h"
#include "platform/app/modal_box.h"
#include "platform/app/window_drag.h"
#include "platform/input/pad_layout.h"
#include "platform/input/pad_mapping.h"
#include "platform/input/pressed_keys.h"
#include "platform/input/touch_keys.h"
#include "platform/time/timer.h"

namespace falvik {

// The application object: it owns the desktop's backend, the main form and
// the message loop, and decides what every event does with the game's
// windows, the same on every desktop. One instance, Application, for the
// whole program.
//
// The backend only translates: what its system reports arrives at the entry
// points under "What the backend reports", and the rules of the desktop are
// kept here once: which key-downs and key-ups reach the form, the message
// box's hold on the keys, the focus-loss rule, repainting after a handler,
// centring, keeping a window whole in its usable area, dragging by the hit
// test. It routes each event to where its rule lives: the placement
// (placement.h), the drag (WindowDrag), the fingers' keys (TouchKeys), the
// pads' (PadMapping), the open box (ModalBox), the kept state
// (saved_state.h).
class TApplication {
public:
    // Starts the desktop through the backend it is handed (the program hands
    // it MakeDesktopBackend(); tests a headless one) and installs its text
    // rasteriser. With no usable display, raises PlatformError with one
    // clear line of text. A backend handed before is shut down first.
    void Initialize(std::unique_ptr<Backend> backend);

    // The program's name as the desktop shows it (task bar, window list).
    void SetTitle(const std::string& title) { Title_ = title; }
    const std::string& Title() const { return Title_; }

    // Makes the main form: constructs it, runs its create handler, brings
    // it back as the desktop kept it (a state it refuses is forgotten, with
    // one line on stderr), and shows it centred on the desktop.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        AdoptMainForm(std::move(form));
    }

    // Runs the message loop until the main form closes, then destroys it and
    // shuts the desktop down. A form that closed keeps nothing.
    void Run();

    // Runs the message loop, sleeping between events and timer deadlines,
    // until done() is true or the main form has closed. A modal window
    // (the message box) uses it to keep the game going behind it.
    void ProcessMessagesUntil(const std::function<bool()>& done);

    // Destroys the main form and shuts the desktop down; the destructor
    // calls it too.
    void Terminate();
    ~TApplication();

    // The main form; nullptr before it is made and after the loop has ended.
    TForm* MainForm() const { return MainForm_.get(); }
    bool MainFormClosed() const;

    // The backend; raises PlatformError before Initialize (see the free
    // BackendInUse).
    Backend& BackendInUse() const;

    // See the free function ShowMessage.
    void ShowMessage(const std::string& text);

    // --- What the backend reports ---------------------------------------
    // Each runs the rules above and the form's handlers; the backend calls
    // them from WaitForEvents, or from a callback of its system's.

    // A key went down (repeat: the system's auto-repeat of a held key) or up,
    // as a virtual-key code; 0 for a key the game has no code for. The form
    // receives a key-down unless the message box is open (the box takes it),
    // and a repeat only of a key whose first key-down it received; a key-up
    // only for a key whose key-down it received, and never while the box is
    // open. It is repainted after each handler.
    void KeyDown(TKey key, bool repeat);
    void KeyUp(TKey key);
    // The window lost the keyboard: the keys held are forgotten, so their
    // releases, which happen elsewhere or are made up by the system, reach
    // no handler.
    void KeyboardLost();

    // A gamepad's button in the standard layout went down or up, its left
    // stick moved (value -1..1), or it was unplugged; pad is the backend's
    // number for it while it is plugged in. The core maps them to keys
    // (PadMapping), which take the keyboard's path above: the message box's
    // hold and the pressed-key filter apply to them alike.
    void PadButton(int pad, TPadButton button, bool down);
    void PadAxis(int pad, TPadAxis axis, double value);
    void PadRemoved(int pad);

    // The hit test the desktop asks for a point on the screen over a window:
    // the form's answer (HTCAPTION: the desktop drags the window).
    int HitTest(FormWindow& window, TPoint screen);
    // The left button pressed, the pointer moved, the button released, at a
    // point on the screen. For a desktop that does not drag windows itself:
    // a press where the main form's hit test says HTCAPTION drags it until
    // the release, kept whole in its usable area as it goes (with no window
    // manager to fetch it back, a window dragged out of view would be lost),
    // and ends where the button is released.
    // While the message box is open these go to its button.
    void PointerPressed(TPoint screen);
    void PointerMoved(TPoint screen);
    void PointerReleased(TPoint screen);
    // The button's release will not be reported (the system cancelled the
    // pointer, or took the release for a menu of its own): a drag ends where
    // it is, and the message box's button is let go without acting.
    void PointerLost();

    // A finger touched, moved, lifted from the screen, at a point on the
    // screen; the id tells the fingers apart, when is the time of the event
    // on the timers' clock. Or the system cancelled the finger (its lift will
    // not be reported). The backend reports every finger it sees over the
    // main form (over the message box: only the first); the gestures are the
    // core's (TouchGestures), the keys they make reach the form as the
    // keyboard's do. A swipe down's ↓ repeats while held.
    // On a desktop that drags windows, the first finger on the form's title
    // strip drags it as the pointer does; on a touch screen none does. While
    // the message box is open a finger works its button as the pointer does.
    void TouchDown(int id, TPoint screen, TimerClock::time_point when);
    void TouchMoved(int id, TPoint screen, TimerClock::time_point when);
    void TouchUp(int id, TPoint screen, TimerClock::time_point when);
    void TouchCancelled(int id);

    // The system hid the program (another tab or app, a locked screen): the
    // main form pauses what runs by itself.
    void Hidden();

    // The system lost what the window showed: the form repaints.
    void Exposed(FormWindow& window);
    // The system resized the window or changed its frame: it is shown again
    // and kept whole in its usable area.
    void Resized(FormWindow& window);
    // The usable area changed (the page or the screen got smaller, a panel
    // appeared, the phone turned): where the desktop shows only its area
    // (Backend::ShowsOnlyItsArea) the main form takes the largest size that
    // fits, up to the player's choice; every shown window
    // is placed again (KeepPlaced).
    void UsableAreaChanged();
    // The system asks to close the window (nullptr: the whole program, as at
    // log-out). The main form closes, which ends the loop; the message box
    // closes as by its OK button.
    void CloseRequested(FormWindow* window);

    // The program may be ended without the player's asking (a page hidden,
    // frozen or left, which its browser may throw away): the desktop keeps
    // the main form's state (TForm::SaveState), so that the next run brings
    // it back. The form calls it too when what it keeps changes for good (a
    // game started or over).
    void KeepState();

    // The screen is kept awake while the main form asks it
    // (TForm::KeepsScreenAwake: a game played), and let sleep again when it
    // stops asking or the program ends; the loop follows it before each
    // wait, after what the last event or tick changed.

    // Ticks the timers that are due and shows what they drew. The loop calls
    // it after every wait; a backend whose system runs loops of its own (a
    // system's message box, a window being dragged) calls it from its
    // system's timer as well.
    void DeliverDueTimers();

private:
    void AdoptMainForm(std::unique_ptr<TForm> form);
    // Whether a point on the screen is on the main form's title strip (its
    // hit test says HTCAPTION).
    bool OnCaption(TPoint screen);
    // Tells the backend when the screen's wanted state changes.
    void FollowScreenAwake(bool wanted);
    KeyPath Keys() {
        return {[this](TKey key, bool repeat) { KeyDown(key, repeat); },
                [this](TKey key) { KeyUp(key); }};
    }

    std::string Title_;
    // The backend outlives the forms, whose windows it made.
    std::unique_ptr<Backend> Backend_;
    std::unique_ptr<TForm> MainForm_;

    // The loop's state.
    PressedKeys Pressed_;      // keys whose key-down the main form received
    bool ScreenAwake_ = false; // as the backend was last told
    ModalBox Modal_;
    WindowDrag Drag_; // the main form following the pointer or a finger
    PadMapping Pads_{Keys()};
    TouchKeys Touches_{Keys()}; // the fingers on the main form
};

extern TApplication Application;

// A modal message box with the caption of the application's title and an OK
// button. Each carriage return in Text starts a new line. It returns when the
// box is closed (Enter, Space, Esc or a click on OK). While it is open the
// main form gets no keys, but its timers tick and it repaints. Centred over
// the main form, and whole in the usable area of its display.
void ShowMessage(const std::string& Text);

} // namespace falvik
