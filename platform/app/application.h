#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/app/backend.h"
#include "platform/app/desktop_events.h"
#include "platform/app/form.h"
#include "platform/app/modal_box.h"
#include "platform/app/player_controls.h"
#include "platform/app/pointer_routing.h"
#include "platform/input/pad_layout.h"
#include "platform/input/pressed_keys.h"
#include "platform/time/timer.h"

namespace falvik {

// The application object: it owns the desktop's backend and the main form,
// gives the backend's loop its turns, and decides what every event does with
// the game's windows, the same on every desktop. One instance, Application, for the
// whole program.
//
// The backend only translates: what its system reports arrives at the entry
// points under "What the backend reports", and the rules of the desktop are
// kept here once: which key-downs and key-ups reach the form, the message
// box's hold on the keys, the focus-loss rule, repainting after a handler,
// centring, keeping a window whole in its usable area, dragging by the hit
// test. It routes each event to where its rule lives: the placement
// (placement.h), the drag (WindowDrag), the pads, fingers and the desktop's
// buttons (PlayerControls, bound by the form), the open box (ModalBox), the
// saved state (saved_state.h).
class TApplication : public DesktopEvents {
public:
    // Starts the desktop through the backend it is handed (the program hands
    // it MakeBackend(); tests a headless one) and installs its text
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

    // Runs the program until the main form closes: the backend's loop gives
    // the core its turns (Turn); then destroys the form, shuts the desktop
    // down and returns the exit status: 0, or 1 after a failure outside the
    // game's control, said in one line on stderr. A form that closed keeps
    // nothing. In a browser, whose loop is its own, it does not return: the
    // browser runs the program, and ends it.
    int Run();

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

    // --- What the backend reports (DesktopEvents) -------------------------
    void KeyDown(TKey key, bool repeat) override;
    void KeyUp(TKey key) override;
    void KeyboardLost() override;
    void PadButtonChanged(int pad, PadButton button, bool down) override {
        Controls_.PadButtonChanged(pad, button, down);
    }
    void PadAxisMoved(int pad, PadAxis axis, double value) override {
        Controls_.PadAxisMoved(pad, axis, value);
    }
    void PadRemoved(int pad) override { Controls_.PadRemoved(pad); }
    void ScreenButton(int number, ButtonChange change) override {
        Controls_.ScreenButton(number, change);
    }
    int HitTest(FormWindow& window, TPoint screen) override {
        return AnswerHitTest(window, screen);
    }
    void PointerPressed(TPoint screen) override { Pointer_.Pressed(screen); }
    void PointerMoved(TPoint screen) override { Pointer_.Moved(screen); }
    void PointerReleased(TPoint screen) override { Pointer_.Released(screen); }
    void PointerLost() override { Pointer_.Lost(); }
    void TouchDown(int id, TPoint screen, TimerClock::time_point when) override {
        Pointer_.FingerDown(id, screen, when);
    }
    void TouchMoved(int id, TPoint screen, TimerClock::time_point /*when*/) override {
        Pointer_.FingerMoved(id, screen);
    }
    void TouchUp(int id, TPoint screen, TimerClock::time_point when) override {
        Pointer_.FingerUp(id, screen, when);
    }
    void TouchCancelled(int id) override { Pointer_.FingerCancelled(id); }
    void Hidden() override;
    void Exposed(FormWindow& window) override;
    void Resized(FormWindow& window) override;
    void UsableAreaChanged() override;
    void DisplayScaleChanged(FormWindow& window) override;
    void CloseRequested(FormWindow* window) override;
    NextTurn Turn() override;

    // Saves the main form's state where the next run of the program finds it
    // (TForm::SaveState), on a desktop that may end the program without the
    // player's asking: when it is hidden, and when the form asks (what it
    // keeps changed for good: a game started or over).
    void SaveState();

    // The screen is kept awake while the main form asks it
    // (TForm::WantsScreenAwake), and let sleep again when it
    // stops asking or the program ends; each turn follows it, after what the
    // last event or tick changed.

private:
    void AdoptMainForm(std::unique_ptr<TForm> form);
    // What a turn does while the program runs; raises what fails.
    void RunTurn();
    void DeliverDueTimers();
    // The program's end once the main form has closed.
    void EndMainForm();
    // Keeps the main form's size after a change of its display's scale, on
    // a desktop with windows (see FollowDisplayScale).
    void FollowScale();
    // Tells the backend when the screen's wanted state changes.
    void FollowScreenAwake(bool wanted);
    // What a control does now: the open box's rule, or the main form's binding.
    Binding Bind(Control control) const;
    KeyPath Keys() {
        return {[this](TKey key, bool repeat) { KeyDown(key, repeat); },
                [this](TKey key) { KeyUp(key); }, [this](TKey key) { Pressed_.Release(key); }};
    }

    std::string Title_;
    // The backend outlives the forms, whose windows it made.
    std::unique_ptr<Backend> Backend_;
    std::unique_ptr<TForm> MainForm_;

    // The loop's state.
    PressedKeys Pressed_;      // keys whose key-down the main form received
    bool ScreenAwake_ = false; // as the backend was last told
    std::optional<int> Ended_; // the exit status, once a turn has ended the program
    ModalBox Modal_;
    PlayerControls Controls_{Keys(), [this](Control control) { return Bind(control); }};
    PointerRouting Pointer_{Modal_, Controls_, [this] { return MainForm_.get(); },
                            [this] { return Backend_ && Backend_->TouchScreen(); }};
};

extern TApplication Application;

// A modal message box with the caption of the application's title and an OK
// button. Each carriage return in Text starts a new line. It returns at once,
// on every desktop: the box opens at the loop's next turn, before anything
// else is reported, and stays open until it is closed (Enter, Space or Esc, a
// click or a finger on OK, a pad's south, east or start button). While it is
// open the main form gets no keys, but its timers tick and it repaints, and a
// drag of the main form ends as it opens. Centred over the main form, and
// whole in the usable area of its display. Where the system's own box runs
// a loop of its own (Backend::HasSystemMessageBox), that loop runs in the
// turn and gives the core its turns from the system's timer, with the same
// meaning. Asked for while another box is open, it opens after that one
// closes.
void ShowMessage(const std::string& Text);

} // namespace falvik
