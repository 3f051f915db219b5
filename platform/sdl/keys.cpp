/*
 * Translates an SDL keycode and its modifier state into a virtual-key code in three steps: keypad
 * arrows, then keys listed by name, then letters and digits by arithmetic on their character
 * codes. It keeps no state between calls.
 */
#include "platform/sdl/keys.h"

#include <SDL.h>

namespace falvik {

TKey KeyCodeFromSdl(int sdlKeycode, int sdlModifiers) {
    // With NumLock off the keypad's 4, 8, 6 and 2 are its arrows.
    if ((sdlModifiers & KMOD_NUM) == 0) {
        // A keypad key not listed here goes on to the switch below, where Enter alone has a code;
        // with NumLock on, the keypad's digits therefore end as 0.
        switch (sdlKeycode) {
        case SDLK_KP_4:
            return VK_LEFT;
        case SDLK_KP_8:
            return VK_UP;
        case SDLK_KP_6:
            return VK_RIGHT;
        case SDLK_KP_2:
            return VK_DOWN;
        default:
            break;
        }
    }
    switch (sdlKeycode) {
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_F1:
        return VK_F1;
    case SDLK_F2:
        // The function keys' virtual-key codes are consecutive.
        return VK_F1 + 1;
    case SDLK_F3:
        return VK_F1 + 2;
    case SDLK_F4:
        return VK_F1 + 3;
    case SDLK_F5:
        return VK_F1 + 4;
    case SDLK_F6:
        return VK_F1 + 5;
    case SDLK_F7:
        return VK_F1 + 6;
    case SDLK_F8:
        return VK_F1 + 7;
    case SDLK_F9:
        return VK_F1 + 8;
    case SDLK_F10:
        return VK_F1 + 9;
    case SDLK_F11:
        return VK_F1 + 10;
    case SDLK_F12:
        return VK_F1 + 11;
    default:
        break;
    }
    // SDL names letter keys by their lower-case character; the virtual-key
    // codes of letters and digits are their upper-case ASCII codes.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        // For D, SDL gives 'd': 100 - 97 + 65 = 68, which is 'D'.
        return static_cast<TKey>(sdlKeycode - SDLK_a + 'A');
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return static_cast<TKey>(sdlKeycode);
    }
    // The message loop ignores a key-down whose code is 0.
    return 0;
}

} // namespace falvik
