#pragma once

// The Win32 side of the platform's windows, shared by the Win32 backend files
// only: the game window sees TForm and never includes this.

#include "platform/win32/api.h"

#include "platform/bitmap.h"
#include "platform/pressed_keys.h"

namespace falvik {

// A form's top-level window and the pixels it shows. Painting copies the
// pixels unscaled to the window as a device-independent bitmap.
struct FormWindow {
    HWND Handle = nullptr;
    HICON Icon = nullptr; // set by SetIcon, owned here
    TBitmap Pixels;
    PressedKeys Pressed; // keys whose key-down this window received
    bool Closed = false;

    ~FormWindow();

    // Shows the window centred on its display.
    void ShowCentred() const;
    // Sizes the client area and the pixels together, keeping the top-left corner.
    void Resize(int width, int height);
    // Asks for the pixels to be put on screen with the next paint.
    void Invalidate() const;
    // Puts the pixels on screen: the answer to WM_PAINT.
    void Paint() const;
};

// The name of the executable's icon resource (see data/falvik.rc.in).
inline constexpr wchar_t IconResource[] = L"MAINICON";

// The main form's window; nullptr before the main form is made.
FormWindow* MainFormWindow();

// Sets the system's timer to the earliest deadline of the game's timers (or
// stops it when none is enabled). Called after every message that may have
// changed a timer; the system's timer keeps ticking inside modal loops such as
// the message box's, so the game goes on falling behind them.
void ArmSystemTimer();

} // namespace falvik
