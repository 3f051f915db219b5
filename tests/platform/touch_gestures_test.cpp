// The gestures the core recognises on a touch screen, on the headless desktop
// with its stepped clock: the keys each one holds for a form that binds them
// as the game does, through the keyboard's gate, and what a finger does to
// the window.

#include <chrono>

#include "desktop_fixture.h"

namespace falvik {
namespace {

using namespace std::chrono_literals;

// A finger's event, or time passing. At is relative to a point in the
// game's well, or to the title strip's for OnStrip.
struct Step {
    enum Kind { Down, Move, Up, Cancel, Wait } What;
    int Id = 0;
    TPoint At{};
    int Milliseconds = 0; // Wait
};

Step Down(int id, TPoint at) {
    return {Step::Down, id, at};
}
Step Move(int id, TPoint at) {
    return {Step::Move, id, at};
}
Step Up(int id, TPoint at) {
    return {Step::Up, id, at};
}
Step Cancel(int id) {
    return {Step::Cancel, id};
}
Step Wait(int milliseconds) {
    return {Step::Wait, 0, {}, milliseconds};
}

// The keys as the form logs them: a press, and a tap (press and release).
const std::string Press(TKey key) {
    return "down " + std::to_string(key);
}
const std::string Release(TKey key) {
    return "up " + std::to_string(key);
}

class TouchGesturesTest : public DesktopTest {
protected:
    // The form at (100, 200), its cells 12 pixels wide; a finger touches at
    // Well + the steps' points, the title strip at Strip + them.
    static constexpr TPoint Well{200, 350};
    static constexpr TPoint Strip{150, 210};

    void Play(const std::vector<Step>& steps, TPoint origin) {
        for (const Step& step : steps) {
            const TPoint at{origin.X + step.At.X, origin.Y + step.At.Y};
            switch (step.What) {
            case Step::Down:
                TouchDown(*Desktop, step.Id, at);
                break;
            case Step::Move:
                TouchMoved(*Desktop, step.Id, at);
                break;
            case Step::Up:
                TouchUp(*Desktop, step.Id, at);
                break;
            case Step::Cancel:
                TouchCancelled(*Desktop, step.Id);
                break;
            case Step::Wait:
                Deliver();
                for (int ms = 0; ms < step.Milliseconds; ms += 5) {
                    Desktop->Now += 5ms;
                    Application.Turn();
                }
                break;
            }
        }
        Deliver();
    }
};

std::vector<std::string> Taps(TKey key, int times) {
    std::vector<std::string> keys;
    for (int i = 0; i < times; ++i) {
        keys.push_back(Press(key));
        keys.push_back(Release(key));
    }
    return keys;
}

TEST_F(TouchGesturesTest, EachGestureHandsTheFormItsKeys) {
    const std::string turn[] = {Press(VK_UP), Release(VK_UP)};
    const std::string right[] = {Press(VK_RIGHT), Release(VK_RIGHT)};
    const std::string left[] = {Press(VK_LEFT), Release(VK_LEFT)};
    const std::string drop = Press(VK_DOWN);
    const std::string lifted = Release(VK_DOWN);
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<std::string> Keys;
    };
    const Case cases[] = {
        {"a tap, the finger wandering 4 pixels",
         {Down(0, {0, 0}), Move(0, {3, -2}), Wait(300), Up(0, {4, 1})},
         {turn[0], turn[1]}},
        {"a second finger's tap during a swipe across",
         {Down(0, {0, 0}), Move(0, {13, 0}), Down(1, {-60, 40}), Move(1, {-57, 42}),
          Up(1, {-57, 42}), Move(0, {25, 2}), Up(0, {25, 2})},
         {right[0], right[1], turn[0], turn[1], right[0], right[1]}},
        {"a second finger's tap during a held swipe down",
         {Down(0, {0, 0}), Move(0, {0, 30}), Down(1, {-60, 40}), Up(1, {-60, 40}), Up(0, {0, 40})},
         {drop, turn[0], turn[1], lifted}},
        {"a swipe across 1.8 cells and back to 0.3: the net column",
         {Down(0, {0, 0}), Move(0, {22, 1}), Move(0, {4, 1}), Up(0, {4, 1})},
         {right[0], right[1], left[0], left[1]}},
        {"a swipe left of 3.9 cells: 3 columns",
         {Down(0, {0, 0}), Move(0, {-20, 0}), Move(0, {-47, 3}), Up(0, {-47, 3})},
         Taps(VK_LEFT, 3)},
        {"a flick left, short of a cell",
         {Down(0, {0, 0}), Move(0, {-5, 0}), Wait(100), Up(0, {-8, 1})},
         {left[0], left[1]}},
        {"a slow short slide: nothing",
         {Down(0, {0, 0}), Move(0, {-5, 0}), Wait(400), Up(0, {-8, 1})},
         {}},
        {"a swipe down leaning sideways at first: a drop",
         {Down(0, {0, 0}), Move(0, {3, 2}), Move(0, {6, 3}), Move(0, {7, 30}), Move(0, {7, 120}),
          Up(0, {7, 120})},
         {drop, lifted}},
        {"a swipe down held 470 ms, repeating as a held key, then lifted",
         {Down(0, {0, 0}), Move(0, {0, 30}), Wait(470), Up(0, {0, 60}), Wait(100)},
         {drop, drop, drop, lifted}},
        {"a finger five sixths of a cell down, held 470 ms: past three quarters, a drop",
         {Down(0, {0, 0}), Move(0, {0, 10}), Wait(470), Up(0, {0, 10}), Wait(100)},
         {drop, drop, drop, lifted}},
        {"a swipe down held 470 ms, then cancelled",
         {Down(0, {0, 0}), Move(0, {0, 30}), Wait(470), Cancel(0), Wait(100)},
         {drop, drop, drop, lifted}},
        {"a swipe up: nothing", {Down(0, {0, 0}), Move(0, {2, -40}), Up(0, {2, -40})}, {}},
        {"a cancelled touch: nothing", {Down(0, {0, 0}), Cancel(0)}, {}},
    };
    LoggingForm& form = MainForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form.Window().MoveTo({100, 200});
        form.Log.clear();
        Play(c.Steps, Well);
        std::erase(form.Log, "paint");
        EXPECT_EQ(form.Log, c.Keys);
    }
}

