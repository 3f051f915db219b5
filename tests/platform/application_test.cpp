// The desktop's rules as the core keeps them for every backend, on the
// headless desktop: which keys reach the form, the message box's hold on
// them, the focus-loss rule, repainting after a handler, centring, keeping a
// window whole in its usable area, dragging by the hit test, closing.

#include "desktop_fixture.h"

#include "platform/app/message_box_layout.h"
#include "platform/base/platform_error.h"
#include "platform/time/timer.h"

namespace falvik {
namespace {

using namespace std::chrono_literals;

TEST_F(DesktopTest, TheMainFormIsMadeShownCentredAndPaintedOnTheScreen) {
    LoggingForm* form = nullptr;
    Application.CreateForm(form);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"create", "paint"}));
    HeadlessWindow& window = WindowOf(*form);
    EXPECT_EQ(window.Kind, WindowKind::Form);
    EXPECT_EQ(window.Title, "Falvik");
    EXPECT_TRUE(window.Visible);
    EXPECT_EQ(window.Position(), (TPoint{(1024 - 204) / 2, (768 - 282) / 2}));
    EXPECT_EQ(window.Presents, 1) << "the first frame goes on screen at once";
    EXPECT_EQ(window.Screen.Width(), 204);
    EXPECT_EQ(window.Screen.Height(), 282);
}

// Centred on its display, then whole in the usable area: a display beside
// another has its own middle; a form taller than the usable area shows its top.
TEST_F(DesktopTest, CentringIsOnTheDisplayAndKeepsTheWindowWhole) {
    struct Case {
        const char* Name;
        TRect Display;
        TRect Usable;
        TPoint Expected;
    };
    const Case cases[] = {
        {"centred", Rect(0, 0, 1024, 768), Rect(0, 30, 1024, 768), {410, 243}},
        {"second display", Rect(1920, 0, 3200, 1024), Rect(1920, 0, 3200, 1024), {2458, 371}},
        {"taller than the usable area", Rect(0, 0, 640, 300), Rect(0, 24, 640, 300), {218, 24}},
        {"wider than the display", Rect(0, 0, 200, 400), Rect(0, 0, 200, 400), {0, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Application.Terminate();
        SetUp();
        Desktop->Display = c.Display;
        Desktop->UsableArea = c.Usable;
        EXPECT_EQ(MainForm().Window().Position(), c.Expected);
    }
}

TEST_F(DesktopTest, KeysReachTheFormByTheirRules) {
    LoggingForm& form = MainForm();
    PressKey(*Desktop, VK_LEFT);
    PressKey(*Desktop, VK_LEFT, true); // auto-repeat of a held key
    ReleaseKey(*Desktop, VK_LEFT);
    ReleaseKey(*Desktop, VK_F2);       // its key-down was never seen
    PressKey(*Desktop, VK_DOWN, true); // the repeat of a key held before: not the form's
    ReleaseKey(*Desktop, VK_DOWN);
    PressKey(*Desktop, 0); // a key the game has no code for
    ReleaseKey(*Desktop, 0);
    PressKey(*Desktop, VK_RETURN);
    ReleaseKey(*Desktop, VK_RETURN);
    ReleaseKey(*Desktop, VK_RETURN); // a second release is not seen either
    Deliver();
    EXPECT_EQ(form.Log,
              (std::vector<std::string>{"down 37", "down 37", "up 37", "down 13", "up 13"}));
}

// The system made up the releases, or they happened in another window: the
// commands, which act on release, do not run.
TEST_F(DesktopTest, KeysHeldWhenTheKeyboardIsLostAreForgotten) {
    LoggingForm& form = MainForm();
    PressKey(*Desktop, VK_F4);
    PressKey(*Desktop, VK_ESCAPE);
    Desktop->Post([](DesktopEvents& application) { application.KeyboardLost(); });
    ReleaseKey(*Desktop, VK_F4);
    ReleaseKey(*Desktop, VK_ESCAPE);
    PressKey(*Desktop, VK_F4, true); // still held, repeating in the window again
    Deliver();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"down 115", "down 27"}));
}

