// Gamepads as the core maps them for every backend, on the headless desktop
// with a stepped clock: which key each control holds, the stick's dead zone
// and hysteresis, the repeat of a held arrow, the help box, several pads,
// a pad unplugged while it holds a key.

#include "platform/input/pad_mapping.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/backends/headless/headless_desktop.h"

namespace falvik {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// A form that writes down the keys it receives; F1 shows the help box, as
// the game's does.
class KeyLoggingForm : public TForm {
public:
    Log Keys;
    bool GameBegun = false;

    bool InProgress() const override { return GameBegun; }

protected:
    void FormKeyDown(TKey& Key) override { Keys.push_back("down " + std::to_string(Key)); }
    void FormKeyUp(TKey& Key) override {
        Keys.push_back("up " + std::to_string(Key));
        if (Key == VK_F1) {
            ShowMessage("help");
        }
    }
};

class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto desktop = std::make_unique<HeadlessDesktop>();
        Desktop = desktop.get();
        Application.Initialize(std::move(desktop));
        Application.CreateForm(Form);
    }

    void TearDown() override { Application.Terminate(); }

    void Button(int pad, TPadButton button, bool down) {
        Desktop->Post([=](TApplication& app) { app.PadButton(pad, button, down); });
    }
    void Tap(int pad, TPadButton button) {
        Button(pad, button, true);
        Button(pad, button, false);
    }
    void Axis(int pad, TPadAxis axis, double value) {
        Desktop->Post([=](TApplication& app) { app.PadAxis(pad, axis, value); });
    }
    void Removed(int pad) {
        Desktop->Post([=](TApplication& app) { app.PadRemoved(pad); });
    }

    // Reports every event posted so far; returns the keys the form got.
    Log Deliver() {
        Form->Keys.clear();
        Desktop->Post([](TApplication&) {});
        Application.ProcessMessagesUntil([this] { return !Desktop->HasEvents(); });
        return Form->Keys;
    }

    // Lets time pass, ticking the timers due on the way; returns the keys.
    Log Wait(TimerClock::duration span) {
        Form->Keys.clear();
        const auto until = Desktop->Now + span;
        for (auto next = NextTimerDeadline(); next && *next <= until; next = NextTimerDeadline()) {
            Desktop->Now = *next;
            Application.DeliverDueTimers();
        }
        Desktop->Now = until;
        return Form->Keys;
    }

    HeadlessDesktop* Desktop = nullptr;
    KeyLoggingForm* Form = nullptr;
};

std::string Down(TKey key) {
    return "down " + std::to_string(key);
}
std::string Up(TKey key) {
    return "up " + std::to_string(key);
}

// Each button pressed and let go, with no game and with one in progress.
TEST_F(PadTest, EveryButtonHoldsItsKey) {
    struct Case {
        TPadButton Button;
        bool GameBegun;
        TKey Key;
    };
    const Case cases[] = {
        {TPadButton::DpadLeft, true, VK_LEFT},    {TPadButton::DpadRight, true, VK_RIGHT},
        {TPadButton::DpadDown, true, VK_DOWN},    {TPadButton::DpadUp, true, VK_UP},
        {TPadButton::South, true, VK_UP},         {TPadButton::East, true, VK_UP},
        {TPadButton::Start, true, VK_F3},         {TPadButton::Start, false, VK_F2},
        {TPadButton::Back, false, VK_F1},         {TPadButton::LeftShoulder, false, VK_F7},
        {TPadButton::RightShoulder, true, VK_F8}, {TPadButton::North, true, VK_F4},
        {TPadButton::West, true, VK_F2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Button));
        Form->GameBegun = c.GameBegun;
        Tap(0, c.Button);
        if (c.Key == VK_F1) {
            Desktop->Post(
                [this](TApplication& app) { app.CloseRequested(Desktop->FindMessageBox()); });
        }
        EXPECT_EQ(Deliver(), (Log{Down(c.Key), Up(c.Key)}));
    }
}