// On a form shown shrunk (a touch screen narrower than it), a swipe counts
// the cells as they are shown.
TEST_F(TouchGesturesTest, OnAShrunkFormASwipeCountsTheCellsAsShown) {
    Desktop->IsTouchScreen = true;
    Desktop->UsableArea = Rect(0, 0, 102, 400); // half the form's width: cells of 6
    LoggingForm& form = MainForm();
    ASSERT_EQ(form.Window().Shrink(), 0.5);
    Play({Down(0, {50, 200}), Move(0, {69, 200}), Up(0, {69, 200})}, {0, 0});
    std::erase(form.Log, "paint");
    EXPECT_EQ(form.Log, Taps(VK_RIGHT, 3));
}

// On a desktop, the first finger on the title strip drags the window as the
// pointer does and makes no keys; a second finger there never drags. On a
// touch screen no finger drags: one on the strip swipes like any other.
TEST_F(TouchGesturesTest, OnlyTheFirstFingerOnTheStripOfADesktopDragsTheWindow) {
    struct Case {
        const char* Name;
        bool TouchScreen;
        std::vector<Step> Steps;
        TPoint Corner;
        std::vector<std::string> Keys;
    };
    const TPoint well{Well.X - Strip.X, Well.Y - Strip.Y};
    const Case cases[] = {
        {"the first finger on a desktop",
         false,
         {Down(0, {0, 0}), Move(0, {50, 20}), Up(0, {50, 20})},
         {150, 220},
         {}},
        {"a second finger on a desktop",
         false,
         {Down(0, well), Down(1, {0, 0}), Move(1, {50, 20}), Up(1, {50, 20}), Cancel(0)},
         {100, 200},
         {}},
        {"a second finger's tap on the strip turns",
         false,
         {Down(0, well), Down(1, {0, 0}), Up(1, {2, 0}), Cancel(0)},
         {100, 200},
         {Press(VK_UP), Release(VK_UP)}},
        {"the first finger on a touch screen",
         true,
         {Down(0, {0, 0}), Move(0, {50, 20}), Up(0, {50, 20})},
         {100, 200},
         Taps(VK_RIGHT, 4)},
    };
    LoggingForm& form = MainForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Desktop->IsTouchScreen = c.TouchScreen;
        form.Window().MoveTo({100, 200});
        form.Log.clear();
        Play(c.Steps, Strip);
        std::erase(form.Log, "paint");
        EXPECT_EQ(form.Window().Position(), c.Corner);
        EXPECT_EQ(form.Log, c.Keys);
    }
}

} // namespace
} // namespace falvik
