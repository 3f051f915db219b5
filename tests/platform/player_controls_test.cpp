// The player's controls as the core hands them to a form for every backend,
// on the headless desktop with a stepped clock: the keys a form's binding
// holds, the stick's dead zone and hysteresis, the one repeater, the help
// box, several pads, a pad unplugged while it holds a key, the desktop's
// buttons pressed, let go and slid off.

#include "platform/app/player_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"

namespace falvik {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// A form that writes down the keys it receives; F1 shows the help box, as
// the game's does. Its controls hold what its Bindings say.
class KeyLoggingForm : public TForm {
public:
    Log Keys;
    std::map<Control, Binding> Bindings = {
        {Control::Of(PadButton::DpadLeft), {VK_LEFT, true}},
        {Control::Of(PadButton::DpadRight), {VK_RIGHT, true}},
        {Control::Of(PadButton::DpadDown), {VK_DOWN, true}},
        {Control::Of(PadButton::DpadUp), {VK_UP}},
        {Control::Of(PadButton::South), {VK_UP}},
        {Control::Of(PadButton::Start), {VK_F3}},
        {Control::Of(PadButton::North), {VK_F4}},
        {Control::Of(PadButton::West), {VK_F2}},
        {Control::Of(PadButton::Back), {VK_F1}},
        {Control::Of(StickDirection::Left), {VK_LEFT, true}},
        {Control::Of(StickDirection::Right), {VK_RIGHT, true}},
        {Control::Of(StickDirection::Down), {VK_DOWN, true}},
        {Control::ScreenButton(1), {VK_LEFT, true}},
        {Control::ScreenButton(4), {VK_F2}},
    };

    Binding Bind(Control control) const override {
        const auto bound = Bindings.find(control);
        return bound != Bindings.end() ? bound->second : Binding{};
    }

protected:
    void FormKeyDown(TKey& Key) override { Keys.push_back("down " + std::to_string(Key)); }
    void FormKeyUp(TKey& Key) override {
        Keys.push_back("up " + std::to_string(Key));
        if (Key == VK_F1) {
            ShowMessage("help");
        }
    }
};

class PlayerControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto desktop = std::make_unique<HeadlessBackend>();
        Desktop = desktop.get();
        Application.Initialize(std::move(desktop));
        Application.CreateForm(Form);
    }

    void TearDown() override { Application.Terminate(); }

    void Button(int pad, PadButton button, bool down) {
        Desktop->Post([=](DesktopEvents& app) { app.PadButtonChanged(pad, button, down); });
    }
    void Tap(int pad, PadButton button) {
        Button(pad, button, true);
        Button(pad, button, false);
    }
    void Axis(int pad, PadAxis axis, double value) {
        Desktop->Post([=](DesktopEvents& app) { app.PadAxisMoved(pad, axis, value); });
    }
    void Removed(int pad) {
        Desktop->Post([=](DesktopEvents& app) { app.PadRemoved(pad); });
    }
    void Screen(int number, ButtonChange change) {
        Desktop->Post([=](DesktopEvents& app) { app.ScreenButton(number, change); });
    }

    // Reports every event posted so far; returns the keys the form got.
    Log Deliver() {
        Form->Keys.clear();
        Desktop->Post([](DesktopEvents&) {});
        Desktop->RunLoopUntil([this] { return !Desktop->HasEvents(); });
        return Form->Keys;
    }

    // Lets time pass, ticking the timers due on the way; returns the keys.
    Log Wait(TimerClock::duration span) {
        Form->Keys.clear();
        const auto until = Desktop->Now + span;
        for (auto next = NextTimerDeadline(); next && *next <= until; next = NextTimerDeadline()) {
            Desktop->Now = *next;
            Application.Turn();
        }
        Desktop->Now = until;
        return Form->Keys;
    }

    HeadlessBackend* Desktop = nullptr;
    KeyLoggingForm* Form = nullptr;
};

std::string Down(TKey key) {
    return "down " + std::to_string(key);
}
std::string Up(TKey key) {
    return "up " + std::to_string(key);
}

// Each control holds the key the form binds it to, asked as it is pressed:
// a binding changed while it is held lets go of the key it held.
TEST_F(PlayerControlsTest, EachControlHoldsTheKeyTheFormBindsItTo) {
    Button(0, PadButton::Start, true);
    Desktop->Post(
        [this](DesktopEvents&) { Form->Bindings[Control::Of(PadButton::Start)] = {VK_F2}; });
    Button(0, PadButton::Start, false);
    Tap(0, PadButton::Start);
    Tap(0, PadButton::LeftShoulder); // bound to nothing
    EXPECT_EQ(Deliver(), (Log{Down(VK_F3), Up(VK_F3), Down(VK_F2), Up(VK_F2)}));
}

