/*
 * Joins a desktop backend to the main form and to the message box that may stand in front of it.
 * ProcessMessagesUntil drives the program: it waits for events, rethrows a failure kept by a
 * callback, then fires due timers. Modal_, Box_ and Dragging_ decide where input goes; Modal_ with
 * no Box_ means the system's own box is open. Finger gestures become key strokes that take the
 * same KeyDown and KeyUp path as the keyboard. Initialize has to come before a main form is
 * adopted, because adoption uses the backend directly.
 */
#include "platform/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/callback_failure.h"
#include "platform/form_window.h"
#include "platform/message_box.h"
#include "platform/placement.h"
#include "platform/platform_error.h"
#include "platform/timer.h"

namespace falvik {
namespace {

// Asked for by the run-time measurements (bench/measure): how many ticks the
// timers delivered at each interval and over how long, on stderr at exit.
bool TimerStatisticsAsked() {
    const char* value = std::getenv("FALVIK_TIMER_STATISTICS");
    return value != nullptr && *value != '\0';
}

void ReportTimerStatistics() {
    for (const auto& [interval, counted] : TimerStatistics()) {
        const double milliseconds =
            std::chrono::duration<double, std::milli>(counted.Running).count();
        std::fprintf(stderr, "timer interval %u ms: %llu ticks in %.1f ms\n", interval,
                     static_cast<unsigned long long>(counted.Ticks), milliseconds);
    }
}

} // namespace

TApplication Application;

Backend& BackendInUse() {
    return Application.BackendInUse();
}

const std::string& ProgramTitle() {
    return Application.Title();
}

void ShowMessage(const std::string& Text) {
    Application.ShowMessage(Text);
}

// Ends any earlier session first. The new backend is stored only after it has started and its
// rasterizer is installed, so if either step throws, Backend_ stays empty and BackendInUse goes on
// raising its error.
void TApplication::Initialize(std::unique_ptr<Backend> backend) {
    Terminate();
    backend->Start();
    InstallTextRasterizer(backend->TextRasterizer());
    Backend_ = std::move(backend);
}

Backend& TApplication::BackendInUse() const {
    if (!Backend_) {
        throw PlatformError("no desktop: the application has not been initialized");
    }
    return *Backend_;
}

void TApplication::AdoptMainForm(std::unique_ptr<TForm> form) {
    if (TimerStatisticsAsked()) {
        StartTimerStatistics();
    }
    MainForm_ = std::move(form);
    MainForm_->DoCreate(); // sets the client size
    // The state is restored after the create handler, so what was kept replaces what that handler
    // set up, and before the sizing below, which depends on whether a state was taken.
    const bool restored = RestoreKeptState();
    FormWindow& window = MainForm_->Window();
    if (Backend_->TouchScreen()) {
        // A game brought back keeps the size it showed, as the player's choice.
        if (restored) {
            MainForm_->TakeLargestSizeThatFits();
        } else {
            MainForm_->StartAsLargeAsFits();
        }
        window.Centred = true;
        window.Shrinks = true;
        ShowCentred(window, window.UsableArea());
    } else {
        ShowCentred(window, window.DisplayArea());
    }
    // The form draws itself before PresentNow, so the first picture presented already holds its
    // contents.
    MainForm_->DoPaint();
    window.PresentNow();
}

// False while there is no main form; ProcessMessagesUntil then ends only through done() or an
// exception.
bool TApplication::MainFormClosed() const {
    return MainForm_ && MainForm_->Window().Closed;
}

void TApplication::Run() {
    if (MainForm_) {
        ProcessMessagesUntil([] { return false; });
        // A main form that closes normally leaves no state for the next run, since empty bytes
        // read as nothing kept. An exception out of the loop skips this step and DoDestroy.
        BackendInUse().KeepState({});
        MainForm_->DoDestroy();
        if (TimerStatisticsAsked()) {
            ReportTimerStatistics();
        }
    }
    Terminate();
}

// done() is asked before each wait, so a condition that already holds returns at once. Calls nest:
// a message box opened from a handler runs this loop inside the outer one, and closing the main
// form ends both.
void TApplication::ProcessMessagesUntil(const std::function<bool()>& done) {
    Backend& backend = BackendInUse();
    while (!done() && !MainFormClosed()) {
        backend.WaitForEvents(NextTimerDeadline());
        // A failure kept by a callback of the system's (a hit test, a timer).
        RethrowCallbackFailure();
        DeliverDueTimers();
    }
}

// May be called repeatedly, as Initialize, Run and the destructor do. The form is destroyed while
// Backend_ is still set, so its teardown can still reach BackendInUse.
void TApplication::Terminate() {
    MainForm_.reset();
    // Cleared before the backend shuts its system down: should anything end
    // the program in the middle of that, the exit handlers' own Terminate
    // finds nothing left to do.
    std::unique_ptr<Backend> backend = std::move(Backend_);
    backend.reset();
    Pressed_.Clear();
    Modal_ = false;
    Box_ = nullptr;
    Dragging_ = false;
    Pads_.Clear();
    Touches_ = {};
    // Stroke updates this timer only when a finger acts, so resetting Touches_ has to be matched
    // by stopping a running repeat here.
    TouchRepeat_.SetEnabled(false);
}

TApplication::~TApplication() {
    Terminate();
}

// Modal_ is set before either kind of box opens, which keeps keys from the form. The previous
// Modal_ and Box_ are put back on the exception path too, so boxes can nest: when an inner one
// closes, the outer one gets the input again.
void TApplication::ShowMessage(const std::string& text) {
    FormWindow* owner = MainForm_ ? &MainForm_->Window() : nullptr;
    Backend& backend = BackendInUse();
    const bool wasModal = std::exchange(Modal_, true);
    MessageBoxWindow* const outerBox = Box_;
    // PointerMoved does not look at Modal_, so a drag left active would go on moving the main
    // window behind the box.
    Dragging_ = false;
    try {
        if (backend.ShowSystemMessage(owner, Title_, text)) {
            // A failure in a callback ended the system's own loop.
            RethrowCallbackFailure();
        } else {
            MessageBoxWindow box(backend, Title_, text, owner);
            Box_ = &box;
            ProcessMessagesUntil([&box] { return box.Closed(); });
        }
    } catch (...) {
        Modal_ = wasModal;
        Box_ = outerBox;
        throw;
    }
    Modal_ = wasModal;
    Box_ = outerBox;
}

void TApplication::KeyDown(TKey key, bool repeat) {
    if (key == 0) {
        return;
    }
    if (Modal_) {
        // Repeats are ignored while a box is open, so a key already held down when it appeared
        // does not act on it.
        if (Box_ != nullptr && !repeat) {
            Box_->KeyDown(key);
        } else if (Box_ == nullptr && !repeat && MessageBoxWindow::Closes(key)) {
            BackendInUse().CloseSystemMessage(); // the system's own box is open
        }
        return;
    }
    // The repeat of a key held down while the box was open, or before the
    // window had the keyboard, is not the form's.
    if (!MainForm_ || (repeat && !Pressed_.Holds(key))) {
        return;
    }
    Pressed_.Press(key);
    MainForm_->DoKeyDown(key);
    MainForm_->Window().Invalidate();
}

// The form is told of a release only if the key was recorded as pressed. Release is called first
// in the condition so that the key is removed from Pressed_ even when the form is not told.
void TApplication::KeyUp(TKey key) {
    // A key released while the box is open is forgotten as well.
    if (!Pressed_.Release(key) || Modal_ || !MainForm_) {
        return;
    }
    MainForm_->DoKeyUp(key);
    MainForm_->Window().Invalidate();
}

// Keys held at this moment are dropped without a DoKeyUp. Their later releases find nothing in
// Pressed_, and their repeats are ignored until a fresh press.
void TApplication::KeyboardLost() {
    Pressed_.Clear();
    Dragging_ = false;
}

void TApplication::PadButton(int pad, TPadButton button, bool down) {
    Pads_.Button(pad, button, down, {Modal_, MainForm_ && MainForm_->InProgress()});
}

void TApplication::PadAxis(int pad, TPadAxis axis, double value) {
    Pads_.Axis(pad, axis, value);
}

void TApplication::PadRemoved(int pad) {
    Pads_.Removed(pad);
}

int TApplication::HitTest(FormWindow& window, TPoint screen) {
    return window.Form != nullptr ? window.Form->DoHitTest(screen.X, screen.Y)
                                  : window.DefaultHitTest(screen);
}

void TApplication::PointerPressed(TPoint screen) {
    Dragging_ = false; // a drag whose release went unreported has ended
    if (Box_ != nullptr) {
        Box_->Press(screen);
        return;
    }
    if (Modal_ || !MainForm_) {
        return;
    }
    if (OnCaption(screen)) {
        StartDrag(screen);
    }
}

// Needs a main form; both callers check for one first. The client area is tested as well, so a
// form that answers HTCAPTION for a point outside its window starts no drag.
bool TApplication::OnCaption(TPoint screen) {
    FormWindow& window = MainForm_->Window();
    return window.ClientArea().Contains(screen) && HitTest(window, screen) == HTCAPTION;
}

// The offset keeps the grabbed point under the pointer: with the corner at (300, 200), a press at
// (340, 215) stores (40, 15), and a move to (400, 300) asks for the corner (360, 285).
void TApplication::StartDrag(TPoint screen) {
    const TPoint corner = MainForm_->Window().Position();
    Dragging_ = true;
    DragOffset_ = {screen.X - corner.X, screen.Y - corner.Y};
}

void TApplication::PointerMoved(TPoint screen) {
    if (Dragging_ && MainForm_) {
        MoveWhole(MainForm_->Window(), {screen.X - DragOffset_.X, screen.Y - DragOffset_.Y});
    }
}

void TApplication::PointerReleased(TPoint screen) {
    PointerMoved(screen); // the drag ends where the button was let go
    Dragging_ = false;
    if (Box_ != nullptr) {
        Box_->Release(screen);
    }
}

void TApplication::PointerLost() {
    Dragging_ = false;
    if (Box_ != nullptr) {
        Box_->LetGo();
    }
}

void TApplication::TouchDown(int id, TPoint screen, TimerClock::time_point when) {
    if (Box_ != nullptr) {
        Box_->Press(screen);
        return;
    }
    if (Modal_ || !MainForm_) {
        return;
    }
    // On a touch screen this is false without any hit test, so a finger on the caption is handed
    // on like one anywhere else.
    const bool onCaption = !BackendInUse().TouchScreen() && OnCaption(screen);
    const int cell = MainForm_->Window().Shown(MainForm_->TouchCell());
    if (Touches_.Down(id, screen, when, cell, onCaption)) {
        StartDrag(screen);
    }
}

void TApplication::TouchMoved(int id, TPoint screen, TimerClock::time_point /*when*/) {
    if (Touches_.Drags(id)) {
        PointerMoved(screen);
    } else {
        Stroke(Touches_.Moved(id, screen));
    }
}

// A finger that Touches_ does not follow, such as one put down while a box was open, belongs to
// the box. A followed finger is finished through Touches_ even if a box has opened since; KeyDown
// and KeyUp then keep its strokes from the form.
void TApplication::TouchUp(int id, TPoint screen, TimerClock::time_point when) {
    if (!Touches_.Follows(id)) {
        if (Box_ != nullptr) {
            Box_->Release(screen);
        }
        return;
    }
    if (Touches_.Drags(id)) {
        Dragging_ = false;
    }
    Stroke(Touches_.Up(id, screen, when));
}

void TApplication::TouchCancelled(int id) {
    if (!Touches_.Follows(id)) {
        if (Box_ != nullptr) {
            Box_->LetGo();
        }
        return;
    }
    if (Touches_.Drags(id)) {
        Dragging_ = false;
    }
    Stroke(Touches_.Cancelled(id));
}

void TApplication::Stroke(const KeyStrokes& keys) {
    for (const KeyStroke& key : keys) {
        if (key.Down) {
            // Sent as a first press, so KeyDown records the key in Pressed_ and will accept the
            // timer's repeats of it.
            KeyDown(key.Key, false);
        } else {
            KeyUp(key.Key);
        }
    }
    // The timer is touched only when the held state changes, so further strokes during a hold do
    // not restart it. Its ticks are marked as repeats, so KeyDown drops them once VK_DOWN is no
    // longer recorded, for example after KeyboardLost.
    if (Touches_.HoldsDown() != TouchRepeat_.Enabled()) {
        TouchRepeat_.OnTimer = [this] { KeyDown(VK_DOWN, true); };
        TouchRepeat_.SetInterval(TouchRepeat);
        TouchRepeat_.SetEnabled(Touches_.HoldsDown());
    }
}

void TApplication::Hidden() {
    if (MainForm_) {
        MainForm_->PauseIfRunning();
        MainForm_->Window().Invalidate();
    }
}

void TApplication::Exposed(FormWindow& window) {
    if (window.Form != nullptr) {
        window.Form->DoPaint();
    }
    window.Invalidate();
}

void TApplication::Resized(FormWindow& window) {
    KeepPlaced(window);
    window.Invalidate();
}

void TApplication::UsableAreaChanged() {
    if (MainForm_) {
        // The size is settled before KeepPlaced, so the window is placed at the size it is going
        // to have.
        if (BackendInUse().ShowsOnlyItsArea()) {
            MainForm_->TakeLargestSizeThatFits();
        }
        KeepPlaced(MainForm_->Window());
        MainForm_->Window().Invalidate();
    }
    if (Box_ != nullptr) {
        KeepWhole(Box_->Window());
    }
}

// A null window means the request names none, and it goes to the main form. A window that is
// neither the current box's nor has a form is ignored.
void TApplication::CloseRequested(FormWindow* window) {
    if (Box_ != nullptr && window == &Box_->Window()) {
        Box_->Close();
    } else if (window != nullptr && window->Form != nullptr) {
        window->Form->Close();
    } else if (window == nullptr && MainForm_) {
        MainForm_->Close();
    }
}

bool TApplication::RestoreKeptState() {
    const std::vector<std::uint8_t> kept = Backend_->KeptState();
    if (kept.empty()) {
        return false;
    }
    if (!MainForm_->RestoreState(kept)) {
        Backend_->KeepState({});
        std::fputs("falvik: what was kept from the last run does not check; starting afresh\n",
                   stderr);
        return false;
    }
    return true;
}

// Without a main form or a backend it returns and leaves what was kept earlier as it is.
void TApplication::KeepState() {
    if (MainForm_ && Backend_) {
        Backend_->KeepState(MainForm_->SaveState());
    }
}

// The clock is read once, so the same instant decides whether a timer is due and which ones fire.
// A wake with no timer due invalidates nothing here.
void TApplication::DeliverDueTimers() {
    const auto now = TimerNow();
    if (const auto next = NextTimerDeadline(); next && *next <= now) {
        FireDueTimers(now);
        if (MainForm_) {
            MainForm_->Window().Invalidate();
        }
    }
}

} // namespace falvik
