// The Win32 backend: Windows.
// Provides: windows painted with SetDIBitsToDevice, the system's key codes
// and auto-repeat, dragging by WM_NCHITTEST, the fall timer on a thread
// timer (which keeps ticking inside the system's modal loops), text by GDI,
// the system's message box.
// Lacks: nothing the game uses; per-monitor DPI awareness comes from the
// executable's manifest.

#include "platform/win32/api.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

#include "platform/application.h"
#include "platform/platform_error.h"
#include "platform/timer.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/strings.h"
#include "platform/win32/window.h"

namespace falvik {
namespace {

// The message loop's state beside the main form itself.
struct LoopState {
    UINT_PTR SystemTimer = 0; // 0 while none is set
    std::optional<TimerClock::time_point> ArmedDeadline;
};

// Defined before Application, whose destructor still uses it.
LoopState Loop;

// The system's timer is due: tick the game's timers whose time has come and
// show what their handlers drew.
void CALLBACK OnSystemTimer(HWND, UINT, UINT_PTR, DWORD) {
    try {
        Loop.ArmedDeadline.reset(); // a one-shot: the next one is set below
        FireDueTimers(TimerNow());
        if (TForm* form = Application.MainForm()) {
            form->Window().Invalidate();
        }
        ArmSystemTimer();
    } catch (...) {
        FailInCallback(std::current_exception());
    }
}

void StopSystemTimer() {
    if (Loop.SystemTimer != 0) {
        KillTimer(nullptr, Loop.SystemTimer);
    }
    Loop.SystemTimer = 0;
    Loop.ArmedDeadline.reset();
}

} // namespace

TApplication Application;

void FailInCallback(std::exception_ptr failure) {
    if (KeepCallbackFailure(std::move(failure))) {
        StopSystemTimer();
        PostQuitMessage(1);
    }
}

void ArmSystemTimer() {
    const auto deadline = NextTimerDeadline();
    if (!deadline) {
        StopSystemTimer();
        return;
    }
    if (deadline == Loop.ArmedDeadline) {
        return; // already set for this deadline: leave its count-down alone
    }
    // Rounded up: waking a little late is harmless, waking early would spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TimerNow()).count();
    const auto milliseconds = static_cast<UINT>(std::clamp<decltype(wait)>(wait, 1, 0x7FFFFFFF));
    // A thread timer: every message loop of this thread, the message box's
    // included, calls OnSystemTimer when it is due.
    const UINT_PTR timer = SetTimer(nullptr, Loop.SystemTimer, milliseconds, &OnSystemTimer);
    if (timer == 0) {
        throw PlatformError(SystemFailure("cannot set the system's timer"));
    }
    Loop.SystemTimer = timer;
    Loop.ArmedDeadline = deadline;
}

void TApplication::Initialize() {
    if (Initialized_) {
        return;
    }
    // The executable's manifest makes the game DPI-aware (it counts every
    // length in physical pixels), so the system never stretches its window.
    InstallTextRasterizer(&MakeGdiTextRasterizer);
    Initialized_ = true;
}

void TApplication::ProcessMessagesUntil(const std::function<bool()>& done) {
    ArmSystemTimer();
    while (!done() && !MainFormClosed()) {
        MSG message{};
        const BOOL received = GetMessageW(&message, nullptr, 0, 0);
        if (received == -1) {
            throw PlatformError(SystemFailure("cannot read the window messages"));
        }
        if (received == 0) { // WM_QUIT: the system asks the program to end
            RethrowCallbackFailure();
            if (MainForm_) {
                MainForm_->Window().Closed = true;
            }
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        RethrowCallbackFailure();
    }
}

void TApplication::Terminate() {
    StopSystemTimer();
    MainForm_.reset();
    Loop = LoopState{};
    Initialized_ = false;
}

} // namespace falvik
