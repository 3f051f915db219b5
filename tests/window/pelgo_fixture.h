#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "model/random.h"
#include "model/well.h"
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "support/desktop_driver.h"
#include "window/pelgo_frm.h"

namespace falvik {

// A game window on the headless desktop, created as the program creates it,
// with the handlers called directly.
class PelgoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Application.Initialize(std::make_unique<HeadlessBackend>());
        Application.SetTitle("Falvik");
    }
    static void TearDownTestSuite() { Application.Terminate(); }

    void SetUp() override {
        // The model as the program loads it: InitGame brings in the all-zero
        // next figure as the falling one.
        NextFigure = {};
        InitGame();
        Form = std::make_unique<TPelgoFRM>();
        Form->DoCreate();
        RandSeed(12345);
    }

    void TearDown() override { Form->DoDestroy(); }

    void KeyUp(TKey key) { Form->DoKeyUp(key); }
    void KeyDown(TKey key) { Form->DoKeyDown(key); }
    void Tick() { Form->tmrTimer.OnTimer(); }

    // The frame the window shows.
    const TBitmap& Frame() { return Form->Canvas().Target(); }

    std::unique_ptr<TPelgoFRM> Form;
};

} // namespace falvik
