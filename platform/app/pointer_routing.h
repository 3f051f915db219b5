#pragma once

#include <functional>

#include "platform/app/form.h"
#include "platform/app/form_window.h"
#include "platform/app/modal_box.h"
#include "platform/app/player_controls.h"
#include "platform/app/window_drag.h"
#include "platform/base/graphics.h"
#include "platform/time/timer.h"

namespace falvik {

// The answer to the desktop's hit test for a point on the screen over a
// window: its form's (HTCAPTION: the window is dragged there), or the
// window's own where it has no form.
int AnswerHitTest(FormWindow& window, TPoint screen);

// Where the pointer and the fingers go, the same on every desktop. While the
// message box is open they work its button. Otherwise, on a desktop that
// does not drag windows itself, a press where the main form's hit test says
// HTCAPTION drags it (WindowDrag) until the release; the first finger there
// does too, except on a touch screen; and the fingers on the main form make
// its gestures (PlayerControls).
class PointerRouting {
public:
    // The main form (none before it is made) and whether the desktop is a
    // touch screen, asked as each event comes.
    PointerRouting(ModalBox& modal, PlayerControls& controls, std::function<TForm*()> mainForm,
                   std::function<bool()> touchScreen)
        : Modal_(modal), Controls_(controls), MainForm_(std::move(mainForm)),
          TouchScreen_(std::move(touchScreen)) {}

    void Pressed(TPoint screen);
    void Moved(TPoint screen) { Drag_.Follow(screen); }
    void Released(TPoint screen);
    void Lost();

    void FingerDown(int id, TPoint screen, TimerClock::time_point when);
    void FingerMoved(int id, TPoint screen);
    void FingerUp(int id, TPoint screen, TimerClock::time_point when);
    void FingerCancelled(int id);

    // Lets a window dragged go where it is (the keyboard lost, a box opened,
    // the desktop ended).
    void EndDrag() { Drag_.End(); }

private:
    // Whether a point on the screen is on the main form's title strip.
    bool OnCaption(TForm& form, TPoint screen) const;
    // The finger is the recogniser's: a drag it makes ends with it.
    bool EndsItsDrag(int id);

    ModalBox& Modal_;
    PlayerControls& Controls_;
    std::function<TForm*()> MainForm_;
    std::function<bool()> TouchScreen_;
    WindowDrag Drag_;
};

} // namespace falvik