TEST_F(DesktopTest, WhatAHandlerDrawsReachesTheScreen) {
    LoggingForm& form = MainForm();
    HeadlessWindow& window = WindowOf(form);
    PressKey(*Desktop, VK_F3);
    ReleaseKey(*Desktop, VK_F3); // draws PaintColor at (0, 0)
    Deliver();
    EXPECT_EQ(window.Screen.Pixel(0, 0), form.PaintColor);
}

TEST_F(DesktopTest, AnExposedFormIsRepaintedAndPresented) {
    LoggingForm& form = MainForm();
    HeadlessWindow& window = WindowOf(form);
    const int presents = window.Presents;
    Desktop->Post([&window](DesktopEvents& application) { application.Exposed(window); });
    Deliver();
    EXPECT_EQ(form.Log, std::vector<std::string>{"paint"});
    EXPECT_EQ(window.Presents, presents + 1);
}

// The loop sleeps until the timer is due (the headless clock jumps there),
// ticks it once, and shows what it drew.
TEST_F(DesktopTest, TimersTickWhenDueAndTheirDrawingIsShown) {
    LoggingForm& form = MainForm();
    HeadlessWindow& window = WindowOf(form);
    TTimer timer;
    std::vector<TimerClock::time_point> ticks;
    timer.OnTimer = [&] {
        ticks.push_back(TimerNow());
        form.Canvas().Target().ScanLine(1)[1] = 0xABCDEF;
    };
    timer.SetInterval(250);
    const auto start = Desktop->Now;
    timer.SetEnabled(true);
    Desktop->RunLoopUntil([&] { return ticks.size() == 2; });
    Deliver();
    EXPECT_EQ(ticks, (std::vector<TimerClock::time_point>{start + 250ms, start + 500ms}));
    EXPECT_EQ(window.Screen.Pixel(1, 1), 0xABCDEFu);
}

// A larger form keeps its corner where it fits and moves the least distance
// that keeps it whole where it would not; a hidden one is not moved.
TEST_F(DesktopTest, AResizedFormStaysWholeInTheUsableArea) {
    struct Case {
        const char* Name;
        TPoint Corner;
        TPoint Expected;
    };
    const Case cases[] = {
        {"fits: keeps its corner", {100, 100}, {100, 100}},
        {"near the bottom-right corner",
         {1024 - 204 - 50, 768 - 282 - 30},
         {1024 - 304, 768 - 422}},
        {"under the panel", {10, 0}, {10, 30}},
    };
    LoggingForm& form = MainForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form.SetClientWidth(204);
        form.SetClientHeight(282);
        form.Window().MoveTo(c.Corner);
        form.SetClientWidth(304);
        form.SetClientHeight(422);
        EXPECT_EQ(form.Window().Position(), c.Expected);
    }
    TForm hidden;
    hidden.Window().MoveTo({1000, 700});
    hidden.SetClientWidth(300);
    EXPECT_EQ(hidden.Window().Position(), (TPoint{1000, 700}));
}

// What the page does when the browser's visible area shrinks, and what a
// desktop reports when the system resized a window.
TEST_F(DesktopTest, AShrunkUsableAreaOrASystemResizeKeepsTheWindowWhole) {
    LoggingForm& form = MainForm();
    form.Window().MoveTo({700, 400});
    Desktop->UsableArea = Rect(0, 0, 800, 600);
    Desktop->Post([](DesktopEvents& application) { application.UsableAreaChanged(); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{800 - 204, 600 - 282}));

    form.Window().MoveTo({-40, 500});
    Desktop->Post([&form](DesktopEvents& application) { application.Resized(form.Window()); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{0, 600 - 282}));
}

// On a touch screen, where even the form's pixels one to one do not fit the
// usable area, it is shown shrunk just enough to lie whole there, centred;
// where they fit, one to one again.
TEST_F(DesktopTest, OnATouchScreenAFormTooLargeForTheAreaIsShownShrunkWholeThere) {
    struct Case {
        const char* Name;
        TRect Usable;
        double Shrink;
        TRect Shown;
    };
    const Case cases[] = {
        {"two pixels too low", Rect(0, 0, 300, 280), 280.0 / 282, Rect(48, 0, 251, 280)},
        {"half as wide", Rect(10, 20, 112, 420), 0.5, Rect(10, 149, 112, 290)},
        {"fits", Rect(0, 0, 300, 400), 1.0, Rect(48, 59, 252, 341)},
    };
    Desktop->IsTouchScreen = true;
    Desktop->UsableArea = Rect(0, 0, 1024, 768);
    LoggingForm& form = MainForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Desktop->UsableArea = c.Usable;
        Desktop->Post([](DesktopEvents& application) { application.UsableAreaChanged(); });
        Deliver();
        EXPECT_EQ(form.Window().Shrink(), c.Shrink);
        EXPECT_EQ(form.Window().ClientArea(), c.Shown);
    }
}

