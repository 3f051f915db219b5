#include "platform/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/form_window.h"
#include "platform/timer.h"

namespace falvik {
namespace {

// Asked for by the run-time measurements (bench/measure): how many ticks the
// timers delivered at each interval and over how long, on stderr at exit.
bool TimerStatisticsAsked() {
    const char* value = std::getenv("FALVIK_TIMER_STATISTICS");
    return value != nullptr && *value != '\0';
}

void ReportTimerStatistics() {
    for (const auto& [interval, counted] : TimerStatistics()) {
        const double milliseconds =
            std::chrono::duration<double, std::milli>(counted.Running).count();
        std::fprintf(stderr, "timer interval %u ms: %llu ticks in %.1f ms\n", interval,
                     static_cast<unsigned long long>(counted.Ticks), milliseconds);
    }
}

} // namespace

void TApplication::AdoptMainForm(std::unique_ptr<TForm> form) {
    if (TimerStatisticsAsked()) {
        StartTimerStatistics();
    }
    MainForm_ = std::move(form);
    MainForm_->DoCreate(); // sets the client size
    FormWindow& window = MainForm_->Window();
    window.ShowCentred();
    MainForm_->DoPaint();
    window.PresentNow();
}

void TApplication::TickDueTimers() {
    const auto now = TimerNow();
    if (const auto next = NextTimerDeadline(); next && *next <= now) {
        FireDueTimers(now);
        if (MainForm_) {
            MainForm_->Window().Invalidate();
        }
    }
}

bool TApplication::MainFormClosed() const {
    return MainForm_ && MainForm_->Window().Closed;
}

void TApplication::Run() {
    if (MainForm_) {
        ProcessMessagesUntil([] { return false; });
        MainForm_->DoDestroy();
        if (TimerStatisticsAsked()) {
            ReportTimerStatistics();
        }
    }
    Terminate();
}

TApplication::~TApplication() {
    Terminate();
}

} // namespace falvik
