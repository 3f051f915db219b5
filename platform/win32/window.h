#pragma once

// The Win32 side of the platform's windows, shared by the Win32 backend files
// only: the game window sees TForm and never includes this.

#include "platform/win32/api.h"

#include <exception>

#include "platform/callback_failure.h"
#include "platform/form.h"
#include "platform/form_window.h"
#include "platform/pressed_keys.h"

namespace falvik {

// A form's top-level window and the pixels it shows. Painting copies the
// pixels unscaled to the window as a device-independent bitmap.
class Win32Window final : public FormWindow {
public:
    Win32Window() = default;
    ~Win32Window() override;

    HWND Handle = nullptr;
    HICON Icon = nullptr; // set by SetIcon, owned here
    PressedKeys Pressed;  // keys whose key-down this window received

    void Resize(int width, int height) override;
    void ShowCentred() override;
    TPoint Position() const override;
    TRect WorkArea() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override;
    void PresentNow() override;
    void Close() override;
    int DefaultHitTest(int screenX, int screenY) const override;

    // Puts the pixels on screen: the answer to WM_PAINT.
    void Paint() const;
};

// The Win32 window of a form of this backend.
inline Win32Window& Win32WindowOf(TForm& form) {
    return static_cast<Win32Window&>(form.Window());
}

// The name of the executable's icon resource (see data/falvik.rc.in).
inline constexpr wchar_t IconResource[] = L"MAINICON";

// Sets the system's timer to the earliest deadline of the game's timers (or
// stops it when none is enabled). Called after every message that may have
// changed a timer; the system's timer keeps ticking inside modal loops such as
// the message box's, so the game goes on falling behind them.
void ArmSystemTimer();

// Called by a callback of the system's that caught an exception: keeps it
// (see KeepCallbackFailure) and ends every message loop, the message box's
// included, with WM_QUIT.
void FailInCallback(std::exception_ptr failure);

} // namespace falvik
