/*
 * Translates the game's keys to virtual-key codes in one switch, where each keypad arrow shares
 * the code of its plain arrow, so later code cannot tell the two apart.
 */
#include "platform/input/key_set.h"

namespace falvik {

TKey KeyCodeOf(GameKey key) {
    switch (key) {
    case GameKey::Left:
    case GameKey::KeypadLeft:
        return VK_LEFT;
    case GameKey::Up:
    case GameKey::KeypadUp:
        return VK_UP;
    case GameKey::Right:
    case GameKey::KeypadRight:
        return VK_RIGHT;
    case GameKey::Down:
    case GameKey::KeypadDown:
        return VK_DOWN;
    case GameKey::F1:
        return VK_F1;
    case GameKey::F2:
        return VK_F2;
    case GameKey::F3:
        return VK_F3;
    case GameKey::F4:
        return VK_F4;
    case GameKey::F7:
        return VK_F7;
    case GameKey::F8:
        return VK_F8;
    case GameKey::Escape:
        return VK_ESCAPE;
    case GameKey::Enter:
        return VK_RETURN;
    case GameKey::Space:
        return VK_SPACE;
    }
    // Reached only by a value that is none of the enumerators, since each of those returns above.
    return 0;
}

} // namespace falvik
