// The game on a touch screen (the page on a phone or a tablet), on the
// headless desktop: it takes the largest size that fits whenever the usable
// area changes, up to the player's choice, centred; a hidden game pauses.

#include "game_on_desktop.h"

namespace falvik {
namespace {

// The game's window at each size: 204 x 282 at 1, 304 x 422 at 1.5,
// 404 x 562 at 2, 504 x 702 at 2.5, 604 x 842 at 3.
const TRect Portrait = Rect(0, 0, 390, 600);  // a phone above its controls
const TRect Landscape = Rect(0, 0, 700, 390); // the same phone turned
const TRect Low = Rect(0, 0, 844, 300);       // turned, with the browser's bars
const TRect Tablet = Rect(0, 0, 1180, 780);   // a tablet turned

class TouchScreenTest : public GameOnDesktopTest {
protected:
    void Start(const TRect& area, bool touchScreen = true) {
        GameOnDesktopTest::Start(area, touchScreen);
    }
    void Turn(const TRect& area) {
        Desktop->UsableArea = area;
        Post([](DesktopEvents& application) { application.UsableAreaChanged(); });
    }
    // The size and the window's corner.
    std::pair<double, TPoint> Place() const {
        return {Form->Scale, TPoint{Form->Left(), Form->Top()}};
    }
};

using Placed = std::pair<double, TPoint>;

TEST_F(TouchScreenTest, TurningBackAndForthReturnsTheGameToItsSizeAndCentre) {
    Start(Portrait);
    const Placed portrait{1.5, {43, 89}};
    EXPECT_EQ(Place(), portrait) << "starts as large as fits, centred";
    for (int turn = 0; turn < 2; ++turn) {
        Turn(Landscape);
        EXPECT_EQ(Place(), (Placed{1.0, {248, 54}}));
        Turn(Portrait);
        EXPECT_EQ(Place(), portrait);
    }
}

// Opened lying, the game is as large as fits there; upright, as large as
// fits again: the player has chosen no size.
TEST_F(TouchScreenTest, OpenedLyingTheGameGrowsWhenThePhoneIsUpright) {
    Start(Landscape);
    EXPECT_EQ(Place(), (Placed{1.0, {248, 54}}));
    Turn(Portrait);
    EXPECT_EQ(Place(), (Placed{1.5, {43, 89}}));
}

TEST_F(TouchScreenTest, AShrunkAreaTakesTheLargestSizeThatFitsAtOnce) {
    Start(Tablet);
    EXPECT_EQ(Place(), (Placed{2.5, {338, 39}}));
    Turn(Low);
    EXPECT_EQ(Place(), (Placed{1.0, {320, 9}}));
    Turn(Tablet);
    EXPECT_EQ(Place(), (Placed{2.5, {338, 39}}));
}

TEST_F(TouchScreenTest, ThePlayersChoiceIsTheLargestSizeTaken) {
    Start(Tablet);
    Key(VK_F7);
    EXPECT_EQ(Place(), (Placed{2.0, {388, 109}})) << "centred at the size chosen";
    Turn(Low);
    Turn(Tablet);
    EXPECT_EQ(Place(), (Placed{2.0, {388, 109}}));
    Key(VK_F8);
    Turn(Portrait);
    Turn(Tablet);
    EXPECT_EQ(Place(), (Placed{2.5, {338, 39}}));
}

// With a fine pointer the game is a window: the desktop keeps it whole by
// the least move, at the size the player made it.
TEST_F(TouchScreenTest, WithAFinePointerTheWindowKeepsItsSize) {
    Start(Tablet, false);
    EXPECT_EQ(Place(), (Placed{1.0, {488, 249}}));
    Key(VK_F8);
    Form->Window().MoveTo({700, 300});
    Turn(Landscape);
    EXPECT_EQ(Place(), (Placed{1.5, {396, 0}}));
}

TEST_F(TouchScreenTest, AHiddenGamePausesAndWhatIsPausedOrStoppedStaysSo) {
    Start(Portrait);
    const auto hide = [this] { Post([](DesktopEvents& application) { application.Hidden(); }); };
    hide();
    EXPECT_FALSE(Form->Running()) << "a stopped game before F2";
    Key(VK_F2);
    ASSERT_TRUE(Form->Running());
    hide();
    EXPECT_FALSE(Form->Running()) << "the running game pauses";
    hide();
    EXPECT_FALSE(Form->Running()) << "the paused game stays paused";
    Key(VK_F3);
    EXPECT_TRUE(Form->Running()) << "the player resumes it";
}

} // namespace
} // namespace falvik
