/*
 * Translates SDL keycodes into the game's key codes by looking them up in two constant tables. The
 * keypad's arrows have a table of their own, because whether they count depends on Num Lock, while
 * the main table applies in either state.
 */
#include "platform/backends/sdl/keys.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "platform/input/key_set.h"

namespace falvik {
namespace {

// SDL's names for the game's keys.
constexpr std::array<std::pair<SDL_Keycode, GameKey>, 14> GameKeys{{
    {SDLK_LEFT, GameKey::Left},
    {SDLK_UP, GameKey::Up},
    {SDLK_RIGHT, GameKey::Right},
    {SDLK_DOWN, GameKey::Down},
    {SDLK_F1, GameKey::F1},
    {SDLK_F2, GameKey::F2},
    {SDLK_F3, GameKey::F3},
    {SDLK_F4, GameKey::F4},
    {SDLK_F7, GameKey::F7},
    {SDLK_F8, GameKey::F8},
    {SDLK_ESCAPE, GameKey::Escape},
    {SDLK_RETURN, GameKey::Enter},
    {SDLK_KP_ENTER, GameKey::Enter},
    {SDLK_SPACE, GameKey::Space},
}};

// The keypad's arrows, which SDL names by their digits whatever Num Lock says.
constexpr std::array<std::pair<SDL_Keycode, GameKey>, 4> KeypadArrows{{
    {SDLK_KP_4, GameKey::KeypadLeft},
    {SDLK_KP_8, GameKey::KeypadUp},
    {SDLK_KP_6, GameKey::KeypadRight},
    {SDLK_KP_2, GameKey::KeypadDown},
}};

} // namespace

TKey KeyCodeFromSdl(int sdlKeycode, int sdlModifiers) {
    // With Num Lock off, keypad 4 is found here as KeypadLeft. With it on, the digit is looked up
    // only in the main table, which has no keypad digits. Keypad Enter is in that table, so it
    // works either way.
    if ((sdlModifiers & KMOD_NUM) == 0) {
        if (const TKey arrow = KeyCodeOf(KeypadArrows, SDL_Keycode{sdlKeycode})) {
            return arrow;
        }
    }
    return KeyCodeOf(GameKeys, SDL_Keycode{sdlKeycode});
}

} // namespace falvik
