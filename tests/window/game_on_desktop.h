#pragma once

// The game on the headless desktop, for the tests of how it takes its size
// on a display: started on a display of a usable area, events posted and
// handled, keys pressed as the player does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/well.h"
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "support/desktop_driver.h"
#include "window/pelgo_frm.h"

namespace falvik {

class GameOnDesktopTest : public ::testing::Test {
protected:
    // The game made on a display whose usable area is area, of that scale.
    void Start(const TRect& area, bool touchScreen, double scale = 1) {
        auto desktop = std::make_unique<HeadlessBackend>();
        Desktop = desktop.get();
        Desktop->Scale = scale;
        Desktop->IsTouchScreen = touchScreen;
        Desktop->Display = Desktop->UsableArea = area;
        Application.Initialize(std::move(desktop));
        NextFigure = {};
        InitGame();
        Application.CreateForm(Form);
    }
    void TearDown() override { Application.Terminate(); }

    // Reports the event, and runs the loop until it and what it drew are done.
    void Post(std::function<void(DesktopEvents&)> event) {
        Desktop->Post(std::move(event));
        Desktop->Post([](DesktopEvents&) {});
        Desktop->RunLoopUntil([this] { return !Desktop->HasEvents(); });
    }
    // A command key pressed and let go.
    void Key(TKey key) {
        PressKey(*Desktop, key);
        Post([key](DesktopEvents& application) { application.KeyUp(key); });
    }

    HeadlessBackend* Desktop = nullptr;
    TPelgoFRM* Form = nullptr;
};

} // namespace falvik
