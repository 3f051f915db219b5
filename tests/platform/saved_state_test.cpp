// The core saves the main form's state through the desktop and brings it back
// at the next start, on the headless desktop, whose storage is in memory.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/app/application.h"
#include "platform/backends/headless/headless_desktop.h"

namespace falvik {
namespace {

using State = std::vector<std::uint8_t>;

// A form whose state is a few bytes; it accepts a state starting with 1.
class KeepingForm : public TForm {
public:
    State Current = {1, 2, 3};
    State Restored;
    std::function<void()> OnDestroy;

    State SaveState() const override { return Current; }
    bool RestoreState(const State& state) override {
        if (state.empty() || state[0] != 1) {
            return false;
        }
        Restored = state;
        return true;
    }

protected:
    void FormCreate() override {
        SetClientWidth(204);
        SetClientHeight(282);
    }
    void FormDestroy() override {
        if (OnDestroy) {
            OnDestroy();
        }
    }
};

class SavedStateTest : public ::testing::Test {
protected:
    // Starts the program on a desktop that kept a state.
    KeepingForm& Start(const State& kept) {
        auto desktop = std::make_unique<HeadlessDesktop>();
        Desktop = desktop.get();
        Desktop->Kept = kept;
        Application.Initialize(std::move(desktop));
        KeepingForm* form = nullptr;
        Application.CreateForm(form);
        return *form;
    }

    void TearDown() override { Application.Terminate(); }

    HeadlessDesktop* Desktop = nullptr;
};

TEST_F(SavedStateTest, TheDesktopKeepsWhatTheFormSaves) {
    KeepingForm& form = Start({});
    EXPECT_TRUE(form.Restored.empty()) << "nothing kept, nothing restored";
    Application.KeepState();
    EXPECT_EQ(Desktop->Kept, (State{1, 2, 3}));
    form.Current = {};
    Application.KeepState();
    EXPECT_TRUE(Desktop->Kept.empty()) << "a form with nothing to keep forgets the old state";
}

TEST_F(SavedStateTest, AKeptStateComesBackBeforeTheFormIsShown) {
    KeepingForm& form = Start({1, 7});
    EXPECT_EQ(form.Restored, (State{1, 7}));
    EXPECT_EQ(Desktop->Kept, (State{1, 7})) << "kept until the next save";
}

TEST_F(SavedStateTest, ARefusedStateIsForgottenWithOneLine) {
    testing::internal::CaptureStderr();
    KeepingForm& form = Start({2, 7});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "falvik: what was kept from the last run does not check; starting afresh\n");
    EXPECT_TRUE(form.Restored.empty());
    EXPECT_TRUE(Desktop->Kept.empty());
}

TEST_F(SavedStateTest, AFormClosedByThePlayerKeepsNothing) {
    KeepingForm& form = Start({});
    Application.KeepState();
    ASSERT_FALSE(Desktop->Kept.empty());
    // The desktop shuts down after the form's destroy handler: what it keeps
    // is read there.
    bool keptNothing = false;
    form.OnDestroy = [this, &keptNothing] { keptNothing = Desktop->Kept.empty(); };
    Desktop->Post([&form](TApplication&) { form.Close(); });
    Application.Run();
    EXPECT_TRUE(keptNothing);
}

} // namespace
} // namespace falvik