// A held arrow repeats after the keyboard's delay, at its rate, until the
// control lets go; a turn does not repeat.
TEST_F(PlayerControlsTest, AHeldArrowRepeatsAsAKeyboardsDoes) {
    Button(0, PadButton::DpadLeft, true);
    EXPECT_EQ(Deliver(), (Log{Down(VK_LEFT)}));
    EXPECT_EQ(Wait(HeldControls::RepeatDelay - 1ms), Log{});
    EXPECT_EQ(Wait(1ms), (Log{Down(VK_LEFT)}));
    EXPECT_EQ(Wait(3 * HeldControls::RepeatInterval),
              (Log{Down(VK_LEFT), Down(VK_LEFT), Down(VK_LEFT)}));
    Button(0, PadButton::DpadLeft, false);
    EXPECT_EQ(Deliver(), (Log{Up(VK_LEFT)}));
    EXPECT_EQ(Wait(1s), Log{});

    Axis(0, PadAxis::LeftY, 1.0);
    Button(0, PadButton::South, true);
    EXPECT_EQ(Deliver(), (Log{Down(VK_DOWN), Down(VK_UP)}));
    EXPECT_EQ(Wait(HeldControls::RepeatDelay + HeldControls::RepeatInterval),
              (Log{Down(VK_DOWN), Down(VK_DOWN)}));
}

// The stick holds a direction from PadSticks::Press on and lets it go below
// PadSticks::Release; up on the stick, bound to nothing, holds nothing.
TEST_F(PlayerControlsTest, TheStickHasADeadZoneAndHysteresis) {
    struct Step {
        PadAxis Axis;
        double Value;
        Log Keys;
    };
    const Step steps[] = {
        {PadAxis::LeftX, 0.49, {}},
        {PadAxis::LeftX, 0.5, {Down(VK_RIGHT)}},
        {PadAxis::LeftX, 0.9, {}},
        {PadAxis::LeftX, 0.3, {}},
        {PadAxis::LeftX, 0.29, {Up(VK_RIGHT)}},
        {PadAxis::LeftX, 0.45, {}},
        {PadAxis::LeftX, -0.5, {Down(VK_LEFT)}},
        {PadAxis::LeftX, -0.31, {}},
        {PadAxis::LeftX, 0.8, {Up(VK_LEFT), Down(VK_RIGHT)}},
        {PadAxis::LeftX, 0.0, {Up(VK_RIGHT)}},
        {PadAxis::LeftY, 0.7, {Down(VK_DOWN)}},
        {PadAxis::LeftY, 0.1, {Up(VK_DOWN)}},
        {PadAxis::LeftY, -1.0, {}},
        {PadAxis::LeftY, 0.0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Value);
        Axis(0, step.Axis, step.Value);
        EXPECT_EQ(Deliver(), step.Keys);
    }
}

// The help box closes with south, east or start, as with Enter; the other
// buttons reach neither it nor the game behind it.
TEST_F(PlayerControlsTest, SouthEastAndStartCloseTheHelpBox) {
    for (const PadButton closer : {PadButton::South, PadButton::East, PadButton::Start}) {
        SCOPED_TRACE(static_cast<int>(closer));
        Tap(0, PadButton::Back);
        for (const PadButton other : {PadButton::DpadLeft, PadButton::DpadUp, PadButton::West,
                                      PadButton::North, PadButton::Back}) {
            Tap(0, other);
        }
        Axis(0, PadAxis::LeftY, 1.0);
        Axis(0, PadAxis::LeftY, 0.0);
        bool openBefore = false;
        Desktop->Post([&](DesktopEvents&) { openBefore = Desktop->FindMessageBox() != nullptr; });
        Tap(0, closer);
        EXPECT_EQ(Deliver(), (Log{Down(VK_F1), Up(VK_F1)}));
        EXPECT_TRUE(openBefore);
        EXPECT_EQ(Desktop->FindMessageBox(), nullptr);
    }
}