TEST_F(DesktopTest, TheCaptionStripDragsTheForm) {
    LoggingForm& form = MainForm();
    form.Window().MoveTo({100, 200});
    const auto drag = [this](TPoint from, TPoint to) {
        Desktop->Post([from](DesktopEvents& application) { application.PointerPressed(from); });
        Desktop->Post([to](DesktopEvents& application) { application.PointerMoved(to); });
        Desktop->Post([to](DesktopEvents& application) { application.PointerReleased(to); });
        Deliver();
    };
    drag({110, 229}, {160, 249}); // in the strip
    EXPECT_EQ(form.Window().Position(), (TPoint{150, 220}));
    drag({160, 250}, {300, 400}); // below it
    EXPECT_EQ(form.Window().Position(), (TPoint{150, 220}));
    drag({149, 225}, {300, 400}); // beside the window
    EXPECT_EQ(form.Window().Position(), (TPoint{150, 220}));
    Desktop->Post([](DesktopEvents& application) { application.PointerMoved({500, 500}); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{150, 220})) << "moved after the release";

    // A busy system may report the release without the last move before it:
    // the form still ends where the button was let go.
    Desktop->Post([](DesktopEvents& application) { application.PointerPressed({160, 230}); });
    Desktop->Post([](DesktopEvents& application) { application.PointerReleased({200, 300}); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{190, 290})) << "the release's move was lost";
}

// The page has no window manager to fetch a window back: a drag keeps the
// form whole in the usable area (here below a panel), and ends when the
// release is lost (a browser's menu took it, the pointer was cancelled).
TEST_F(DesktopTest, ADragKeepsTheFormWholeAndEndsWhenThePointerIsLost) {
    LoggingForm& form = MainForm();
    form.Window().MoveTo({100, 200});
    const auto post = [this](auto event) { Desktop->Post(event); };
    post([](DesktopEvents& application) { application.PointerPressed({110, 229}); });
    post([](DesktopEvents& application) { application.PointerMoved({-500, -500}); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{0, 30})) << "past the top-left corner";
    post([](DesktopEvents& application) { application.PointerMoved({2000, 300}); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{1024 - 204, 300 - 29})) << "past the right edge";
    post([](DesktopEvents& application) { application.PointerLost(); });
    post([](DesktopEvents& application) { application.PointerMoved({500, 500}); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{1024 - 204, 300 - 29})) << "moved after the loss";

    // A press elsewhere ends a drag whose release was never reported.
    post([](DesktopEvents& application) { application.PointerPressed({830, 280}); });
    post([](DesktopEvents& application) { application.PointerPressed({10, 10}); });
    post([](DesktopEvents& application) { application.PointerMoved({500, 500}); });
    Deliver();
    EXPECT_EQ(form.Window().Position(), (TPoint{1024 - 204, 300 - 29})) << "moved by a new press";
}

TEST_F(DesktopTest, RunEndsWhenTheMainFormIsClosedAndDestroysIt) {
    for (const bool wholeProgram : {true, false}) {
        SCOPED_TRACE(wholeProgram ? "the program asked to end" : "the window asked to close");
        LoggingForm& form = MainForm();
        bool destroyed = false;
        form.OnDestroy = [&destroyed] { destroyed = true; };
        FormWindow* window = wholeProgram ? nullptr : &form.Window();
        Desktop->Post([window](DesktopEvents& application) { application.CloseRequested(window); });
        Application.Run();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(Application.MainForm(), nullptr);
        EXPECT_THROW(Application.BackendInUse(), PlatformError) << "Run shuts the desktop down";
        SetUp();
    }
}

