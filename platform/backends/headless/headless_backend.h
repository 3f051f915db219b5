#pragma once

// The headless backend: the smallest complete one, and the template for a
// new desktop (docs/architecture.md).
// Provides: windows as pixels in memory (what the "screen" shows is a copy
// made when they are presented), a display, its scale and usable area the test sets,
// events the test posts, delivered one per wait by its loop, which the test
// runs or steps (RunLoopUntil), a kept state in memory, and a clock the test steps (a wait with
// nothing to report moves it to the deadline); text as on Linux (fontconfig and FreeType). Lacks: a
// system that drags windows itself (the core drags them by the pointer events); a message box of
// its own unless the test gives it one (SystemMessageBox, as Windows has), else the core draws one.
// Touches are posted as a touch screen reports them.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/backend.h"

namespace falvik {

class HeadlessBackend;

// A window of the headless desktop.
class HeadlessWindow final : public FormWindow {
public:
    HeadlessWindow(HeadlessBackend& desktop, WindowKind kind, const std::string& title, int width,
                   int height, FormWindow* owner);
    ~HeadlessWindow() override;

    const WindowKind Kind;
    const std::string Title;
    FormWindow* const Owner;
    // On the screen: whether it is, where its client area is, and the pixels
    // as last presented; how many times they were, and the icon set.
    bool Visible = false;
    TPoint Corner{};
    TBitmap Screen;
    int Presents = 0;
    TBitmap Icon;
    // Invalidated and not presented yet.
    bool Dirty = false;

    void Resize(int width, int height) override { Pixels.SetSize(width, height); }
    void Show(TPoint corner) override;
    void MoveTo(TPoint corner) override { Corner = corner; }
    TPoint Position() const override { return Corner; }
    TRect Borders() const override;
    TRect DisplayArea() const override;
    TRect UsableArea() const override;
    double DisplayScale() const override;
    void SetIcon(const TBitmap& icon) override;
    void Invalidate() override { Dirty = true; }
    void PresentNow() override;
    void Hide() override { Visible = false; }
    // What a screen reader would be told: the window's words, and each line said.
    std::string Words;
    std::vector<std::string> Said;
    void Describe(const std::string& words) override { Words = words; }
    void Say(const std::string& line) override { Said.push_back(line); }

private:
    HeadlessBackend& Desktop_;
};

class HeadlessBackend final : public WaitingBackend {
public:
    HeadlessBackend();
    // The timers read the system's clock again.
    ~HeadlessBackend() override;

    // The display and its usable area; the frame the desktop puts around a
    // message box (thicknesses: Left, Top, Right, Bottom).
    TRect Display = Rect(0, 0, 1024, 768);
    TRect UsableArea = Rect(0, 0, 1024, 768);
    TRect MessageBoxBorders{};
    // The display's scale (1.0 at 96 dpi).
    double Scale = 1.0;
    // A touch screen with no windows to arrange (as the page on a phone).
    bool IsTouchScreen = false;
    // A message box of the system's own, whose loop runs the desktop's until
    // CloseSystemMessage (as Windows' does); the text it shows while open.
    bool SystemMessageBox = false;
    std::optional<std::string> SystemMessageShown;
    // Whether the screen is kept awake, as the core last asked; told also to
    // OnScreenAwake, which outlives the desktop.
    bool ScreenAwake = false;
    std::function<void(bool)> OnScreenAwake;

    // The clock the timers read while this desktop runs.
    TimerClock::time_point Now = TimerClock::time_point{} + std::chrono::hours(1);

    // The state the application keeps for the next run, as a browser's
    // storage would (SaveState, LoadState).
    std::vector<std::uint8_t> Saved;

    // The windows alive, oldest first.
    std::vector<HeadlessWindow*> Windows;

    // Queues an event: the loop reports it to the application at its next
    // wait, in the order posted.
    void Post(std::function<void(DesktopEvents&)> event) { Events_.push_back(std::move(event)); }
    bool HasEvents() const { return !Events_.empty(); }

    // The message box the application made, if it is open.
    HeadlessWindow* FindMessageBox() const;

    void StartSystem() override;
    bool TouchScreen() const override { return IsTouchScreen; }
    bool HasSystemMessageBox() const override { return SystemMessageBox; }
    void ShowSystemMessage(FormWindow* owner, const std::string& title,
                           const std::string& text) override;
    void CloseSystemMessage() override { SystemMessageShown.reset(); }
    TextRasterizerMaker TextRasterizer() const override;
    std::unique_ptr<FormWindow> MakeWindow(WindowKind kind, const std::string& title, int width,
                                           int height, FormWindow* owner) override;
    void SetScreenAwake(bool awake) override {
        ScreenAwake = awake;
        if (OnScreenAwake) {
            OnScreenAwake(awake);
        }
    }
    void SaveState(const std::vector<std::uint8_t>& state) override { Saved = state; }
    std::vector<std::uint8_t> LoadState() override { return Saved; }

protected:
    // Presents the invalidated windows, then reports one event; with none
    // posted, moves the clock to the deadline. Raises PlatformError when there
    // is neither: the test waits for something that cannot come.
    void WaitForEvents(std::optional<TimerClock::time_point> deadline) override;

private:
    std::deque<std::function<void(DesktopEvents&)>> Events_;
};

} // namespace falvik