// A desktop whose message box is the system's own (as on Windows): the box
// takes no key of the core's, so the core asks the desktop to close it.
TEST(SystemBoxPadTest, SouthClosesTheSystemsMessageBoxAndWestDoesNot) {
    auto owned = std::make_unique<HeadlessBackend>();
    HeadlessBackend& desktop = *owned;
    desktop.SystemMessageBox = true;
    Application.Initialize(std::move(owned));
    KeyLoggingForm* form = nullptr;
    Application.CreateForm(form);
    auto button = [&](PadButton which, bool down) {
        desktop.Post([=](DesktopEvents& app) { app.PadButtonChanged(0, which, down); });
    };
    std::optional<std::string> shownAfterWest;
    button(PadButton::Back, true);
    button(PadButton::Back, false);
    button(PadButton::West, true);
    button(PadButton::West, false);
    desktop.Post([&](DesktopEvents&) { shownAfterWest = desktop.SystemMessageShown; });
    button(PadButton::South, true);
    button(PadButton::South, false);
    desktop.Post([](DesktopEvents&) {});
    desktop.RunLoopUntil([&] { return !desktop.HasEvents(); });
    EXPECT_EQ(shownAfterWest, "help");
    EXPECT_FALSE(desktop.SystemMessageShown);
    EXPECT_EQ(form->Keys, (Log{Down(VK_F1), Up(VK_F1)}));
    Application.Terminate();
}

// Two pads play at once; a key held by both goes up, and stops repeating,
// only when the last lets go.
TEST_F(PlayerControlsTest, TwoPadsHoldingAKeyReleaseItWhenBothLetGo) {
    Button(0, PadButton::DpadRight, true);
    Axis(1, PadAxis::LeftX, 1.0);
    EXPECT_EQ(Deliver(), (Log{Down(VK_RIGHT), Down(VK_RIGHT)}));
    Button(0, PadButton::DpadRight, false);
    EXPECT_EQ(Deliver(), Log{});
    EXPECT_EQ(Wait(HeldControls::RepeatDelay), (Log{Down(VK_RIGHT)}));
    Axis(1, PadAxis::LeftX, 0.0);
    EXPECT_EQ(Deliver(), (Log{Up(VK_RIGHT)}));
    EXPECT_EQ(Wait(1s), Log{});

    Tap(1, PadButton::Start);
    Tap(0, PadButton::North);
    EXPECT_EQ(Deliver(), (Log{Down(VK_F3), Up(VK_F3), Down(VK_F4), Up(VK_F4)}));
}

// A pad unplugged lets go of what it held, and the other pad plays on; the
// next pad given its number starts from rest.
TEST_F(PlayerControlsTest, APadUnpluggedLetsGoOfItsKeys) {
    Button(0, PadButton::DpadLeft, true);
    Axis(0, PadAxis::LeftY, 0.9);
    Button(1, PadButton::DpadDown, true);
    EXPECT_EQ(Deliver(), (Log{Down(VK_LEFT), Down(VK_DOWN), Down(VK_DOWN)}));
    Removed(0);
    EXPECT_EQ(Deliver(), (Log{Up(VK_LEFT)}));
    EXPECT_EQ(Wait(HeldControls::RepeatDelay), (Log{Down(VK_DOWN)}));
    Button(1, PadButton::DpadDown, false);
    EXPECT_EQ(Deliver(), (Log{Up(VK_DOWN)}));

    Axis(0, PadAxis::LeftY, 0.9);
    EXPECT_EQ(Deliver(), (Log{Down(VK_DOWN)}));
    Button(0, PadButton::DpadLeft, false);
    EXPECT_EQ(Deliver(), Log{});
}

// The desktop's buttons: one pressed holds its key (an arrow repeats) until
// it is let go; one let go after the finger slid off it does nothing, its
// key's release reaching no handler; a second press of a button held is not
// a press.
TEST_F(PlayerControlsTest, TheDesktopsButtonsHoldTheirKeysAndASlideOffDoesNothing) {
    Screen(1, ButtonChange::Down);
    Screen(1, ButtonChange::Down);
    EXPECT_EQ(Deliver(), (Log{Down(VK_LEFT)}));
    EXPECT_EQ(Wait(HeldControls::RepeatDelay), (Log{Down(VK_LEFT)}));
    Screen(1, ButtonChange::Up);
    EXPECT_EQ(Deliver(), (Log{Up(VK_LEFT)}));

    Screen(4, ButtonChange::Down);
    Screen(4, ButtonChange::SlidOff);
    EXPECT_EQ(Deliver(), (Log{Down(VK_F2)}));
    Screen(4, ButtonChange::Down);
    Screen(4, ButtonChange::Up);
    EXPECT_EQ(Deliver(), (Log{Down(VK_F2), Up(VK_F2)}));
    EXPECT_EQ(Wait(1s), Log{});
}

} // namespace
} // namespace falvik
