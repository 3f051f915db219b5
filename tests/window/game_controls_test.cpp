// The game's controls other than the keyboard: the key each pad button,
// stick direction, gesture and page button holds, whether it repeats, and
// start's command, which depends on whether a game is in progress.

#include "window/game_controls.h"

#include "pelgo_fixture.h"

namespace falvik {
namespace {

// Adds nothing to PelgoTest but a suite name of its own, so Application is initialized before
// these tests and terminated after them, while each test gets a fresh form.
class GameControlsTest : public PelgoTest {};

TEST_F(GameControlsTest, EachControlHoldsItsCommandsKey) {
    struct Case {
        const char* Name;
        Control Held;
        bool InAGame;
        // A binding written with the key alone leaves the repeat flag at its default, and empty
        // braces stand for a control that holds nothing. Only the keys for left, right and down
        // are listed as repeating.
        Binding Expected;
    };
    // ScreenButton takes a plain integer, so the enumerator is cast here. The last row passes a
    // bare 10 instead, to show that a number with no button yields an empty binding.
    const auto page = [](PageButton button) {
        return Control::ScreenButton(static_cast<int>(button));
    };
    const Case cases[] = {
        {"d-pad left", Control::Of(PadButton::DpadLeft), true, {VK_LEFT, true}},
        {"d-pad right", Control::Of(PadButton::DpadRight), true, {VK_RIGHT, true}},
        {"d-pad down", Control::Of(PadButton::DpadDown), true, {VK_DOWN, true}},
        {"d-pad up", Control::Of(PadButton::DpadUp), true, {VK_UP}},
        {"south", Control::Of(PadButton::South), true, {VK_UP}},
        {"east", Control::Of(PadButton::East), true, {VK_UP}},
        {"start in a game", Control::Of(PadButton::Start), true, {VK_F3}},
        {"start with no game", Control::Of(PadButton::Start), false, {VK_F2}},
        {"back", Control::Of(PadButton::Back), false, {VK_F1}},
        {"left shoulder", Control::Of(PadButton::LeftShoulder), false, {VK_F7}},
        {"right shoulder", Control::Of(PadButton::RightShoulder), true, {VK_F8}},
        {"north", Control::Of(PadButton::North), true, {VK_F4}},
        {"west", Control::Of(PadButton::West), true, {VK_F2}},
        {"stick left", Control::Of(StickDirection::Left), true, {VK_LEFT, true}},
        {"stick right", Control::Of(StickDirection::Right), true, {VK_RIGHT, true}},
        {"stick down", Control::Of(StickDirection::Down), true, {VK_DOWN, true}},
        {"stick up: nothing", Control::Of(StickDirection::Up), true, {}},
        {"tap", Control::Of(Gesture::Tap), true, {VK_UP}},
        {"swipe left", Control::Of(Gesture::SwipeLeft), true, {VK_LEFT, true}},
        {"swipe right", Control::Of(Gesture::SwipeRight), true, {VK_RIGHT, true}},
        {"flick left", Control::Of(Gesture::FlickLeft), true, {VK_LEFT, true}},
        {"flick right", Control::Of(Gesture::FlickRight), true, {VK_RIGHT, true}},
        {"swipe down", Control::Of(Gesture::SwipeDown), true, {VK_DOWN, true}},
        {"page: turn", page(PageButton::Turn), true, {VK_UP}},
        {"page: left", page(PageButton::Left), true, {VK_LEFT, true}},
        {"page: down", page(PageButton::Down), true, {VK_DOWN, true}},
        {"page: right", page(PageButton::Right), true, {VK_RIGHT, true}},
        {"page: new game", page(PageButton::NewGame), true, {VK_F2}},
        {"page: pause", page(PageButton::Pause), true, {VK_F3}},
        {"page: faster", page(PageButton::Faster), true, {VK_F4}},
        {"page: help", page(PageButton::Help), false, {VK_F1}},
        {"page: smaller", page(PageButton::Smaller), true, {VK_F7}},
        {"page: larger", page(PageButton::Larger), true, {VK_F8}},
        {"a page button the game has not", Control::ScreenButton(10), true, {}},
    };
    // The rows share one form, so each first puts the game into the state it needs: start holds F3
    // in a game and, in the next row, F2 once the game is stopped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.InAGame) {
            KeyUp(VK_F2);
        } else {
            StopGame();
        }
        // An assertion, because what a control holds can depend on this state: if it were wrong,
        // the comparison below would blame the binding for a failed setup.
        ASSERT_EQ(Form->InProgress(), c.InAGame);
        EXPECT_EQ(Form->Bind(c.Held), c.Expected);
    }
}

} // namespace
} // namespace falvik
