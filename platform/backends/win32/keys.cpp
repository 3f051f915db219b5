#include "platform/backends/win32/keys.h"

#include <array>
#include <utility>

#include "platform/input/key_set.h"

namespace falvik {
namespace {

// The system's names for the game's keys: the same numbers as the game's.
constexpr std::array<std::pair<WPARAM, GameKey>, 13> GameKeys{{
    {VK_LEFT, GameKey::Left},
    {VK_UP, GameKey::Up},
    {VK_RIGHT, GameKey::Right},
    {VK_DOWN, GameKey::Down},
    {VK_F1, GameKey::F1},
    {VK_F2, GameKey::F2},
    {VK_F3, GameKey::F3},
    {VK_F4, GameKey::F4},
    {VK_F7, GameKey::F7},
    {VK_F8, GameKey::F8},
    {VK_ESCAPE, GameKey::Escape},
    {VK_RETURN, GameKey::Enter},
    {VK_SPACE, GameKey::Space},
}};

} // namespace

TKey KeyCodeFromWin32(WPARAM virtualKey) {
    return KeyCodeOf(GameKeys, virtualKey);
}

} // namespace falvik
