#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <exception>
#include <iterator>

#include "platform/app/desktop_events.h"
#include "platform/backends/web/embedded_fonts.h"
#include "platform/backends/web/keys.h"
#include "platform/backends/web/pads.h"
#include "platform/backends/web/page_life.h"
#include "platform/backends/web/page_store.h"
#include "platform/backends/web/window.h"
#include "platform/base/callback_failure.h"
#include "platform/time/timer.h"

// Asks for the game's next turn in that many milliseconds (negative: none),
// by the page's one timer, and ends the program (turn_timer.js).
extern "C" void falvik_web_turn_in(double milliseconds);
extern "C" void falvik_web_end(int status);

namespace falvik {
namespace {

void Deliver(void* desktop, const PageEvent& event) {
    static_cast<WebBackend*>(desktop)->Deliver(event);
}

// The page's keys go to the game, and the browser's own meaning of those
// keys (help, search, caret browsing, scrolling) does not fire while it plays.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* desktop) {
    const TKey key = KeyCodeFromDom(event->code, event->key);
    if (key == 0) {
        return EM_FALSE;
    }
    Deliver(desktop, {type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::KeyDown : PageEvent::KeyUp, key,
                      event->repeat != 0});
    return EM_TRUE;
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* desktop) {
    Deliver(desktop, {PageEvent::Blur});
    return EM_FALSE;
}

// The page shows the touch controls (page/touch.js) where the pointer is
// coarse: a touch screen.
EM_JS(bool, PageIsTouchScreen, (), { return document.body.classList.contains('touch'); });

// clang-format off
// The pointer's events (a mouse, a pen), the fingers on the game's canvases
// and the changes of the area the game may use, handed to
// falvik_web_page_event. Emscripten's interface has none of them. A drag
// follows one pointer, captured by the canvas it pressed: its release, its
// cancel, its lost capture, or a move with the left button up (the release
// went to a menu of the browser's) ends it. A finger is captured by the
// canvas it touched, and neither the browser's gestures nor mouse events
// follow it; its cancel or lost capture cancels it.
EM_JS(void, ListenToPointerAndArea, (bool on), {
    const page = Module.falvikPage || (Module.falvikPage = {stop: null});
    if (page.stop !== null) {
        page.stop();
        page.stop = null;
    }
    if (!on) {
        return;
    }
    const kinds = {down: 0, move: 1, up: 2, lost: 3, usableArea: 4,
                   touchDown: 5, touchMove: 6, touchUp: 7, touchCancelled: 8};
    let pointer = null; // the pointer the left button went down with
    const fingers = new Set(); // the fingers on a canvas
    // A busy browser may run a handler well after the finger moved: the
    // event says how long ago that was, so that a flick stays a flick.
    function send(kind, event) {
        _falvik_web_page_event(kind, event ? event.clientX : 0, event ? event.clientY : 0,
                               event ? event.pointerId : 0,
                               event ? Math.max(0, performance.now() - event.timeStamp) : 0);
    }
    function down(event) {
        if (event.pointerType === 'touch') {
            if (event.target instanceof HTMLCanvasElement) {
                event.preventDefault();
                event.target.setPointerCapture(event.pointerId);
                fingers.add(event.pointerId);
                send(kinds.touchDown, event);
            }
            return;
        }
        if (event.button !== 0) {
            return;
        }
        pointer = event.pointerId;
        if (event.target instanceof HTMLCanvasElement) {
            event.target.setPointerCapture(event.pointerId);
        }
        send(kinds.down, event);
    }
    function move(event) {
        if (fingers.has(event.pointerId)) {
            send(kinds.touchMove, event);
            return;
        }
        if (event.pointerId !== pointer) {
            return;
        }
        if ((event.buttons & 1) === 0) {
            pointer = null;
            send(kinds.lost);
        } else {
            send(kinds.move, event);
        }
    }
    function up(event) {
        if (fingers.delete(event.pointerId)) {
            send(kinds.touchUp, event);
        } else if (event.pointerId === pointer && event.button === 0) {
            pointer = null;
            send(kinds.up, event);
        }
    }
    function lost(event) {
        if (fingers.delete(event.pointerId)) {
            send(kinds.touchCancelled, event);
        } else if (event.pointerId === pointer) {
            pointer = null;
            send(kinds.lost);
        }
    }
    const listeners = {pointerdown: down, pointermove: move, pointerup: up,
                       pointercancel: lost, lostpointercapture: lost};
    for (const type in listeners) addEventListener(type, listeners[type]);
    // The page's own buttons (touch.js) say which of them changed, and how.
    function button(event) {
        _falvik_web_screen_button(event.detail.number, event.detail.change);
    }
    addEventListener('falvik-button', button);
    const unwatch = falvikPixels.watchUsableArea(function () { send(kinds.usableArea); });
    page.stop = function () {
        for (const type in listeners) removeEventListener(type, listeners[type]);
        removeEventListener('falvik-button', button);
        unwatch();
    };
});
// clang-format on

WebBackend* Listening = nullptr;

void ListenToThePage(WebBackend* desktop, bool on) {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, desktop, EM_TRUE, on ? &OnKey : nullptr);
    emscripten_set_keyup_callback(page, desktop, EM_TRUE, on ? &OnKey : nullptr);
    emscripten_set_blur_callback(page, desktop, EM_TRUE, on ? &OnBlur : nullptr);
    Listening = on ? desktop : nullptr;
    ListenToPointerAndArea(on);
    ListenToGamepads(on ? desktop : nullptr);
}