// The screen is kept awake while the form asks (a game played), let sleep
// when it stops asking, and when the program ends with a game going on.
TEST_F(DesktopTest, TheScreenIsKeptAwakeOnlyWhileTheFormAsks) {
    std::vector<bool> told;
    Desktop->OnScreenAwake = [&told](bool awake) { told.push_back(awake); };
    LoggingForm& form = MainForm();
    Deliver();
    EXPECT_EQ(told, std::vector<bool>{}) << "asked before a game";
    for (const bool playing : {true, false, true}) {
        form.Playing = playing;
        Deliver();
        EXPECT_EQ(Desktop->ScreenAwake, playing);
    }
    Desktop->Post([](DesktopEvents& application) { application.CloseRequested(nullptr); });
    Application.Run();
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
    SetUp();
}

// --- The message box -------------------------------------------------------

const std::string Text = "Стрелка вверх - перевернуть фигуру.\r\rEsc - Выход.";

// The game behind the message: a timer ticking every 10 milliseconds.
class DesktopMessageTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Game = &MainForm();
        Timer.SetInterval(10);
        Timer.OnTimer = [this] { ++Ticks; };
        Timer.SetEnabled(true);
    }

    // The box's window; fails the test when none is open.
    HeadlessWindow& Box() {
        HeadlessWindow* box = Desktop->FindMessageBox();
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return WindowOf(*Game);
        }
        return *box;
    }

    // The OK button's middle on the screen.
    TPoint ButtonMiddle() {
        TBitmap layout;
        const TRect button = DrawMessageBox(layout, Text);
        const TPoint corner = Box().Position();
        return {corner.X + (button.Left + button.Right) / 2,
                corner.Y + (button.Top + button.Bottom) / 2};
    }

    // Shows the message; events posted by `meanwhile`, once the box is open
    // and the game has ticked behind it, are reported while it is. True when
    // the box closed by them.
    bool ShowMessageWhile(const std::function<void()>& meanwhile) {
        ShowMessage(Text);
        Ticks = 0;
        Desktop->RunLoopUntil([this] { return Ticks == 2; });
        meanwhile();
        // A box that does not close ends the test rather than hanging it.
        Desktop->RunLoopUntil(
            [this] { return Desktop->FindMessageBox() == nullptr || Ticks >= 1000; });
        return Desktop->FindMessageBox() == nullptr;
    }

    LoggingForm* Game = nullptr;
    TTimer Timer;
    int Ticks = 0;
};

TEST_F(DesktopMessageTest, ShowsTheDrawingCentredOverTheGameWhileItTicks) {
    TBitmap expected;
    DrawMessageBox(expected, Text);
    int mismatches = -1;
    std::string title;
    TPoint corner;
    EXPECT_TRUE(ShowMessageWhile([&] {
        HeadlessWindow& box = Box();
        title = box.Title;
        corner = box.Position();
        ASSERT_EQ(box.Screen.Width(), expected.Width());
        ASSERT_EQ(box.Screen.Height(), expected.Height());
        mismatches = 0;
        for (int y = 0; y < expected.Height(); ++y) {
            for (int x = 0; x < expected.Width(); ++x) {
                mismatches += box.Screen.Pixel(x, y) != expected.Pixel(x, y);
            }
        }
        PressKey(*Desktop, VK_RETURN);
    }));
    EXPECT_EQ(title, "Falvik");
    EXPECT_EQ(corner, (TPoint{Game->Left() + (204 - expected.Width()) / 2,
                              Game->Top() + (282 - expected.Height()) / 2}));
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(Desktop->FindMessageBox(), nullptr) << "the box is gone once closed";
}

