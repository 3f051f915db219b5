#include "platform/app/application.h"

#include <utility>

#include "platform/app/form_window.h"
#include "platform/app/message_box.h"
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
    LoadSavedState(*Backend_, *MainForm_);
    if (Backend_->TouchScreen()) {
        MainForm_->ShownOnTouchScreen();
    }
    ShowMainWindow(MainForm_->Window(), Backend_->TouchScreen());
    MainForm_->DoPaint();
    MainForm_->Window().PresentNow();
}

bool TApplication::MainFormClosed() const {
    return MainForm_ && MainForm_->Window().Closed;
}

void TApplication::Run() {
    if (MainForm_) {
        ProcessMessagesUntil([] { return false; });
        BackendInUse().SaveState({});
        MainForm_->DoDestroy();
        ReportTimerStatisticsIfAsked();
    }
    Terminate();
}

void TApplication::ProcessMessagesUntil(const std::function<bool()>& done) {
    Backend& backend = BackendInUse();
    while (!done() && !MainFormClosed()) {
        FollowScreenAwake(MainForm_ && MainForm_->WantsScreenAwake());
        backend.WaitForEvents(NextTimerDeadline());
        // A failure kept by a callback of the system's (a hit test, a timer).
        RethrowCallbackFailure();
        DeliverDueTimers();
    }
}

void TApplication::Terminate() {
    FollowScreenAwake(false);
    MainForm_.reset();
    // Cleared before the backend shuts its system down: should anything end
    // the program in the middle of that, the exit handlers' own Terminate
    // finds nothing left to do.
    std::unique_ptr<Backend> backend = std::move(Backend_);
    backend.reset();
    Pressed_.Clear();
    Modal_.Clear();
    Pointer_.EndDrag();
    Controls_.Clear();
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
    FormWindow* owner = MainForm_ ? &MainForm_->Window() : nullptr;
    Backend& backend = BackendInUse();
    ModalBox::Scope modal(Modal_);
    Pointer_.EndDrag();
    if (backend.ShowSystemMessage(owner, Title_, text)) {
        // A failure in a callback ended the system's own loop.
        RethrowCallbackFailure();
    } else {
        MessageBoxWindow box(backend, Title_, text, owner);
        modal.Draws(box);
        ProcessMessagesUntil([&box] { return box.Closed(); });
    }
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
