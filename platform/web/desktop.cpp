#include <emscripten/html5.h>

#include <chrono>

#include "platform/application.h"
#include "platform/timer.h"
#include "platform/web/embedded_fonts.h"
#include "platform/web/keys.h"
#include "platform/web/page_life.h"
#include "platform/web/touch_screen.h"
#include "platform/web/window.h"

// The message loop's sleep (event_wait.js): suspends the game's code until
// falvik_web_wake or the timeout, the browser running meanwhile.
extern "C" void falvik_web_wait(double milliseconds);
extern "C" void falvik_web_wake();

namespace falvik {
namespace {

// The page's handlers run while the game's code sleeps: they queue what they
// heard and wake it.
void Queue(void* desktop, const PageEvent& event) {
    static_cast<WebDesktop*>(desktop)->Events.push_back(event);
    falvik_web_wake();
}

// The page's keys go to the game, and the browser's own meaning of those
// keys (help, search, caret browsing, scrolling) does not fire while it plays.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* desktop) {
    const TKey key = KeyCodeFromDom(event->code[0] != '\0' ? event->code : event->key);
    if (key == 0) {
        return EM_FALSE;
    }
    Queue(desktop, {type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::KeyDown : PageEvent::KeyUp, key,
                    event->repeat != 0});
    return EM_TRUE;
}

// The left button; moves only while it is held.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* desktop) {
    const bool move = type == EMSCRIPTEN_EVENT_MOUSEMOVE;
    if (move ? (event->buttons & 1) == 0 : event->button != 0) {
        return EM_FALSE;
    }
    const PageEvent::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PageEvent::PointerDown
                                 : type == EMSCRIPTEN_EVENT_MOUSEUP ? PageEvent::PointerUp
                                                                    : PageEvent::PointerMove;
    Queue(desktop, {kind, 0, false,
                    DeskPoint(static_cast<int>(event->clientX), static_cast<int>(event->clientY))});
    return EM_FALSE;
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* desktop) {
    Queue(desktop, {PageEvent::Blur});
    return EM_FALSE;
}

EM_BOOL OnResize(int /*type*/, const EmscriptenUiEvent* /*event*/, void* desktop) {
    Queue(desktop, {PageEvent::Resize});
    return EM_FALSE;
}

void ListenToThePage(void* desktop, bool on) {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, desktop, EM_TRUE, on ? &OnKey : nullptr);
    emscripten_set_keyup_callback(page, desktop, EM_TRUE, on ? &OnKey : nullptr);
    emscripten_set_mousedown_callback(page, desktop, EM_TRUE, on ? &OnMouse : nullptr);
    emscripten_set_mousemove_callback(page, desktop, EM_TRUE, on ? &OnMouse : nullptr);
    emscripten_set_mouseup_callback(page, desktop, EM_TRUE, on ? &OnMouse : nullptr);
    emscripten_set_blur_callback(page, desktop, EM_TRUE, on ? &OnBlur : nullptr);
    emscripten_set_resize_callback(page, desktop, EM_TRUE, on ? &OnResize : nullptr);
}

void Report(const PageEvent& event) {
    switch (event.What) {
    case PageEvent::KeyDown:
        Application.KeyDown(event.Key, event.Repeat);
        break;
    case PageEvent::KeyUp:
        Application.KeyUp(event.Key);
        break;
    case PageEvent::PointerDown:
        Application.PointerPressed(event.Point);
        break;
    case PageEvent::PointerMove:
        Application.PointerMoved(event.Point);
        break;
    case PageEvent::PointerUp:
        Application.PointerReleased(event.Point);
        break;
    case PageEvent::Blur:
        Application.KeyboardLost();
        break;
    case PageEvent::Resize:
        Application.UsableAreaChanged();
        break;
    }
}

} // namespace

std::unique_ptr<Backend> MakeDesktopBackend() {
    return std::make_unique<WebDesktop>();
}

WebDesktop::~WebDesktop() {
    if (Listening_) {
        ListenToThePage(this, false);
        ListenToThePageLife(false);
    }
}

void WebDesktop::Start() {
    ListenToThePage(this, true);
    ListenToThePageLife(true);
    Listening_ = true;
}

TextRasterizerMaker WebDesktop::TextRasterizer() const {
    return &MakeEmbeddedTextRasterizer;
}

std::unique_ptr<FormWindow> WebDesktop::MakeWindow(WindowKind kind, const std::string& /*title*/,
                                                   int width, int height, FormWindow* /*owner*/) {
    return std::make_unique<WebWindow>(width, height,
                                       kind == WindowKind::Form ? "form" : "message");
}

// Sleeps until an event is queued or the deadline passes; the windows are
// presented meanwhile, at the display's refresh. Before the first wait the
// game settles its start size on a touch screen; before each, the page's
// life is followed (what the last event or tick changed).
void WebDesktop::WaitForEvents(std::optional<TimerClock::time_point> deadline) {
    if (TForm* form = Application.MainForm()) {
        if (!Started_) {
            Started_ = true;
            FillTouchScreen(*form);
        }
        FollowThePageLife(*form);
    }
    if (Events.empty()) {
        if (!deadline) {
            falvik_web_wait(-1);
        } else if (const std::chrono::duration<double, std::milli> left = *deadline - TimerNow();
                   left.count() > 0) {
            falvik_web_wait(left.count());
        }
    }
    if (!Events.empty()) {
        const PageEvent event = Events.front();
        Events.pop_front();
        Report(event);
    }
}

} // namespace falvik
