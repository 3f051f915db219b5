#include "platform/app/application.h"

#include <utility>

#include "platform/app/display_scale.h"
#include "platform/app/form_window.h"
#include "platform/app/placement.h"
#include "platform/app/saved_state.h"
#include "platform/base/callback_failure.h"
#include "platform/base/platform_error.h"
#include "platform/time/timer.h"
#include "platform/time/timer_statistics.h"

namespace falvik {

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

// --- Lifecycle and the loop ----------------------------------------------

void TApplication::Initialize(std::unique_ptr<Backend> backend) {
    Terminate();
    backend->Start(*this);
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
    StartTimerStatisticsIfAsked();
    MainForm_ = std::move(form);
    MainForm_->DoCreate(); // sets the client size
    const bool loaded = LoadSavedState(*Backend_, *MainForm_);
    if (Backend_->TouchScreen()) {
        MainForm_->ShownOnTouchScreen();
    } else if (loaded) {
        // A game brought back keeps the size it was kept at.
        MainForm_->Window().SizedForScale = MainForm_->Window().DisplayScale();
    } else {
        StartAtDisplayScale(*MainForm_);
    }
    ShowMainWindow(MainForm_->Window(), Backend_->TouchScreen());
    MainForm_->DoPaint();
    MainForm_->Window().PresentNow();
}

bool TApplication::MainFormClosed() const {
    return MainForm_ && MainForm_->Window().Closed;
}

int TApplication::Run() {
    if (MainForm_) {
        BackendInUse().RunLoop();
    }
    const int status = Ended_.value_or(0);
    Terminate();
    return status;
}

NextTurn TApplication::Turn() {
    if (!Ended_) {
        try {
            RunTurn();
        } catch (const std::exception& error) {
            Ended_ = ReportFailure(error);
        }
    }
    if (Ended_) {
        return {std::nullopt, Ended_};
    }
    return {NextTimerDeadline(), std::nullopt};
}

void TApplication::RunTurn() {
    // A failure kept by a callback of the system's (a hit test, a timer), or
    // by the loop while it reported an event.
    RethrowCallbackFailure();
    Backend& backend = BackendInUse();
    Modal_.Turn(backend, Title_, MainForm_ ? &MainForm_->Window() : nullptr);
    if (Ended_) {
        return; // by a turn the system's box gave
    }
    DeliverDueTimers();
    // Not from inside the system's box, whose loop still runs on the form.
    if ((!MainForm_ || MainForm_->Window().Closed) && !Modal_.SystemShowing()) {
        EndMainForm();
        Ended_ = 0;
        return;
    }
    FollowScreenAwake(MainForm_->WantsScreenAwake());
}

void TApplication::EndMainForm() {
    if (MainForm_) {
        BackendInUse().SaveState({});
        MainForm_->DoDestroy();
        ReportTimerStatisticsIfAsked();
    }
}

void TApplication::Terminate() {
    FollowScreenAwake(false);
    Modal_.Clear(); // its window is the backend's
    MainForm_.reset();
    // Cleared before the backend shuts its system down: should anything end
    // the program in the middle of that, the exit handlers' own Terminate
    // finds nothing left to do.
    std::unique_ptr<Backend> backend = std::move(Backend_);
    backend.reset();
    Pressed_.Clear();
    Pointer_.EndDrag();
    Controls_.Clear();
    Ended_.reset();
}

void TApplication::FollowScreenAwake(bool wanted) {
    if (wanted != ScreenAwake_ && Backend_) {
        ScreenAwake_ = wanted;
        Backend_->SetScreenAwake(wanted);
    }
}

TApplication::~TApplication() {
    Terminate();
}

void TApplication::ShowMessage(const std::string& text) {
    BackendInUse(); // raises before Initialize: no box could ever open
    Pointer_.EndDrag();
    Modal_.Ask(text);
}

void TApplication::DeliverDueTimers() {
    const auto now = TimerNow();
    if (const auto next = NextTimerDeadline(); next && *next <= now) {
        FireDueTimers(now);
        if (MainForm_) {
            MainForm_->Window().Invalidate();
        }
    }
}

// --- Keys and controls ---------------------------------------------------

void TApplication::KeyDown(TKey key, bool repeat) {
    if (key == 0) {
        return;
    }
    if (Modal_.Open()) {
        Modal_.KeyDown(key, repeat, BackendInUse());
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

void TApplication::KeyUp(TKey key) {
    // A key released while the box is open is forgotten as well.
    if (!Pressed_.Release(key) || Modal_.Open() || !MainForm_) {
        return;
    }
    MainForm_->DoKeyUp(key);
    MainForm_->Window().Invalidate();
}

void TApplication::KeyboardLost() {
    Pressed_.Clear();
    Pointer_.EndDrag();
}

Binding TApplication::Bind(Control control) const {
    if (Modal_.Open()) {
        return {ClosesMessageBox(control) ? VK_RETURN : TKey{0}};
    }
    return MainForm_ ? MainForm_->Bind(control) : Binding{};
}

// --- The windows and the program's life ----------------------------------

void TApplication::Hidden() {
    if (MainForm_) {
        MainForm_->Hidden();
        MainForm_->Window().Invalidate();
    }
    SaveState();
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
        FollowScale();
        if (BackendInUse().ShowsOnlyItsArea()) {
            MainForm_->UsableAreaChanged();
        }
        KeepPlaced(MainForm_->Window());
        MainForm_->Window().Invalidate();
    }
    if (MessageBoxWindow* box = Modal_.Drawn()) {
        KeepPlacedOver(box->Window(), MainForm_ ? &MainForm_->Window() : nullptr);
    }
}

// Another scale is another usable area in the display's pixels, followed
// as any other (the scale first).
void TApplication::DisplayScaleChanged(FormWindow& window) {
    if (MainForm_ && &window == &MainForm_->Window()) {
        UsableAreaChanged();
    }
}

// A touch screen has no windows to size for a display: its form takes the
// largest size that fits (TForm::ShownOnTouchScreen).
void TApplication::FollowScale() {
    if (!BackendInUse().TouchScreen()) {
        FollowDisplayScale(*MainForm_);
    }
}

void TApplication::CloseRequested(FormWindow* window) {
    MessageBoxWindow* box = Modal_.Drawn();
    if (box != nullptr && window == &box->Window()) {
        box->Close();
    } else if (window != nullptr && window->Form != nullptr) {
        window->Form->Close();
    } else if (window == nullptr && MainForm_) {
        MainForm_->Close();
    }
}

void TApplication::SaveState() {
    if (MainForm_ && Backend_) {
        SaveFormState(*Backend_, *MainForm_);
    }
}

} // namespace falvik
