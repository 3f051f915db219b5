#pragma once

// The Win32 side of the platform's windows, shared by the Win32 backend files
// only: the game window sees TForm and never includes this.

#include "platform/backends/win32/api.h"

#include <exception>
#include <memory>
#include <optional>

#include "platform/app/backend.h"
#include "platform/app/form.h"
#include "platform/backends/win32/pads.h"
#include "platform/base/callback_failure.h"

namespace falvik {

// A top-level window and the pixels it shows. Painting copies the pixels
// unscaled to the window as a device-independent bitmap.
class Win32Window final : public FormWindow {
public:
    // Made hidden, borderless, at a client size of width x height; what it
    // hears goes to events.
    Win32Window(const std::string& title, int width, int height, DesktopEvents& events);
    ~Win32Window() override;

    HWND Handle = nullptr;
    HICON Icon = nullptr; // set by SetIcon, owned here

    // The pixels are sized first: if there is no memory for them, nothing
    // has changed.
    void Resize(int width, int height) override;
    void Show(TPoint corner) override;
    void MoveTo(TPoint corner) override;
    TPoint Position() const override;
    TRect DisplayArea() const override;
    TRect UsableArea() const override;
    // The dots per inch of the window's monitor over 96.
    double DisplayScale() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override;
    void PresentNow() override;
    void Hide() override;
    int DefaultHitTest(TPoint screen) const override;

    // Puts the pixels on screen: the answer to WM_PAINT.
    void Paint() const;

    DesktopEvents& Events;
};

// The Win32 window of a form of this backend.
inline Win32Window& Win32WindowOf(TForm& form) {
    return static_cast<Win32Window&>(form.Window());
}

// The name of the executable's icon resource (see data/falvik.rc.in).
inline constexpr wchar_t IconResource[] = L"MAINICON";

// The Win32 backend. The application's timers are served by a thread timer
// of the system's, set to the next turn's deadline before every wait: it
// gives the core its turns inside the system's own loops (its message box, a
// window being dragged), which the backend's loop does not run.
class Win32Backend final : public WaitingBackend {
public:
    ~Win32Backend() override;

    void StartSystem() override;
    TextRasterizerMaker TextRasterizer() const override;
    std::unique_ptr<FormWindow> MakeWindow(WindowKind kind, const std::string& title, int width,
                                           int height, FormWindow* owner) override;
    // The system's message box: it shows any script, and its loop dispatches
    // the system's timer and the game's paints, so the game goes on behind it.
    bool HasSystemMessageBox() const override { return true; }
    void ShowSystemMessage(FormWindow* owner, const std::string& title,
                           const std::string& text) override;
    void CloseSystemMessage() override;
    // The system keeps the display on, or lets it sleep again.
    void SetScreenAwake(bool awake) override;

    // Sets the system's timer to the deadline (or stops it when there is
    // none); a timer already set for it keeps its count-down.
    void ArmSystemTimer(std::optional<TimerClock::time_point> deadline);
    void StopSystemTimer();
    // The system's timer fired.
    void SystemTimerDue();
    // The system's devices changed: a pad may have been plugged in.
    void DevicesChanged();

protected:
    void WaitForEvents(std::optional<TimerClock::time_point> deadline) override;

private:
    std::unique_ptr<XInputPads> Pads_;
    UINT_PTR SystemTimer_ = 0; // 0 while none is set
    std::optional<TimerClock::time_point> ArmedDeadline_;
};

// Called by a callback of the system's that caught an exception: keeps it
// (see DeferCallbackFailure) and ends every message loop, the message box's
// included, with WM_QUIT.
void FailInCallback(std::exception_ptr failure);

// A window heard that the system's devices changed (WM_DEVICECHANGE).
void DevicesChanged();

} // namespace falvik
