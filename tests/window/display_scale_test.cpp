// The game on displays of every density, on the headless desktop: it starts
// at the display's scale, no larger than the usable area holds, and keeps its
// size when it goes to a display of another scale.

#include "platform/app/display_scale.h"

#include <sstream>

#include "game_on_desktop.h"

namespace falvik {
namespace {

// The game's window at each size: 204 x 282 at 1, 304 x 422 at 1.5,
// 404 x 562 at 2, 504 x 702 at 2.5, 604 x 842 at 3.
const TRect Large = Rect(0, 0, 1920, 1160);
const TRect Laptop = Rect(0, 0, 1024, 768);
const TRect Short = Rect(0, 0, 800, 500);
const TRect Tiny = Rect(0, 0, 300, 250);
const TRect Beside = Rect(1920, 0, 2944, 768); // a second display, right of Large

class DisplayScaleTest : public GameOnDesktopTest {
protected:
    void Start(double scale, const TRect& area, bool touchScreen = false) {
        GameOnDesktopTest::Start(area, touchScreen, scale);
    }
    // The window goes to a display of scale whose usable area is area.
    void MoveTo(double scale, const TRect& area) {
        Desktop->Scale = scale;
        Desktop->Display = Desktop->UsableArea = area;
        FormWindow& window = Form->Window();
        Post([&window](DesktopEvents& application) { application.DisplayScaleChanged(window); });
    }
    // The size factor, the window's size, and whether it lies whole in its
    // usable area, as a line to compare.
    std::string Shown() {
        const TRect client = Form->Window().ClientArea();
        const TRect area = Desktop->UsableArea;
        const bool whole = client.Left >= area.Left && client.Top >= area.Top &&
                           client.Right <= area.Right && client.Bottom <= area.Bottom;
        std::ostringstream line;
        line << Form->Scale << ": " << client.Width() << " x " << client.Height()
             << (whole ? ", whole" : ", cut");
        return line.str();
    }
    // What the screen shows is the game's frame at its size.
    void ExpectTheFrameOnScreen() {
        const auto& window = static_cast<HeadlessWindow&>(Form->Window());
        ASSERT_EQ(window.Screen.Width(), Form->ClientWidth());
        ASSERT_EQ(window.Screen.Height(), Form->ClientHeight());
        for (int y = 0; y < window.Screen.Height(); ++y) {
            for (int x = 0; x < window.Screen.Width(); ++x) {
                ASSERT_EQ(window.Screen.Pixel(x, y), Form->Canvas().Target().Pixel(x, y))
                    << x << ", " << y;
            }
        }
    }
};

TEST(DisplayScaleRule, StartsAtTheLargestHalfNotAboveTheScaleAndMovesToTheNearest) {
    const struct {
        double Scale, Factor;
    } starts[] = {{0.75, 1.0}, {1.0, 1.0},  {1.25, 1.0}, {1.5, 1.5},      {1.75, 1.5},
                  {2.0, 2.0},  {2.25, 2.0}, {3.0, 3.0},  {1.4999999, 1.5}};
    for (const auto& start : starts) {
        EXPECT_EQ(StartingSizeFactor(start.Scale), start.Factor) << start.Scale;
    }
    const struct {
        double Factor, From, To, After;
    } moves[] = {
        {2.0, 2.0, 1.0, 1.0},  {1.0, 1.0, 1.5, 1.5}, {2.0, 1.5, 1.0, 1.5}, // 1.33 is nearer 1.5
        {1.0, 1.0, 1.25, 1.0},                                             // half way: the smaller
        {1.5, 1.0, 1.25, 2.0},                                             // 1.875
        {1.0, 2.0, 1.0, 1.0},                                              // never below 1
        {1.5, 1.5, 3.0, 3.0},
    };
    for (const auto& move : moves) {
        EXPECT_EQ(SizeFactorAfterMove(move.Factor, move.From, move.To), move.After)
            << move.Factor << " from " << move.From << " to " << move.To;
    }
}

TEST_F(DisplayScaleTest, TheGameStartsAtTheDisplaysScaleNoLargerThanItsAreaHolds) {
    const struct {
        double Scale;
        TRect Area;
        const char* Shown;
    } cases[] = {
        {1.0, Large, "1: 204 x 282, whole"},
        {1.25, Large, "1: 204 x 282, whole"},
        {1.5, Large, "1.5: 304 x 422, whole"},
        {2.0, Large, "2: 404 x 562, whole"},
        {2.25, Large, "2: 404 x 562, whole"},
        {3.0, Large, "3: 604 x 842, whole"},
        // Too small for the scale's size: the largest that fits, as F8 finds it.
        {3.0, Laptop, "2.5: 504 x 702, whole"},
        {2.0, Short, "1.5: 304 x 422, whole"},
        {2.0, Tiny, "1: 204 x 282, cut"},
    };
    for (const auto& start : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << start.Scale << " on " << start.Area.Width()
                                        << " x " << start.Area.Height());
        Start(start.Scale, start.Area);
        EXPECT_EQ(Shown(), start.Shown);
        EXPECT_EQ(Form->Window().ClientArea().Left, (start.Area.Width() - Form->ClientWidth()) / 2)
            << "centred";
        Post([](DesktopEvents&) {});
        ExpectTheFrameOnScreen();
        Application.Terminate();
    }
}

TEST_F(DisplayScaleTest, F7AndF8StillWorkAndF7StopsAtOne) {
    Start(2.0, Large);
    Key(VK_F8);
    EXPECT_EQ(Shown(), "2.5: 504 x 702, whole");
    for (const char* shown : {"2: 404 x 562, whole", "1.5: 304 x 422, whole", "1: 204 x 282, whole",
                              "1: 204 x 282, whole"}) {
        Key(VK_F7);
        EXPECT_EQ(Shown(), shown);
    }
}

TEST_F(DisplayScaleTest, OnAnotherDisplaysScaleTheGameKeepsItsSizeAndStaysWhole) {
    const struct {
        double Scale;
        TKey Key; // the player's choice before the move (0: none)
        double ToScale;
        TRect ToArea;
        const char* Shown;
    } moves[] = {
        {2.0, 0, 1.0, Laptop, "1: 204 x 282, whole"},
        {1.0, 0, 1.5, Large, "1.5: 304 x 422, whole"},
        {1.5, VK_F8, 1.0, Large, "1.5: 304 x 422, whole"}, // 2 / 1.5 = 1.33
        {1.0, 0, 3.0, Laptop, "2.5: 504 x 702, whole"},    // 3 does not fit
        {1.0, VK_F8, 1.0, Large, "1.5: 304 x 422, whole"}, // the same scale: as chosen
        {1.0, 0, 1.25, Beside, "1: 204 x 282, whole"},     // the same size, on the new display
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "from " << move.Scale << " to " << move.ToScale);
        Start(move.Scale, Large);
        if (move.Key != 0) {
            Key(move.Key);
        }
        // Across the new display's left edge, near its bottom, where a larger
        // window would stick out too.
        Form->Window().MoveTo(
            {move.ToArea.Left - 100, move.ToArea.Bottom - Form->ClientHeight() - 10});
        MoveTo(move.ToScale, move.ToArea);
        EXPECT_EQ(Shown(), move.Shown);
        ExpectTheFrameOnScreen();
        Application.Terminate();
    }
}

// A touch screen has no windows to size for a display: the game is as large
// as fits, up to the player's choice, whatever the scale says.
TEST_F(DisplayScaleTest, OnATouchScreenTheGameIsAsLargeAsFitsWhateverTheScale) {
    Start(2.0, Large, true);
    EXPECT_EQ(Shown(), "4: 804 x 1122, whole");
    Start(1.0, Laptop, true);
    EXPECT_EQ(Shown(), "2.5: 504 x 702, whole");
    Key(VK_F7);
    MoveTo(2.0, Laptop);
    EXPECT_EQ(Shown(), "2: 404 x 562, whole");
}

} // namespace
} // namespace falvik
