#pragma once

// The headless desktop and a form that logs its handlers, for the tests of
// the desktop's rules the core keeps.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "caption_strip_form.h"
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "support/desktop_driver.h"

namespace falvik {

// A form that writes down what its handlers receive, dragged by a 30 pixel
// strip at its top, its frame drawn by its paint handler; a swipe counts
// cells 12 pixels wide, and the gestures hold the keys they hold in a game:
// a tap ↑, across ← and →, a swipe down ↓, which repeats.
class LoggingForm : public CaptionStripForm {
public:
    std::vector<std::string> Log;
    TColor PaintColor = 0x123456;
    std::function<void()> OnDestroy;

protected:
    void FormCreate() override {
        SetClientWidth(204);
        SetClientHeight(282);
        Log.push_back("create");
    }
    void FormDestroy() override {
        if (OnDestroy) {
            OnDestroy();
        }
    }
    void FormKeyDown(TKey& Key) override { Log.push_back("down " + std::to_string(Key)); }
    void FormKeyUp(TKey& Key) override {
        Log.push_back("up " + std::to_string(Key));
        Canvas().Target().ScanLine(0)[0] = PaintColor;
    }
    void FormPaint() override { Log.push_back("paint"); }
    int TouchCell() const override { return 12; }
    bool WantsScreenAwake() const override { return Playing; }
    Binding Bind(Control control) const override {
        static const std::map<Control, Binding> gestures = {
            {Control::Of(Gesture::Tap), {VK_UP}},
            {Control::Of(Gesture::SwipeLeft), {VK_LEFT}},
            {Control::Of(Gesture::FlickLeft), {VK_LEFT}},
            {Control::Of(Gesture::SwipeRight), {VK_RIGHT}},
            {Control::Of(Gesture::FlickRight), {VK_RIGHT}},
            {Control::Of(Gesture::SwipeDown), {VK_DOWN, true}},
        };
        const auto bound = gestures.find(control);
        return bound != gestures.end() ? bound->second : Binding{};
    }

public:
    bool Playing = false; // a game in progress and not paused
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto desktop = std::make_unique<HeadlessBackend>();
        Desktop = desktop.get();
        Desktop->Display = Rect(0, 0, 1024, 768);
        Desktop->UsableArea = Rect(0, 30, 1024, 768); // a panel along the top
        Application.Initialize(std::move(desktop));
        Application.SetTitle("Falvik");
    }

    void TearDown() override { Application.Terminate(); }

    LoggingForm& MainForm() {
        LoggingForm* form = nullptr;
        Application.CreateForm(form);
        form->Log.clear();
        return *form;
    }

    HeadlessWindow& WindowOf(TForm& form) { return static_cast<HeadlessWindow&>(form.Window()); }

    // Runs the loop until every event posted so far is reported, and once
    // more, so that what they drew is on the screen.
    void Deliver() {
        Desktop->Post([](DesktopEvents&) {});
        Desktop->RunLoopUntil([this] { return !Desktop->HasEvents(); });
    }

    HeadlessBackend* Desktop = nullptr;
};

} // namespace falvik
