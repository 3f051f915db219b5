#include "platform/backends/sdl/keys.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace falvik {
namespace {

TEST(KeysTest, SdlKeysMapToVirtualKeyCodes) {
    struct Case {
        SDL_Keycode Sdl;
        TKey Expected;
    };
    const Case cases[] = {
        {SDLK_LEFT, 37},
        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},
        {SDLK_ESCAPE, 27},
        {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},
        {SDLK_SPACE, 32},
        {SDLK_F1, 112},
        {SDLK_F2, 113},
        {SDLK_F3, 114},
        {SDLK_F4, 115},
        {SDLK_F7, 118},
        {SDLK_F8, 119},
        // Keys the game has no code for.
        {SDLK_F5, 0},
        {SDLK_F12, 0},
        {SDLK_a, 0},
        {SDLK_0, 0},
        {SDLK_LSHIFT, 0},
        {SDLK_LCTRL, 0},
        {SDLK_TAB, 0},
        {SDLK_F13, 0},
        {SDLK_KP_1, 0},
        {SDLK_KP_3, 0},
        {SDLK_BACKQUOTE, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromSdl(c.Sdl, KMOD_NUM), c.Expected) << SDL_GetKeyName(c.Sdl);
        EXPECT_EQ(KeyCodeFromSdl(c.Sdl, KMOD_NONE), c.Expected) << SDL_GetKeyName(c.Sdl);
    }
}

// With NumLock off the keypad's 4, 8, 6 and 2 are the arrows, as on the
// desktop where a key's virtual-key code follows NumLock; with it on they are
// digits, which the game has no use for.
TEST(KeysTest, KeypadArrowsFollowNumLock) {
    struct Case {
        SDL_Keycode Sdl;
        TKey NumLockOff;
    };
    const Case cases[] = {
        {SDLK_KP_4, 37}, {SDLK_KP_8, 38}, {SDLK_KP_6, 39}, {SDLK_KP_2, 40},
        {SDLK_KP_5, 0},  {SDLK_KP_7, 0},  {SDLK_KP_0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromSdl(c.Sdl, KMOD_NONE), c.NumLockOff) << SDL_GetKeyName(c.Sdl);
        EXPECT_EQ(KeyCodeFromSdl(c.Sdl, KMOD_LSHIFT), c.NumLockOff) << SDL_GetKeyName(c.Sdl);
        EXPECT_EQ(KeyCodeFromSdl(c.Sdl, KMOD_NUM), 0) << SDL_GetKeyName(c.Sdl);
    }
}

} // namespace
} // namespace falvik