void Report(DesktopEvents& events, const PageEvent& event) {
    switch (event.What) {
    case PageEvent::KeyDown:
        events.KeyDown(event.Key, event.Repeat);
        break;
    case PageEvent::KeyUp:
        events.KeyUp(event.Key);
        break;
    case PageEvent::PointerDown:
        events.PointerPressed(event.Point);
        break;
    case PageEvent::PointerMove:
        events.PointerMoved(event.Point);
        break;
    case PageEvent::PointerUp:
        events.PointerReleased(event.Point);
        break;
    case PageEvent::PointerLost:
        events.PointerLost();
        break;
    case PageEvent::TouchDown:
        events.TouchDown(event.Id, event.Point, event.When);
        break;
    case PageEvent::TouchMoved:
        events.TouchMoved(event.Id, event.Point, event.When);
        break;
    case PageEvent::TouchUp:
        events.TouchUp(event.Id, event.Point, event.When);
        break;
    case PageEvent::TouchCancelled:
        events.TouchCancelled(event.Id);
        break;
    case PageEvent::Blur:
        events.KeyboardLost();
        break;
    case PageEvent::UsableAreaChanged:
        events.UsableAreaChanged();
        break;
    case PageEvent::PadButton:
        events.PadButtonChanged(event.Pad, static_cast<PadButton>(event.PadControl),
                                event.PadValue != 0);
        break;
    case PageEvent::PadAxis:
        events.PadAxisMoved(event.Pad, static_cast<PadAxis>(event.PadControl), event.PadValue);
        break;
    case PageEvent::PadRemoved:
        events.PadRemoved(event.Pad);
        break;
    case PageEvent::ScreenButton:
        events.ScreenButton(event.Id, event.Change);
        break;
    case PageEvent::Hidden:
        events.Hidden();
        break;
    }
}

} // namespace

