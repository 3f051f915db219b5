// The Win32 backend's translation of the system's keys and touch pointers,
// case by case, without a window: its key table and its reading of the
// pointer messages. Run under Wine by the Linux build's tests
// (tests/windows); prints "N passed, M failed" and exits 1 on a failure.

#include "platform/backends/win32/api.h"

#include <cstdio>
#include <optional>

#include "platform/backends/win32/keys.h"
#include "platform/backends/win32/pointer_touch.h"

using namespace falvik;

namespace {

// Totals kept by Expect; main prints them and takes its exit status from Failed.
int Passed = 0;
int Failed = 0;

// Goes on after a mismatch, so one run names each case that fails.
void Expect(bool holds, const char* what) {
    if (holds) {
        ++Passed;
    } else {
        ++Failed;
        std::printf("FAILED: %s\n", what);
    }
}

// Packs a pointer message's WPARAM: the id in the low word, the flags in the high word.
WPARAM Pointer(int id, UINT16 flags = 0) {
    return MAKEWPARAM(id, flags);
}

// Packs a screen point as the system does, 16 bits a coordinate. The casts keep a negative one's
// low bits: -30 becomes 65506, which the translation must read as signed to get -30 back.
LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Optional like the translation's result, where nullopt means that the message is no finger's
// event. Without a point it gives the default one, which the cancelled cases expect even when
// their message carries a position.
std::optional<PointerTouch> Touch(PointerTouch::Kind what, int id, TPoint screen = {}) {
    return PointerTouch{what, id, screen};
}

} // namespace

int main() {
    struct KeyCase {
        WPARAM System;
        // 0 where the game gets no key.
        TKey Game;
        const char* Name;
    };
    const KeyCase keys[] = {
        {0x25, 37, "left arrow"},
        {0x28, 40, "down arrow"},
        {0x70, 112, "F1"},
        {0x73, 115, "F4"},
        {0x76, 118, "F7"},
        {0x77, 119, "F8"},
        {0x1B, 27, "Esc"},
        {0x0D, 13, "Enter"},
        {0x20, 32, "Space"},
        {0x74, 0, "F5"},
        {0x7B, 0, "F12"},
        {0x41, 0, "A"},
        {0x64, 0, "keypad 4 with Num Lock on"},
    };
    for (const KeyCase& key : keys) {
        Expect(KeyCodeFromWin32(key.System) == key.Game, key.Name);
    }

    const UINT16 canceled = POINTER_MESSAGE_FLAG_CANCELED; // in the high word
    struct TouchCase {
        UINT Message;
        WPARAM WParam;
        LPARAM LParam;
        POINTER_INPUT_TYPE Type;
        std::optional<PointerTouch> Expected;
        const char* Name;
    };
    // The lost capture comes with the general PT_POINTER type and must still cancel the finger,
    // while the mouse and the pen must give nothing. A cancel flag outweighs the message it comes
    // with, be it a move or a lift.
    const TouchCase touches[] = {
        {WM_POINTERDOWN, Pointer(5), At(100, 200), PT_TOUCH,
         Touch(PointerTouch::Down, 5, {100, 200}), "a finger down"},
        {WM_POINTERUPDATE, Pointer(5), At(130, 210), PT_TOUCH,
         Touch(PointerTouch::Moved, 5, {130, 210}), "a finger moved"},
        {WM_POINTERUP, Pointer(5), At(131, 211), PT_TOUCH, Touch(PointerTouch::Up, 5, {131, 211}),
         "a finger lifted"},
        {WM_POINTERDOWN, Pointer(6), At(-30, -40), PT_TOUCH,
         Touch(PointerTouch::Down, 6, {-30, -40}), "a finger on a screen left of the first"},
        {WM_POINTERUPDATE, Pointer(5, canceled), At(130, 210), PT_TOUCH,
         Touch(PointerTouch::Cancelled, 5), "a finger cancelled as it moved"},
        {WM_POINTERUP, Pointer(5, canceled), At(130, 210), PT_TOUCH,
         Touch(PointerTouch::Cancelled, 5), "a finger's cancelled lift"},
        {WM_POINTERCAPTURECHANGED, Pointer(5), 0, PT_POINTER, Touch(PointerTouch::Cancelled, 5),
         "a finger whose capture was lost"},
        {WM_POINTERDOWN, Pointer(1), At(100, 200), PT_MOUSE, std::nullopt, "the mouse"},
        {WM_POINTERDOWN, Pointer(2), At(100, 200), PT_PEN, std::nullopt, "a pen"},
        {WM_POINTERENTER, Pointer(5), At(100, 200), PT_TOUCH, std::nullopt, "another message"},
    };
    // Two empty optionals compare equal, so a message rightly ignored passes.
    for (const TouchCase& touch : touches) {
        Expect(TouchFromPointerMessage(touch.Message, touch.WParam, touch.LParam, touch.Type) ==
                   touch.Expected,
               touch.Name);
    }
    std::printf("%d passed, %d failed\n", Passed, Failed);
    // The status tells the tests that run this program whether a case failed.
    return Failed == 0 ? 0 : 1;
}
