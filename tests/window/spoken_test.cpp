// What a screen reader is told of the game: its name, a new game, a pause
// and its end, the score and speed at most once a second, a game over with
// its score, and nothing while nothing changes. On the headless desktop,
// whose clock the test moves.

#include <chrono>

#include "pelgo_fixture.h"

namespace falvik {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

class SpokenTest : public PelgoTest {
protected:
    HeadlessBackend& Desktop() { return static_cast<HeadlessBackend&>(BackendInUse()); }
    HeadlessWindow& Window() { return static_cast<HeadlessWindow&>(Form->Window()); }

    // The lines said since the last call.
    Lines Said() {
        Lines said = Window().Said;
        Window().Said.clear();
        return said;
    }
    // Lets time pass, the timers due ticking on the way.
    void Wait(TimerClock::duration span) {
        const auto until = Desktop().Now + span;
        for (auto next = NextTimerDeadline(); next && *next <= until; next = NextTimerDeadline()) {
            Desktop().Now = *next;
            Application.Turn();
        }
        Desktop().Now = until;
    }
};

TEST_F(SpokenTest, TheReaderHearsTheGameAsItChangesAndNothingElse) {
    EXPECT_EQ(Window().Words, "Игра Falvik");
    KeyUp(VK_F3);
    EXPECT_EQ(Said(), Lines{}) << "no game: nothing to pause";

    KeyUp(VK_F2);
    EXPECT_EQ(Said(), Lines{"Новая игра."});
    KeyUp(VK_F3);
    KeyDown(VK_DOWN); // a point a row, while paused
    KeyDown(VK_DOWN);
    KeyDown(VK_DOWN);
    EXPECT_EQ(Said(), Lines{"Пауза."}) << "the score waits for the second to be up";
    Wait(999ms);
    EXPECT_EQ(Said(), Lines{});
    Wait(1ms);
    EXPECT_EQ(Said(), Lines{"Очки: 3. Скорость: 0."}) << "the latest, once";
    Wait(5s);
    EXPECT_EQ(Said(), Lines{}) << "nothing changed";

    KeyUp(VK_F4);
    EXPECT_EQ(Said(), Lines{"Очки: 3. Скорость: 1."}) << "a second after the last line: at once";
    KeyUp(VK_F3);
    EXPECT_EQ(Said(), Lines{"Игра продолжается."});

    Score = 1234;
    for (int c = 1; c < WellColumns; ++c) {
        Well[c][2] = 6; // no figure can enter
    }
    CurFigure = TFigure{Shapes[6], 2, 4, -1};
    Tick(); // lands; the next cannot enter
    ASSERT_TRUE(Stopped);
    Wait(5s);
    EXPECT_EQ(Said(), Lines{"Игра окончена. Очки: 1234."});
}

} // namespace
} // namespace falvik