TEST_F(DesktopMessageTest, ClosesByItsKeysItsButtonOrTheDesktopOnly) {
    const auto key = [this](TKey code, bool repeat = false) {
        return [this, code, repeat] { PressKey(*Desktop, code, repeat); };
    };
    const auto click = [this](bool onButtonDown, bool onButtonUp) {
        return [this, onButtonDown, onButtonUp] {
            const TPoint corner = Box().Position();
            const TPoint off{corner.X + 2, corner.Y + 2};
            Click(*Desktop, onButtonDown ? ButtonMiddle() : off, onButtonUp ? ButtonMiddle() : off);
        };
    };
    struct Case {
        const char* Name;
        std::function<void()> KeepOpen;
        std::function<void()> Close;
    };
    const Case cases[] = {
        {"Enter", key(VK_LEFT), key(VK_RETURN)},
        {"Space", key(VK_F1), key(VK_SPACE)},
        {"Esc", key(0), key(VK_ESCAPE)},
        {"a click on OK", click(true, false), click(true, true)},
        {"a release on OK after a press beside it", click(false, true), click(true, true)},
        {"a release on OK after the press's release was lost",
         [this] {
             Desktop->Post([this](DesktopEvents& application) {
                 application.PointerPressed(ButtonMiddle());
                 application.PointerLost();
                 application.PointerReleased(ButtonMiddle());
             });
         },
         click(true, true)},
        {"the desktop's close command", key(VK_RETURN, true),
         [this] {
             Desktop->Post(
                 [this](DesktopEvents& application) { application.CloseRequested(&Box()); });
         }},
    };
    bool closeSent = false; // outlives the events, which it counts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        closeSent = false;
        EXPECT_TRUE(ShowMessageWhile([&] {
            c.KeepOpen();
            Desktop->Post([&](DesktopEvents&) {
                closeSent = true;
                c.Close();
            });
        }));
        EXPECT_TRUE(closeSent) << "closed before the closing events";
    }
    EXPECT_EQ(Game->Log, std::vector<std::string>{});
}

TEST_F(DesktopMessageTest, TheGameGetsNoKeysWhileTheBoxIsOpen) {
    PressKey(*Desktop, VK_LEFT);
    Deliver();
    ShowMessageWhile([this] {
        ReleaseKey(*Desktop, VK_LEFT); // pressed before the box opened
        PressKey(*Desktop, VK_F3);
        ReleaseKey(*Desktop, VK_F3);
        PressKey(*Desktop, VK_ESCAPE);
    });
    EXPECT_EQ(Game->Log, std::vector<std::string>{"down 37"});
    // The release of the key that closed the box, and its repeats, are not
    // the game's; the keys after them are.
    PressKey(*Desktop, VK_ESCAPE, true);
    ReleaseKey(*Desktop, VK_ESCAPE);
    PressKey(*Desktop, VK_DOWN);
    Deliver();
    EXPECT_EQ(Game->Log, (std::vector<std::string>{"down 37", "down 40"}));
}

// A finger on the open box works its button as the pointer does; no gesture
// makes a key for the game behind it.
TEST_F(DesktopMessageTest, AFingerWorksTheBoxsButtonAndMakesNoKeys) {
    EXPECT_TRUE(ShowMessageWhile([this] {
        const TPoint corner = Box().Position();
        const TPoint off{corner.X + 2, corner.Y + 2};
        TouchDown(*Desktop, 0, off); // a tap beside the button
        TouchUp(*Desktop, 0, off);
        TouchDown(*Desktop, 1, off); // a swipe down, let go on the button
        TouchMoved(*Desktop, 1, {off.X, off.Y + 40});
        TouchUp(*Desktop, 1, ButtonMiddle());
        Desktop->Post([this](DesktopEvents&) { EXPECT_NE(Desktop->FindMessageBox(), nullptr); });
        TouchDown(*Desktop, 2, ButtonMiddle()); // a tap on the button
        TouchUp(*Desktop, 2, ButtonMiddle());
    }));
    std::erase(Game->Log, "paint");
    EXPECT_EQ(Game->Log, std::vector<std::string>{});
}

// On a touch screen narrower than the box, the box is shown shrunk whole in
// the usable area, and a finger works its button where it is shown: whether
// it opened there, or the area narrowed while it was open (the phone turned,
// a browser's bar shown).
TEST_F(DesktopMessageTest, OnANarrowTouchScreenTheBoxIsShownShrunkWholeAndItsButtonWorks) {
    const TRect narrow = Rect(0, 30, 150, 768);
    struct Case {
        const char* Name;
        TRect OpenedOn;
    };
    const Case cases[] = {
        {"opened on the narrow area", narrow},
        {"narrowed while open", Rect(0, 30, 1024, 768)},
    };
    Desktop->IsTouchScreen = true;
    TBitmap drawn;
    DrawMessageBox(drawn, Text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Desktop->UsableArea = c.OpenedOn;
        Desktop->Post([](DesktopEvents& application) { application.UsableAreaChanged(); });
        Deliver();
        TRect shown;
        double shrink = 0;
        EXPECT_TRUE(ShowMessageWhile([&] {
            Desktop->UsableArea = narrow;
            Desktop->Post([](DesktopEvents& application) { application.UsableAreaChanged(); });
            Desktop->Post([&](DesktopEvents&) {
                shown = Box().ClientArea();
                shrink = Box().Shrink();
                const TPoint middle = ButtonMiddle();
                const TPoint corner = Box().Position();
                const TPoint onButton{corner.X + static_cast<int>((middle.X - corner.X) * shrink),
                                      corner.Y + static_cast<int>((middle.Y - corner.Y) * shrink)};
                TouchDown(*Desktop, 0, onButton);
                TouchUp(*Desktop, 0, onButton);
            });
        })) << "the tap on the button as shown did not close the box";
        EXPECT_EQ(shrink, 150.0 / drawn.Width());
        EXPECT_EQ(shown.Left, 0);
        EXPECT_EQ(shown.Right, 150);
        EXPECT_GE(shown.Top, 30);
        EXPECT_LE(shown.Bottom, 768);
    }
}

