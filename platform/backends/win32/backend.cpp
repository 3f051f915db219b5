// The Win32 backend: Windows.
// Provides: windows painted with SetDIBitsToDevice, the system's key codes
// and auto-repeat, XInput pads (pads.cpp), dragging by the system through WM_NCHITTEST, the
// application's timers served by a thread timer of the system's (which keeps
// ticking inside the system's modal loops), text by GDI, the system's
// message box, the display kept on while the core asks.
// The display's scale is its monitor's dots per inch over 96, and a move to
// a monitor of another (WM_DPICHANGED) is reported for the core to size the
// window: the system never stretches it.
// Lacks: nothing the game uses; per-monitor DPI awareness comes from the
// executable's manifest.

#include "platform/backends/win32/api.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/backends/win32/gdi_text.h"
#include "platform/backends/win32/strings.h"
#include "platform/backends/win32/window.h"
#include "platform/base/platform_error.h"
#include "platform/time/timer.h"

namespace falvik {
namespace {

// The desktop whose timer the system calls back (a thread timer has no data
// of its own).
Win32Backend* TimerDesktop = nullptr;

void CALLBACK OnSystemTimer(HWND, UINT, UINT_PTR, DWORD) {
    try {
        if (TimerDesktop != nullptr) {
            TimerDesktop->SystemTimerDue();
        }
    } catch (...) {
        FailInCallback(std::current_exception());
    }
}

} // namespace

std::unique_ptr<Backend> MakeBackend() {
    return std::make_unique<Win32Backend>();
}

void FailInCallback(std::exception_ptr failure) {
    if (DeferCallbackFailure(std::move(failure))) {
        if (TimerDesktop != nullptr) {
            TimerDesktop->StopSystemTimer();
        }
        PostQuitMessage(1);
    }
}

Win32Backend::~Win32Backend() {
    StopSystemTimer();
    if (TimerDesktop == this) {
        TimerDesktop = nullptr;
    }
}

// The executable's manifest makes the game DPI-aware (it counts every length
// in physical pixels), so the system never stretches its window.
void Win32Backend::StartSystem() {
    TimerDesktop = this;
    Pads_ = std::make_unique<XInputPads>(Events());
    Pads_->Look();
}

void Win32Backend::DevicesChanged() {
    if (Pads_) {
        Pads_->Look();
    }
}

void DevicesChanged() {
    if (TimerDesktop != nullptr) {
        TimerDesktop->DevicesChanged();
    }
}

void Win32Backend::SetScreenAwake(bool awake) {
    SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

TextRasterizerMaker Win32Backend::TextRasterizer() const {
    return &MakeGdiTextRasterizer;
}

std::unique_ptr<FormWindow> Win32Backend::MakeWindow(WindowKind /*kind*/, const std::string& title,
                                                     int width, int height, FormWindow* /*owner*/) {
    return std::make_unique<Win32Window>(title, width, height, Events());
}

void Win32Backend::WaitForEvents(std::optional<TimerClock::time_point> deadline) {
    ArmSystemTimer(deadline);
    MSG message{};
    const BOOL received = GetMessageW(&message, nullptr, 0, 0);
    if (received == -1) {
        throw PlatformError(SystemFailure("cannot read the window messages"));
    }
    if (received == 0) { // WM_QUIT: the system asks the program to end
        Events().CloseRequested(nullptr);
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32Backend::ShowSystemMessage(FormWindow* owner, const std::string& title,
                                     const std::string& text) {
    ArmSystemTimer(NextTimerDeadline());
    MessageBoxW(owner != nullptr ? static_cast<Win32Window*>(owner)->Handle : nullptr,
                WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(), MB_OK);
}

// The message box is a dialog of this thread's; OK ends it.
void Win32Backend::CloseSystemMessage() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            wchar_t className[16]{};
            if (GetClassNameW(window, className, 16) > 0 && std::wstring(className) == L"#32770") {
                PostMessageW(window, WM_COMMAND, IDOK, 0);
            }
            return TRUE;
        },
        0);
}

void Win32Backend::ArmSystemTimer(std::optional<TimerClock::time_point> deadline) {
    if (!deadline) {
        StopSystemTimer();
        return;
    }
    if (deadline == ArmedDeadline_) {
        return; // already set for this deadline: leave its count-down alone
    }
    // Rounded up: waking a little late is harmless, waking early would spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TimerNow()).count();
    const auto milliseconds = static_cast<UINT>(std::clamp<decltype(wait)>(wait, 1, 0x7FFFFFFF));
    // A thread timer: every message loop of this thread, the message box's
    // included, calls OnSystemTimer when it is due.
    const UINT_PTR timer = SetTimer(nullptr, SystemTimer_, milliseconds, &OnSystemTimer);
    if (timer == 0) {
        throw PlatformError(SystemFailure("cannot set the system's timer"));
    }
    SystemTimer_ = timer;
    ArmedDeadline_ = deadline;
}

// The core takes its turn, as after any wait, and the system's timer is set
// afresh for the next deadline (it would otherwise repeat at its old
// interval); once the program has ended, the system's loops end too.
void Win32Backend::SystemTimerDue() {
    ArmedDeadline_.reset();
    const NextTurn turn = Events().Turn();
    ArmSystemTimer(turn.Deadline);
    if (turn.Ended) {
        PostQuitMessage(*turn.Ended);
    }
}

void Win32Backend::StopSystemTimer() {
    if (SystemTimer_ != 0) {
        KillTimer(nullptr, SystemTimer_);
    }
    SystemTimer_ = 0;
    ArmedDeadline_.reset();
}

} // namespace falvik
