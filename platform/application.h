#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/form.h"

namespace falvik {

// The application object: it starts the window system, owns the main form
// and runs the message loop that delivers keys, paints, hit tests and timer
// ticks to it. One instance, Application, for the whole program.
//
// The desktop's backend defines the half that speaks to its system
// (Initialize, ProcessMessagesUntil, Terminate, and Application itself); the
// rest is the same everywhere.
class TApplication {
public:
    // Starts the window system. With no usable display, raises PlatformError
    // with one clear line of text.
    void Initialize();

    // The program's name as the desktop shows it (task bar, window list).
    void SetTitle(const std::string& title) { Title_ = title; }
    const std::string& Title() const { return Title_; }

    // Makes the main form: constructs it, runs its create handler, and shows
    // it centred on the desktop.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        AdoptMainForm(std::move(form));
    }

    // Runs the message loop until the main form closes, then destroys it.
    void Run();

    // Runs the message loop, sleeping between events and timer deadlines,
    // until done() is true or the main form has closed. A modal window
    // (the message box) uses it to keep the game going behind it.
    void ProcessMessagesUntil(const std::function<bool()>& done);

    // Shuts the window system down; the destructor calls it too.
    void Terminate();
    ~TApplication();

    // The main form; nullptr before it is made and after the loop has ended.
    TForm* MainForm() const { return MainForm_.get(); }
    bool MainFormClosed() const;

private:
    void AdoptMainForm(std::unique_ptr<TForm> form);
    // Ticks the timers that are due; the main form then shows what they drew.
    void TickDueTimers();

    std::string Title_;
    std::unique_ptr<TForm> MainForm_;
    bool Initialized_ = false;
};

extern TApplication Application;

// A modal message box with the caption of the application's title and an OK
// button. Each carriage return in Text starts a new line. It returns when the
// box is closed (Enter, Space, Esc or a click on OK). While it is open the
// main form gets no keys, but its timers tick and it repaints.
void ShowMessage(const std::string& Text);

} // namespace falvik
