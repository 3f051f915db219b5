/*
 * Runs the application without a real screen: windows are bitmaps listed by their desktop, and
 * time is a plain field. StartSystem points the timers at this desktop's clock; after that each
 * wait presents the dirty windows, then delivers one posted event or moves the clock to the
 * deadline. A window holds a reference to its desktop and takes itself off the list when
 * destroyed, so the desktop must outlive its windows.
 */
#include "platform/backends/headless/headless_backend.h"

#include <algorithm>

#include "platform/backends/freetype/fontconfig_fonts.h"
#include "platform/base/platform_error.h"

namespace falvik {
namespace {

// The desktop whose clock the timers read (a plain function pointer reads it).
HeadlessBackend* ClockDesktop = nullptr;

// Reads ClockDesktop unchecked, so the timers may use this function only while the pointer is set:
// StartSystem sets it first, and the destructor clears it last.
TimerClock::time_point HeadlessNow() {
    return ClockDesktop->Now;
}

TimerClock::time_point SystemNow() {
    return TimerClock::now();
}

void CopyPixels(const TBitmap& from, TBitmap& to) {
    to.SetSize(from.Width(), from.Height());
    to.Canvas.CopyRect(to.Rect(), from.Canvas, from.Rect());
}

} // namespace

HeadlessWindow::HeadlessWindow(HeadlessBackend& desktop, WindowKind kind, const std::string& title,
                               int width, int height, FormWindow* owner)
    : Kind(kind), Title(title), Owner(owner), Desktop_(desktop) {
    Pixels.SetSize(width, height);
    Desktop_.Windows.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
    std::erase(Desktop_.Windows, this);
}

void HeadlessWindow::Show(TPoint corner) {
    Corner = corner;
    Visible = true;
}

TRect HeadlessWindow::Borders() const {
    return Kind == WindowKind::Dialog ? Desktop_.MessageBoxBorders : TRect{};
}

TRect HeadlessWindow::DisplayArea() const {
    return Desktop_.Display;
}

TRect HeadlessWindow::UsableArea() const {
    return Desktop_.UsableArea;
}

double HeadlessWindow::DisplayScale() const {
    return Desktop_.Scale;
}

void HeadlessWindow::SetIcon(const TBitmap& icon) {
    CopyPixels(icon, Icon);
}

// A hidden window loses its dirty mark without being copied, so Screen and Presents stay as they
// were; Show does not set the mark again.
void HeadlessWindow::PresentNow() {
    Dirty = false;
    if (Visible) {
        CopyPixels(Pixels, Screen);
        ++Presents;
    }
}

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
    // A desktop started later has taken the clock over, and destroying an earlier one must not
    // take it away.
    if (ClockDesktop == this) {
        SetTimerNowFunction(&SystemNow);
        ClockDesktop = nullptr;
    }
}

HeadlessWindow* HeadlessBackend::FindMessageBox() const {
    const auto found = std::find_if(Windows.begin(), Windows.end(), [](HeadlessWindow* window) {
        return window->Kind == WindowKind::Dialog;
    });
    return found == Windows.end() ? nullptr : *found;
}

void HeadlessBackend::StartSystem() {
    ClockDesktop = this;
    SetTimerNowFunction(&HeadlessNow);
}

TextRasterizerMaker HeadlessBackend::TextRasterizer() const {
    return &MakeFreeTypeTextRasterizer;
}

std::unique_ptr<FormWindow> HeadlessBackend::MakeWindow(WindowKind kind, const std::string& title,
                                                        int width, int height, FormWindow* owner) {
    return std::make_unique<HeadlessWindow>(*this, kind, title, width, height, owner);
}

void HeadlessBackend::ShowSystemMessage(FormWindow* /*owner*/, const std::string& /*title*/,
                                        const std::string& text) {
    // The text doubles as the loop's condition: a posted event has to reach CloseSystemMessage, or
    // the wait runs out of events and, with no deadline, throws.
    SystemMessageShown = text;
    RunLoopUntil([this] { return !SystemMessageShown; });
}

void HeadlessBackend::WaitForEvents(std::optional<TimerClock::time_point> deadline) {
    for (HeadlessWindow* window : Windows) {
        if (window->Dirty) {
            window->PresentNow();
        }
    }
    if (!Events_.empty()) {
        // Taken off the queue before it runs, as the event may post more or wait in a nested loop.
        const auto event = std::move(Events_.front());
        Events_.pop_front();
        event(Events());
        return;
    }
    if (!deadline) {
        throw PlatformError("the headless desktop has no event to report and no timer runs");
    }
    // The clock never goes back here: at 10 s, a deadline of 12 s moves it to 12 s, and one of 8 s
    // leaves it at 10 s.
    Now = std::max(Now, *deadline);
}

} // namespace falvik
