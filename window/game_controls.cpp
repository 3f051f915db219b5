// The player's controls other than the keyboard, bound to the game's
// commands: each holds the key that gives the command on a keyboard, and
// reaches the key handlers as that key would.
#include <algorithm>
#include <iterator>

#include "window/game_controls.h"
#include "window/pelgo_frm.h"

namespace falvik {
namespace {

// Start's command depends on the game: it pauses (or resumes) a game in
// progress, and begins one when there is none.
constexpr TKey PauseOrNewGame = 0xFFFF;

struct ControlKey {
    Control Held;
    TKey Key;
};

constexpr Control Screen(PageButton button) {
    return Control::ScreenButton(static_cast<int>(button));
}

const ControlKey GameControls[] = {
    // A pad: the arrows on the d-pad and the stick, a turn on the face
    // buttons; nothing is Esc, so no button quits. Up on the stick does not
    // turn: a thumb pushing down or across drifts up too easily.
    {Control::Of(PadButton::DpadLeft), VK_LEFT},
    {Control::Of(PadButton::DpadRight), VK_RIGHT},
    {Control::Of(PadButton::DpadDown), VK_DOWN},
    {Control::Of(PadButton::DpadUp), VK_UP},
    {Control::Of(PadButton::South), VK_UP},
    {Control::Of(PadButton::East), VK_UP},
    {Control::Of(PadButton::West), VK_F2},
    {Control::Of(PadButton::North), VK_F4},
    {Control::Of(PadButton::Start), PauseOrNewGame},
    {Control::Of(PadButton::Back), VK_F1},
    {Control::Of(PadButton::LeftShoulder), VK_F7},
    {Control::Of(PadButton::RightShoulder), VK_F8},
    {Control::Of(StickDirection::Left), VK_LEFT},
    {Control::Of(StickDirection::Right), VK_RIGHT},
    {Control::Of(StickDirection::Down), VK_DOWN},
    // Fingers on the game: a tap turns, a swipe across puts the figure under
    // the finger, a flick moves it a column, a swipe down drops it while held.
    {Control::Of(Gesture::Tap), VK_UP},
    {Control::Of(Gesture::SwipeLeft), VK_LEFT},
    {Control::Of(Gesture::SwipeRight), VK_RIGHT},
    {Control::Of(Gesture::FlickLeft), VK_LEFT},
    {Control::Of(Gesture::FlickRight), VK_RIGHT},
    {Control::Of(Gesture::SwipeDown), VK_DOWN},
    // The page's buttons on a touch screen: the arrows act as they are
    // pressed, the commands as they are let go, as their keys do.
    {Screen(PageButton::Turn), VK_UP},
    {Screen(PageButton::Left), VK_LEFT},
    {Screen(PageButton::Down), VK_DOWN},
    {Screen(PageButton::Right), VK_RIGHT},
    {Screen(PageButton::NewGame), VK_F2},
    {Screen(PageButton::Pause), VK_F3},
    {Screen(PageButton::Faster), VK_F4},
    {Screen(PageButton::Help), VK_F1},
    {Screen(PageButton::Smaller), VK_F7},
    {Screen(PageButton::Larger), VK_F8},
};

// The moves repeat while their control is held, as a held arrow key does; a
// turn and the commands act once.
bool Repeats(TKey key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN;
}

} // namespace

Binding TPelgoFRM::Bind(Control control) const {
    const auto bound =
        std::find_if(std::begin(GameControls), std::end(GameControls),
                     [control](const ControlKey& row) { return row.Held == control; });
    if (bound == std::end(GameControls)) {
        return {};
    }
    TKey key = bound->Key;
    if (key == PauseOrNewGame) {
        key = InProgress() ? VK_F3 : VK_F2;
    }
    return {key, Repeats(key)};
}

} // namespace falvik
