// The core saves the main form's state through the desktop and brings it back
// at the next start, on the headless desktop, whose storage is in memory.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"

namespace falvik {
namespace {

using State = std::vector<std::uint8_t>;

// A form whose state is a few bytes; it accepts a state starting with 1.
class SavingForm : public TForm {
public:
    State Current = {1, 2, 3};
    State Restored;
    std::function<void()> OnDestroy;
    // What the form held when it was told it was hidden (it pauses then).
    State AtHiding;

    void Hidden() override {
        AtHiding = Current;
        Current.push_back(0); // paused
    }

    State SaveState() const override { return Current; }
    bool LoadState(const State& state) override {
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
    SavingForm& Start(const State& kept) {
        auto desktop = std::make_unique<HeadlessBackend>();
        Desktop = desktop.get();
        Desktop->Saved = kept;
        Application.Initialize(std::move(desktop));
        SavingForm* form = nullptr;
        Application.CreateForm(form);
        return *form;
    }

    void TearDown() override { Application.Terminate(); }

    HeadlessBackend* Desktop = nullptr;
};

TEST_F(SavedStateTest, TheDesktopKeepsWhatTheFormSaves) {
    SavingForm& form = Start({});
    EXPECT_TRUE(form.Restored.empty()) << "nothing kept, nothing restored";
    Application.SaveState();
    EXPECT_EQ(Desktop->Saved, (State{1, 2, 3}));
    form.Current = {};
    Application.SaveState();
    EXPECT_TRUE(Desktop->Saved.empty()) << "a form with nothing to keep forgets the old state";
}

// A desktop hidden (a page, which its browser may throw away from then on)
// saves the form's state once the form has answered the hiding.
TEST_F(SavedStateTest, AHiddenDesktopSavesTheFormAsItAnsweredTheHiding) {
    SavingForm& form = Start({});
    Desktop->Post([](DesktopEvents& events) { events.Hidden(); });
    Desktop->Post([](DesktopEvents&) {});
    Desktop->RunLoopUntil([this] { return !Desktop->HasEvents(); });
    EXPECT_EQ(form.AtHiding, (State{1, 2, 3}));
    EXPECT_EQ(Desktop->Saved, (State{1, 2, 3, 0}));
}

TEST_F(SavedStateTest, ASavedStateComesBackBeforeTheFormIsShown) {
    SavingForm& form = Start({1, 7});
    EXPECT_EQ(form.Restored, (State{1, 7}));
    EXPECT_EQ(Desktop->Saved, (State{1, 7})) << "kept until the next save";
}

TEST_F(SavedStateTest, ARefusedStateIsForgottenWithOneLine) {
    testing::internal::CaptureStderr();
    SavingForm& form = Start({2, 7});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "falvik: what was kept from the last run does not check; starting afresh\n");
    EXPECT_TRUE(form.Restored.empty());
    EXPECT_TRUE(Desktop->Saved.empty());
}

TEST_F(SavedStateTest, AFormClosedByThePlayerKeepsNothing) {
    SavingForm& form = Start({});
    Application.SaveState();
    ASSERT_FALSE(Desktop->Saved.empty());
    // The desktop shuts down after the form's destroy handler: what it keeps
    // is read there.
    bool keptNothing = false;
    form.OnDestroy = [this, &keptNothing] { keptNothing = Desktop->Saved.empty(); };
    Desktop->Post([&form](DesktopEvents&) { form.Close(); });
    Application.Run();
    EXPECT_TRUE(keptNothing);
}

} // namespace
} // namespace falvik
