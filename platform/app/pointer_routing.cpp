/*
 * Decides who gets a mouse or finger event: the drawn message box, a window drag, or the form's
 * gestures. A press or finger-down goes to the drawn box first, and while only a system box is
 * open it goes nowhere. Fingers already followed by Controls_ finish there, even if a box has
 * opened since.
 */
#include "platform/app/pointer_routing.h"

namespace falvik {

int AnswerHitTest(FormWindow& window, TPoint screen) {
    return window.Form != nullptr ? window.Form->DoHitTest(screen.X, screen.Y)
                                  : window.DefaultHitTest(screen);
}

bool PointerRouting::OnCaption(TForm& form, TPoint screen) const {
    FormWindow& window = form.Window();
    // The area is checked first, so the form's hit-test handler is asked only about points inside
    // its window.
    return window.ClientArea().Contains(screen) && AnswerHitTest(window, screen) == HTCAPTION;
}

void PointerRouting::Pressed(TPoint screen) {
    Drag_.End(); // a drag whose release went unreported has ended
    TForm* form = MainForm_();
    if (MessageBoxWindow* box = Modal_.Drawn()) {
        box->Press(screen);
    } else if (!Modal_.Open() && form != nullptr && OnCaption(*form, screen)) {
        Drag_.Start(form->Window(), screen);
    }
}

void PointerRouting::Released(TPoint screen) {
    Drag_.Follow(screen); // the drag ends where the button was let go
    Drag_.End();
    if (MessageBoxWindow* box = Modal_.Drawn()) {
        box->Release(screen);
    }
}

void PointerRouting::Lost() {
    Drag_.End();
    if (MessageBoxWindow* box = Modal_.Drawn()) {
        box->LetGo();
    }
}

void PointerRouting::FingerDown(int id, TPoint screen, TimerClock::time_point when) {
    if (MessageBoxWindow* box = Modal_.Drawn()) {
        box->Press(screen);
        return;
    }
    TForm* form = MainForm_();
    if (Modal_.Open() || form == nullptr) {
        return;
    }
    // On a touch screen a finger never counts as on the caption, so it cannot start dragging the
    // window.
    const bool onCaption = !TouchScreen_() && OnCaption(*form, screen);
    // Fingers move in screen pixels, so the cell is scaled as the window is shown: 15 pixels at a
    // shrink of 0.5 become 7.5, rounded up to 8.
    const int cell = form->Window().Shown(form->TouchCell());
    if (Controls_.FingerDown(id, screen, when, cell, onCaption)) {
        Drag_.Start(form->Window(), screen);
    }
}

void PointerRouting::FingerMoved(int id, TPoint screen) {
    if (Controls_.Drags(id)) {
        Drag_.Follow(screen);
    } else {
        Controls_.FingerMoved(id, screen);
    }
}

// Tells whether Controls_ follows the finger, ending the window drag if this finger holds it.
// Callers ask before passing on the finger's end; on false, the event goes to the drawn box, if
// there is one.
bool PointerRouting::EndsItsDrag(int id) {
    if (!Controls_.Follows(id)) {
        return false;
    }
    if (Controls_.Drags(id)) {
        Drag_.End();
    }
    return true;
}

void PointerRouting::FingerUp(int id, TPoint screen, TimerClock::time_point when) {
    if (EndsItsDrag(id)) {
        Controls_.FingerUp(id, screen, when);
    } else if (MessageBoxWindow* box = Modal_.Drawn()) {
        box->Release(screen);
    }
}

void PointerRouting::FingerCancelled(int id) {
    if (EndsItsDrag(id)) {
        Controls_.FingerCancelled(id);
    } else if (MessageBoxWindow* box = Modal_.Drawn()) {
        box->LetGo();
    }
}

} // namespace falvik
