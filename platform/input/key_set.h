#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include "platform/input/keys.h"

namespace falvik {

// The keys the game and its message box answer, said once for every desktop:
// the arrows and the keypad's arrows, F1-F4, F7, F8, Esc, Enter and Space. A
// backend maps its system's names for them to these, in one table, and
// hands the application their codes (KeyCodeOf); a key not here has no code
// (0) and keeps whatever meaning its system gives it. The keypad's 4, 8, 6
// and 2 are its arrows while Num Lock is off, as every system reports them.
enum class GameKey {
    Left,
    Up,
    Right,
    Down,
    KeypadLeft,
    KeypadUp,
    KeypadRight,
    KeypadDown,
    F1,
    F2,
    F3,
    F4,
    F7,
    F8,
    Escape,
    Enter,
    Space,
};

// The virtual-key code the game receives for a key: the keypad's arrows are
// the arrows.
TKey KeyCodeOf(GameKey key);

// The code of the key a backend's table names so (0: none of the game's).
template <class Name, std::size_t N>
TKey KeyCodeOf(const std::array<std::pair<Name, GameKey>, N>& table, const Name& name) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    return found == table.end() ? 0 : KeyCodeOf(found->second);
}

} // namespace falvik