// A held arrow repeats after the keyboard's delay, at its rate, until the
// control lets go; a turn does not repeat.
TEST_F(PadTest, AHeldArrowRepeatsAsAKeyboardsDoes) {
    Button(0, TPadButton::DpadLeft, true);
    EXPECT_EQ(Deliver(), (Log{Down(VK_LEFT)}));
    EXPECT_EQ(Wait(PadMapping::RepeatDelay - 1ms), Log{});
    EXPECT_EQ(Wait(1ms), (Log{Down(VK_LEFT)}));
    EXPECT_EQ(Wait(3 * PadMapping::RepeatInterval),
              (Log{Down(VK_LEFT), Down(VK_LEFT), Down(VK_LEFT)}));
    Button(0, TPadButton::DpadLeft, false);
    EXPECT_EQ(Deliver(), (Log{Up(VK_LEFT)}));
    EXPECT_EQ(Wait(1s), Log{});

    Axis(0, TPadAxis::LeftY, 1.0);
    Button(0, TPadButton::South, true);
    EXPECT_EQ(Deliver(), (Log{Down(VK_DOWN), Down(VK_UP)}));
    EXPECT_EQ(Wait(PadMapping::RepeatDelay + PadMapping::RepeatInterval),
              (Log{Down(VK_DOWN), Down(VK_DOWN)}));
}

// The stick holds a direction from StickPress on and lets it go below
// StickRelease; up on the stick holds nothing.
TEST_F(PadTest, TheStickHasADeadZoneAndHysteresis) {
    struct Step {
        TPadAxis Axis;
        double Value;
        Log Keys;
    };
    const Step steps[] = {
        {TPadAxis::LeftX, 0.49, {}},
        {TPadAxis::LeftX, 0.5, {Down(VK_RIGHT)}},
        {TPadAxis::LeftX, 0.9, {}},
        {TPadAxis::LeftX, 0.3, {}},
        {TPadAxis::LeftX, 0.29, {Up(VK_RIGHT)}},
        {TPadAxis::LeftX, 0.45, {}},
        {TPadAxis::LeftX, -0.5, {Down(VK_LEFT)}},
        {TPadAxis::LeftX, -0.31, {}},
        {TPadAxis::LeftX, 0.8, {Up(VK_LEFT), Down(VK_RIGHT)}},
        {TPadAxis::LeftX, 0.0, {Up(VK_RIGHT)}},
        {TPadAxis::LeftY, 0.7, {Down(VK_DOWN)}},
        {TPadAxis::LeftY, 0.1, {Up(VK_DOWN)}},
        {TPadAxis::LeftY, -1.0, {}},
        {TPadAxis::LeftY, 0.0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Value);
        Axis(0, step.Axis, step.Value);
        EXPECT_EQ(Deliver(), step.Keys);
    }
}

// The help box closes with south, east or start, as with Enter; the other
// buttons reach neither it nor the game behind it.
TEST_F(PadTest, SouthEastAndStartCloseTheHelpBox) {
    for (const TPadButton closer : {TPadButton::South, TPadButton::East, TPadButton::Start}) {
        SCOPED_TRACE(static_cast<int>(closer));
        Form->GameBegun = true;
        Tap(0, TPadButton::Back);
        for (const TPadButton other : {TPadButton::DpadLeft, TPadButton::DpadUp, TPadButton::West,
                                       TPadButton::North, TPadButton::Back}) {
            Tap(0, other);
        }
        Axis(0, TPadAxis::LeftY, 1.0);
        Axis(0, TPadAxis::LeftY, 0.0);
        bool openBefore = false;
        Desktop->Post([&](TApplication&) { openBefore = Desktop->FindMessageBox() != nullptr; });
        Tap(0, closer);
        EXPECT_EQ(Deliver(), (Log{Down(VK_F1), Up(VK_F1)}));
        EXPECT_TRUE(openBefore);
        EXPECT_EQ(Desktop->FindMessageBox(), nullptr);
    }
}

// A desktop whose message box is the system's own (as on Windows): the box
// takes no key of the core's, so the core asks the desktop to close it.
class SystemBoxDesktop final : public Backend {
public:
    HeadlessDesktop Inner;
    bool BoxOpen = false;