// When the usable area changes with the box open (the phone turned, the page
// pinched), the box follows the game's rule: where the game is kept centred
// (a touch screen) it is centred over the game again; elsewhere it only stays
// whole, where the player may have put it.
TEST_F(DesktopMessageTest, WhenTheAreaChangesTheBoxFollowsTheGamesPlacement) {
    struct Case {
        const char* Name;
        bool GameCentred;
        bool CentredOverTheGame; // else: where it was
    };
    const Case cases[] = {
        {"a game kept centred", true, true},
        {"a game the player places", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Desktop->UsableArea = Rect(0, 30, 1024, 768);
        Game->Window().Centred = c.GameCentred;
        Game->Window().MoveTo({100, 200});
        TRect before;
        TRect after;
        TRect game;
        ShowMessageWhile([&] {
            before = Box().ClientArea();
            Desktop->UsableArea = Rect(0, 0, 700, 900);
            Desktop->Post([](DesktopEvents& events) { events.UsableAreaChanged(); });
            Desktop->Post([&](DesktopEvents&) {
                after = Box().ClientArea();
                game = Game->Window().ClientArea();
                Box().Closed = true;
            });
        });
        if (c.CentredOverTheGame) {
            EXPECT_EQ(after.Left, game.Left + (game.Width() - after.Width()) / 2);
            EXPECT_EQ(after.Top, game.Top + (game.Height() - after.Height()) / 2);
            EXPECT_NE(after.Left, before.Left) << "the game did not move: nothing shown";
        } else {
            EXPECT_EQ(after.Left, before.Left);
            EXPECT_EQ(after.Top, before.Top);
        }
    }
}

// A handler that asks for the box goes on at once; the box opens at the
// loop's next turn, before the next event, and a drag of the game ends there.
// A second box asked for while one is open opens once it has closed.
TEST_F(DesktopMessageTest, TheCallReturnsAtOnceAndTheBoxesOpenInTurn) {
    Game->Window().MoveTo({100, 200});
    std::vector<std::string> seen;
    const auto look = [&](const char* moment) {
        Desktop->Post([&seen, this, moment](DesktopEvents&) {
            HeadlessWindow* box = Desktop->FindMessageBox();
            seen.push_back(std::string(moment) + ": " + (box ? box->Words : "none"));
        });
    };
    Desktop->Post([](DesktopEvents& events) { events.PointerPressed({110, 229}); });
    Desktop->Post([&seen, this](DesktopEvents&) {
        ShowMessage("first");
        ShowMessage("second");
        seen.push_back(Desktop->FindMessageBox() ? "open in the handler" : "handler done");
    });
    look("next event");
    Desktop->Post([](DesktopEvents& events) { events.PointerMoved({400, 400}); });
    PressKey(*Desktop, VK_RETURN);
    look("first closed");
    PressKey(*Desktop, VK_ESCAPE);
    look("second closed");
    Deliver();
    EXPECT_EQ(seen, (std::vector<std::string>{"handler done", "next event: first",
                                              "first closed: second", "second closed: none"}));
    EXPECT_EQ(Game->Window().Position(), (TPoint{100, 200})) << "the drag went on";
    std::erase(Game->Log, "paint");
    EXPECT_EQ(Game->Log, std::vector<std::string>{}) << "Esc closed the game, not the box";
}

// Where the system has a box of its own, its loop runs the desktop's until it
// closes, in the turn after the call (which has returned): the game ticks
// behind it and gets no keys, the pad's south closes it as Enter would, and a
// close asked of the whole program ends it only once the box has closed.
TEST_F(DesktopMessageTest, TheSystemsOwnBoxOpensInTheTurnAndTheGameGoesOnBehindIt) {
    Desktop->SystemMessageBox = true;
    bool returned = false;
    bool returnedBeforeTheTicks = false;
    std::optional<std::string> shownAtTheTick;
    bool closedByTheTest = false;
    std::optional<bool> shownAtTheEnd;
    std::vector<std::string> handled; // by the game, as it ends
    Game->OnDestroy = [&] {
        shownAtTheEnd = Desktop->SystemMessageShown.has_value();
        handled = Game->Log;
    };
    Desktop->Post([&](DesktopEvents&) {
        ShowMessage(Text);
        returned = true;
    });
    // What the player does with the box open, from the game's third tick.
    Timer.OnTimer = [&] {
        if (++Ticks == 3) {
            returnedBeforeTheTicks = returned;
            shownAtTheTick = Desktop->SystemMessageShown;
            PressKey(*Desktop, VK_LEFT);
            Desktop->Post([](DesktopEvents& events) { events.CloseRequested(nullptr); });
            Desktop->Post(
                [](DesktopEvents& events) { events.PadButtonChanged(0, PadButton::South, true); });
        } else if (Ticks == 1000) {
            closedByTheTest = true; // rather than hanging it
            Desktop->CloseSystemMessage();
        }
    };
    EXPECT_EQ(Application.Run(), 0);
    EXPECT_TRUE(returnedBeforeTheTicks);
    EXPECT_EQ(shownAtTheTick, Text);
    EXPECT_FALSE(closedByTheTest) << "south did not close it";
    EXPECT_EQ(shownAtTheEnd, false) << "ended with the box open";
    std::erase(handled, "paint");
    EXPECT_EQ(handled, std::vector<std::string>{}) << "a key reached the game";
    SetUp();
}

// A failure outside the game's control, in a timer or in a handler of an
// event, ends the program at the loop's next turn with one line and status 1;
// what the failure interrupted is not run to its end.
TEST_F(DesktopTest, AFailureEndsTheProgramWithOneLineAndStatusOne) {
    for (const bool inATimer : {true, false}) {
        SCOPED_TRACE(inATimer ? "in a timer" : "in a handler");
        LoggingForm& form = MainForm();
        bool destroyed = false;
        form.OnDestroy = [&destroyed] { destroyed = true; };
        TTimer timer;
        timer.SetInterval(10);
        timer.OnTimer = [] { throw PlatformError("the timer failed"); };
        timer.SetEnabled(inATimer);
        if (!inATimer) {
            Desktop->Post([](DesktopEvents&) { throw PlatformError("the handler failed"); });
        }
        testing::internal::CaptureStderr();
        const int status = Application.Run();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  inATimer ? "falvik: the timer failed\n" : "falvik: the handler failed\n");
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(destroyed);
        SetUp();
    }
}

// With the game dragged partly off the screen, the box centred on it would
// reach past the usable area: it moves whole into it, the desktop's frame
// included.
TEST_F(DesktopMessageTest, TheBoxOpensWholeInTheUsableAreaFrameIncluded) {
    Desktop->MessageBoxBorders = Rect(4, 24, 4, 4);
    const auto clientArea = [this](TPoint gameCorner) {
        Game->Window().MoveTo(gameCorner);
        TRect client;
        ShowMessageWhile([&] {
            client = Box().ClientArea();
            PressKey(*Desktop, VK_RETURN);
        });
        return client;
    };
    const TRect nearBottomRight = clientArea({1024 - 100, 768 - 100});
    EXPECT_EQ(nearBottomRight.Right + 4, 1024);
    EXPECT_EQ(nearBottomRight.Bottom + 4, 768);
    const TRect nearTopLeft = clientArea({-150, -100});
    EXPECT_EQ(nearTopLeft.Left - 4, 0);
    EXPECT_EQ(nearTopLeft.Top - 24, 30);
}

} // namespace
} // namespace falvik