// The pointer's and the fingers' events and the area's changes
// (ListenToPointerAndArea): the kind as numbered there, the point in CSS
// pixels, the pointer's id, and how many milliseconds ago it happened.
extern "C" EMSCRIPTEN_KEEPALIVE void falvik_web_page_event(int kind, double x, double y, int id,
                                                           double age) {
    static constexpr PageEvent::Kind kinds[] = {
        PageEvent::PointerDown, PageEvent::PointerMove,       PageEvent::PointerUp,
        PageEvent::PointerLost, PageEvent::UsableAreaChanged, PageEvent::TouchDown,
        PageEvent::TouchMoved,  PageEvent::TouchUp,           PageEvent::TouchCancelled};
    if (Listening != nullptr && kind >= 0 && kind < static_cast<int>(std::size(kinds))) {
        const auto ago = std::chrono::duration_cast<TimerClock::duration>(
            std::chrono::duration<double, std::milli>(age));
        Listening->Deliver({kinds[kind], 0, false, PointInGamePixels(x, y), id, TimerNow() - ago});
    }
}

// One of the page's buttons: its number, and 0 pressed, 1 let go on it, 2 let
// go after sliding off it.
extern "C" EMSCRIPTEN_KEEPALIVE void falvik_web_screen_button(int number, int change) {
    static constexpr ButtonChange changes[] = {ButtonChange::Down, ButtonChange::Up,
                                               ButtonChange::SlidOff};
    if (Listening != nullptr && change >= 0 && change < static_cast<int>(std::size(changes))) {
        PageEvent event{PageEvent::ScreenButton};
        event.Id = number;
        event.Change = changes[change];
        Listening->Deliver(event);
    }
}

std::unique_ptr<Backend> MakeBackend() {
    return std::make_unique<WebBackend>();
}

WebBackend::~WebBackend() {
    if (Listening_) {
        ListenToThePage(this, false);
        ReportThePageEnd(nullptr);
    }
}

void WebBackend::StartSystem() {
    ListenToThePage(this, true);
    ReportThePageEnd(this);
    OpenPageStore(); // after the page's end: a tab's game saved before it is left
    Listening_ = true;
}

bool WebBackend::TouchScreen() const {
    return PageIsTouchScreen();
}

TextRasterizerMaker WebBackend::TextRasterizer() const {
    return &MakeEmbeddedTextRasterizer;
}

std::unique_ptr<FormWindow> WebBackend::MakeWindow(WindowKind kind, const std::string& /*title*/,
                                                   int width, int height, FormWindow* /*owner*/) {
    return std::make_unique<WebWindow>(width, height,
                                       kind == WindowKind::Form ? "form" : "message");
}

void WebBackend::SetScreenAwake(bool awake) {
    SetPageAwake(awake);
}

// The browser runs the loop: the core's first turn, then back to the browser
// for good (main never returns), whose events and one timer give the core
// its turns from then on.
void WebBackend::RunLoop() {
    TakeTurn();
    emscripten_exit_with_live_runtime();
}

// A failure in the core's handlers cannot unwind into the browser's code: it
// is kept for the turn that follows, which ends the program with it.
void WebBackend::Deliver(const PageEvent& event) {
    if (Ending_) {
        return; // the game has ended: nothing is its any more
    }
    try {
        Report(Events(), event);
    } catch (...) {
        DeferCallbackFailure(std::current_exception());
    }
    TakeTurn();
}

void WebBackend::TakeTurn() {
    if (Ending_) {
        return;
    }
    const NextTurn turn = Events().Turn();
    if (turn.Ended) {
        Ending_ = true;
        falvik_web_turn_in(-1);
        falvik_web_end(*turn.Ended);
        return;
    }
    const std::chrono::duration<double, std::milli> left =
        turn.Deadline ? *turn.Deadline - TimerNow() : TimerClock::duration(-1);
    falvik_web_turn_in(turn.Deadline ? std::max(0.0, left.count()) : -1);
}

} // namespace falvik

// The page's timer: the next turn asked for is due (turn_timer.js).
extern "C" EMSCRIPTEN_KEEPALIVE void falvik_web_turn() {
    if (falvik::Listening != nullptr) {
        falvik::Listening->TakeTurn();
    }
}
