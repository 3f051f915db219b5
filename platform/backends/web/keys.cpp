#include "platform/backends/web/keys.h"

#include <array>
#include <utility>

#include "platform/input/key_set.h"

namespace falvik {
namespace {

// The page's names (KeyboardEvent.code) for the game's keys.
constexpr std::array<std::pair<std::string_view, GameKey>, 18> GameKeys{{
    {"ArrowLeft", GameKey::Left},
    {"ArrowUp", GameKey::Up},
    {"ArrowRight", GameKey::Right},
    {"ArrowDown", GameKey::Down},
    {"Numpad4", GameKey::KeypadLeft},
    {"Numpad8", GameKey::KeypadUp},
    {"Numpad6", GameKey::KeypadRight},
    {"Numpad2", GameKey::KeypadDown},
    {"F1", GameKey::F1},
    {"F2", GameKey::F2},
    {"F3", GameKey::F3},
    {"F4", GameKey::F4},
    {"F7", GameKey::F7},
    {"F8", GameKey::F8},
    {"Escape", GameKey::Escape},
    {"Enter", GameKey::Enter},
    {"NumpadEnter", GameKey::Enter},
    {"Space", GameKey::Space},
}};

} // namespace

TKey KeyCodeFromDom(std::string_view code, std::string_view key) {
    // With Num Lock on, the keypad's digits are digits: the key's name says so.
    if (code.starts_with("Numpad") && key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return 0;
    }
    return KeyCodeOf(GameKeys, code.empty() ? key : code);
}

} // namespace falvik
