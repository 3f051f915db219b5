#include <emscripten/html5.h>

#include <chrono>
#include <deque>

#include "platform/application.h"
#include "platform/pressed_keys.h"
#include "platform/text_rasterizer.h"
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

// What the page reported, queued by its event handlers for the loop.
struct PageEvent {
    enum Kind { KeyDown, KeyUp, MouseDown, MouseMove, MouseUp } What;
    TKey Key = 0;
    int X = 0; // mouse events: on the desk, in game pixels
    int Y = 0;
};

// The message loop's state beside the main form itself.
struct LoopState {
    ModalWindow* Modal = nullptr;
    std::deque<PageEvent> Events;
    // Keys whose key-down the main form received: only their key-ups reach it.
    PressedKeys Pressed;
    // The loop's first run settles the start size on a touch screen, once.
    bool Started = false;
    // While the title strip is dragged: the pointer's offset from the corner.
    bool Dragging = false;
    int DragX = 0;
    int DragY = 0;
};

// Defined before Application, whose destructor still uses it.
LoopState Loop;

void Queue(const PageEvent& event) {
    Loop.Events.push_back(event);
    falvik_web_wake();
}

// The page's keys go to the game, and the browser's own meaning of those
// keys (help, search, caret browsing, scrolling) does not fire while it plays.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* /*data*/) {
    const TKey key = KeyCodeFromDom(event->code[0] != '\0' ? event->code : event->key);
    if (key == 0) {
        return EM_FALSE;
    }
    Queue({type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::KeyDown : PageEvent::KeyUp, key});
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* /*data*/) {
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE; // the left button only
    }
    const PageEvent::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PageEvent::MouseDown
                                 : type == EMSCRIPTEN_EVENT_MOUSEUP ? PageEvent::MouseUp
                                                                    : PageEvent::MouseMove;
    if (kind == PageEvent::MouseMove && !Loop.Dragging) {
        return EM_FALSE;
    }
    const TPoint point =
        DeskPoint(static_cast<int>(event->clientX), static_cast<int>(event->clientY));
    Queue({kind, 0, point.X, point.Y});
    return EM_FALSE;
}

void ListenToThePage(bool on) {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, on ? &OnKey : nullptr);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, on ? &OnKey : nullptr);
    emscripten_set_mousedown_callback(page, nullptr, EM_TRUE, on ? &OnMouse : nullptr);
    emscripten_set_mousemove_callback(page, nullptr, EM_TRUE, on ? &OnMouse : nullptr);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, on ? &OnMouse : nullptr);
}

void DeliverKey(TForm& form, const PageEvent& event) {
    if (event.What == PageEvent::KeyUp) {
        // A key released while a modal window was open is forgotten as well.
        const bool seen = Loop.Pressed.Release(event.Key);
        if (seen && Loop.Modal == nullptr) {
            form.DoKeyUp(event.Key);
            form.Window().Invalidate();
        }
        return;
    }
    if (Loop.Modal != nullptr) {
        Loop.Modal->KeyDown(event.Key);
        return;
    }
    Loop.Pressed.Press(event.Key);
    form.DoKeyDown(event.Key);
    form.Window().Invalidate();
}

// The modal window takes its own clicks; the main form is moved by the strip
// its hit test names as caption, as a window manager moves a window.
void DeliverMouse(TForm* form, const PageEvent& event) {
    if (Loop.Modal != nullptr) {
        const TPoint box = Loop.Modal->Window().Position();
        if (event.What == PageEvent::MouseDown) {
            Loop.Modal->MouseDown(event.X - box.X, event.Y - box.Y);
        } else if (event.What == PageEvent::MouseUp) {
            Loop.Modal->MouseUp(event.X - box.X, event.Y - box.Y);
        }
        return;
    }
    if (form == nullptr) {
        return;
    }
    WebWindow& window = WebWindowOf(*form);
    switch (event.What) {
    case PageEvent::MouseDown:
        if (window.Contains(event.X, event.Y) && form->DoHitTest(event.X, event.Y) == HTCAPTION) {
            Loop.Dragging = true;
            Loop.DragX = event.X - window.Position().X;
            Loop.DragY = event.Y - window.Position().Y;
        }
        break;
    case PageEvent::MouseMove:
        if (Loop.Dragging) {
            window.MoveTo(event.X - Loop.DragX, event.Y - Loop.DragY);
        }
        break;
    default:
        Loop.Dragging = false;
        break;
    }
}

void Dispatch(TForm* form, const PageEvent& event) {
    if (event.What == PageEvent::KeyDown || event.What == PageEvent::KeyUp) {
        if (form != nullptr) {
            DeliverKey(*form, event);
        } else if (Loop.Modal != nullptr && event.What == PageEvent::KeyDown) {
            Loop.Modal->KeyDown(event.Key);
        }
    } else {
        DeliverMouse(form, event);
    }
}

// Sleeps until an event is queued or the next timer is due; the windows are
// presented meanwhile, at the display's refresh.
void WaitForEvents() {
    if (!Loop.Events.empty()) {
        return;
    }
    const std::optional<TimerClock::time_point> deadline = NextTimerDeadline();
    if (!deadline) {
        falvik_web_wait(-1);
        return;
    }
    const std::chrono::duration<double, std::milli> left = *deadline - TimerNow();
    if (left.count() > 0) {
        falvik_web_wait(left.count());
    }
}

} // namespace

TApplication Application;

void SetModalWindow(ModalWindow* modal) {
    Loop.Modal = modal;
    Loop.Dragging = false;
}

void TApplication::Initialize() {
    if (Initialized_) {
        return;
    }
    InstallTextRasterizer(&MakeEmbeddedTextRasterizer);
    ListenToThePage(true);
    ListenToThePageLife(true);
    Initialized_ = true;
}

void TApplication::ProcessMessagesUntil(const std::function<bool()>& done) {
    if (!Loop.Started && MainForm_) {
        Loop.Started = true;
        FillTouchScreen(*MainForm_);
    }
    while (!done() && !MainFormClosed()) {
        WaitForEvents();
        if (!Loop.Events.empty()) {
            const PageEvent event = Loop.Events.front();
            Loop.Events.pop_front();
            Dispatch(MainForm_.get(), event);
        }
        TickDueTimers();
        if (MainForm_) {
            FollowThePageLife(*MainForm_);
        }
    }
}

void TApplication::Terminate() {
    if (Initialized_) {
        ListenToThePage(false);
        ListenToThePageLife(false);
        Initialized_ = false;
    }
    MainForm_.reset();
    Loop = LoopState{};
}

} // namespace falvik