    void Start() override { Inner.Start(); }
    TextRasterizerMaker TextRasterizer() const override { return Inner.TextRasterizer(); }
    std::unique_ptr<FormWindow> MakeWindow(WindowKind kind, const std::string& title, int width,
                                           int height, FormWindow* owner) override {
        return Inner.MakeWindow(kind, title, width, height, owner);
    }
    void WaitForEvents(std::optional<TimerClock::time_point> deadline) override {
        Inner.WaitForEvents(deadline);
    }
    bool ShowSystemMessage(FormWindow*, const std::string&, const std::string&) override {
        BoxOpen = true;
        Application.ProcessMessagesUntil([this] { return !BoxOpen; });
        return true;
    }
    void CloseSystemMessage() override { BoxOpen = false; }
};

TEST(SystemBoxPadTest, SouthClosesTheSystemsMessageBoxAndWestDoesNot) {
    auto owned = std::make_unique<SystemBoxDesktop>();
    SystemBoxDesktop& desktop = *owned;
    Application.Initialize(std::move(owned));
    KeyLoggingForm* form = nullptr;
    Application.CreateForm(form);
    auto button = [&](TPadButton which, bool down) {
        desktop.Inner.Post([=](TApplication& app) { app.PadButton(0, which, down); });
    };
    bool openAfterWest = false;
    button(TPadButton::Back, true);
    button(TPadButton::Back, false);
    button(TPadButton::West, true);
    button(TPadButton::West, false);
    desktop.Inner.Post([&](TApplication&) { openAfterWest = desktop.BoxOpen; });
    button(TPadButton::South, true);
    button(TPadButton::South, false);
    desktop.Inner.Post([](TApplication&) {});
    Application.ProcessMessagesUntil([&] { return !desktop.Inner.HasEvents(); });
    EXPECT_TRUE(openAfterWest);
    EXPECT_FALSE(desktop.BoxOpen);
    EXPECT_EQ(form->Keys, (Log{Down(VK_F1), Up(VK_F1)}));
    Application.Terminate();
}

// Two pads play at once; a key held by both goes up, and stops repeating,
// only when the last lets go.
TEST_F(PadTest, TwoPadsHoldingAKeyReleaseItWhenBothLetGo) {
    Button(0, TPadButton::DpadRight, true);
    Axis(1, TPadAxis::LeftX, 1.0);
    EXPECT_EQ(Deliver(), (Log{Down(VK_RIGHT), Down(VK_RIGHT)}));
    Button(0, TPadButton::DpadRight, false);
    EXPECT_EQ(Deliver(), Log{});
    EXPECT_EQ(Wait(PadMapping::RepeatDelay), (Log{Down(VK_RIGHT)}));
    Axis(1, TPadAxis::LeftX, 0.0);
    EXPECT_EQ(Deliver(), (Log{Up(VK_RIGHT)}));
    EXPECT_EQ(Wait(1s), Log{});

    Form->GameBegun = true;
    Tap(1, TPadButton::Start);
    Tap(0, TPadButton::North);
    EXPECT_EQ(Deliver(), (Log{Down(VK_F3), Up(VK_F3), Down(VK_F4), Up(VK_F4)}));
}

// A pad unplugged lets go of what it held, and the other pad plays on; the
// next pad given its number starts from rest.
TEST_F(PadTest, APadUnpluggedLetsGoOfItsKeys) {
    Button(0, TPadButton::DpadLeft, true);
    Axis(0, TPadAxis::LeftY, 0.9);
    Button(1, TPadButton::DpadDown, true);
    EXPECT_EQ(Deliver(), (Log{Down(VK_LEFT), Down(VK_DOWN), Down(VK_DOWN)}));
    Removed(0);
    EXPECT_EQ(Deliver(), (Log{Up(VK_LEFT)}));
    EXPECT_EQ(Wait(PadMapping::RepeatDelay), (Log{Down(VK_DOWN)}));
    Button(1, TPadButton::DpadDown, false);
    EXPECT_EQ(Deliver(), (Log{Up(VK_DOWN)}));

    Axis(0, TPadAxis::LeftY, 0.9);
    EXPECT_EQ(Deliver(), (Log{Down(VK_DOWN)}));
    Button(0, TPadButton::DpadLeft, false);
    EXPECT_EQ(Deliver(), Log{});
}

} // namespace
} // namespace falvik
