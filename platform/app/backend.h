#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/desktop_events.h"
#include "platform/app/form_window.h"
#include "platform/draw/text_rasterizer.h"
#include "platform/time/timer.h"

namespace falvik {

// What a window is for: a form, or a dialog (the message box), which the
// desktop decorates and keeps above its owner.
enum class WindowKind { Form, Dialog };

// A desktop's backend, as the application is handed it: it speaks to the
// system and translates, and decides nothing about the game's windows. What
// it receives from the system it reports to the application's entry points
// (TApplication's "What the backend reports"), from its loop (RunLoop) or
// from a callback of the system's.
class Backend {
public:
    Backend() = default;
    // Shuts the system down.
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Starts the system, reporting what it hears to events from then on.
    // Raises PlatformError with one clear line of text when it cannot (no
    // display, say).
    void Start(DesktopEvents& events) {
        Events_ = &events;
        StartSystem();
    }
    // Where the backend reports (see Start).
    DesktopEvents& Events() const { return *Events_; }

    // How its text rasteriser is made (see InstallTextRasterizer).
    virtual TextRasterizerMaker TextRasterizer() const = 0;

    // Makes a hidden window with a client area of width x height. A dialog
    // has its owner's window (nullptr when there is no main form).
    virtual std::unique_ptr<FormWindow> MakeWindow(WindowKind kind, const std::string& title,
                                                   int width, int height, FormWindow* owner) = 0;

    // Runs the program's loop until a turn says the program has ended
    // (DesktopEvents::Turn): gives the core a turn, puts the invalidated
    // windows on screen, waits for the system's events or the turn's deadline,
    // never busy-waiting, reports them, each followed by a turn. A desktop
    // whose program waits returns once the program has ended (WaitingBackend);
    // a browser, whose loop is its own, gives it the program and never
    // returns: its events and one timer set to the next deadline call the
    // core, and it ends the program itself with the status the turn gives.
    virtual void RunLoop() = 0;

    // Whether the desktop is a touch screen with no windows to arrange (the
    // page on a phone or a tablet, a coarse pointer): the game then fits and
    // is centred in the usable area, and a finger never drags it.
    virtual bool TouchScreen() const { return false; }
    // Whether the desktop shows nothing past its usable area (a page, which
    // its player cannot scroll to reach a part of the game it does not show):
    // the main form then takes the largest size that fits whenever the area
    // changes, up to the player's choice. A touch screen always does.
    virtual bool ShowsOnlyItsArea() const { return TouchScreen(); }

    // Whether the system has a message box of its own that shows any script
    // and runs its own loop, keeping the game's timers (its turns, from the
    // system's timer) and paints going behind it. Where it has none the
    // application draws its own (DrawMessageBox).
    virtual bool HasSystemMessageBox() const { return false; }
    // Shows the system's message box, modal to the owner, and returns once
    // it is closed; called from a turn, only where the system has one.
    virtual void ShowSystemMessage(FormWindow* /*owner*/, const std::string& /*title*/,
                                   const std::string& /*text*/) {}
    // Closes the system's message box that ShowSystemMessage shows, as its OK
    // button does: for a key the core has for it (a pad's button) that the
    // system's box never sees.
    virtual void CloseSystemMessage() {}

    // Keeps the screen from sleeping, or lets it sleep again, as the core
    // asks: while a game is played (TForm::WantsScreenAwake). A desktop that
    // cannot hold the screen off does nothing.
    virtual void SetScreenAwake(bool /*awake*/) {}

    // Keeps the main form's state where the next run of the program finds
    // it (empty: forgets it), and the state kept by an earlier run (empty
    // when there is none or it cannot be read). A desktop that cannot lose
    // the program behind the player's back keeps nothing.
    virtual void SaveState(const std::vector<std::uint8_t>& /*state*/) {}
    virtual std::vector<std::uint8_t> LoadState() { return {}; }

protected:
    // Starts the backend's system (see Start).
    virtual void StartSystem() = 0;

private:
    DesktopEvents* Events_ = nullptr;
};

// A desktop's backend whose loop the program runs: it waits for its
// system's events between the core's turns.
class WaitingBackend : public Backend {
public:
    void RunLoop() override {
        RunLoopUntil([] { return false; });
    }
    // The loop of RunLoop, until done() holds after a turn or the program has
    // ended: for whoever steps the desktop (a test). A failure while an event
    // is reported is kept for the next turn, which ends the program with it.
    void RunLoopUntil(const std::function<bool()>& done);

protected:
    // Sleeps until the system has something to report or the deadline passes
    // (none: until the system has something), never busy-waiting; reports it;
    // puts invalidated windows on screen. Returns after at most one event.
    virtual void WaitForEvents(std::optional<TimerClock::time_point> deadline) = 0;
};

// The backend the application was handed (TApplication::Initialize), and
// the program's name as its windows show it (TApplication::Title), for the
// core's forms; BackendInUse raises PlatformError before Initialize.
Backend& BackendInUse();
const std::string& ProgramTitle();

// The backend this build was made for, one of the folders beside the core: one
// per program, linked in as falvik_backend.
std::unique_ptr<Backend> MakeBackend();

} // namespace falvik
