// Plays the model with a byte string: the first eight bytes seed the random
// generator, every further byte is one step of play as the window drives it.
// After each step every rule of the model is checked.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fill_guidance.h"
#include "model/random.h"
#include "model/well.h"
#include "model_checks.h"
#include "steps.h"

namespace falvik::fuzz {
namespace {

// TryMove against the expected answer and the expected figure afterwards.
bool Move(int x, int y, bool rotate) {
    const TFigure before = CurFigure;
    const TFigure placed = Placed(x, y, rotate);
    const bool moved = TryMove(x, y, rotate);
    if (moved != Fits(placed)) {
        Broken("a move was accepted or refused against the rules");
    }
    if (CurFigure != (moved ? placed : before)) {
        Broken("a move left the falling figure other than expected");
    }
    return moved;
}

void ExpectSpeedRule(std::uint8_t speedBefore) {
    const bool due = speedBefore < MaxSpeed && Score >= 5000 * (speedBefore + 1);
    if (Speed != speedBefore + (due ? 1 : 0)) {
        Broken("the speed level did not follow the score");
    }
}

void ExpectStopped(const TFigure& before) {
    if (!Stopped || Score != 0 || Speed != 0 || Well != TWell{}) {
        Broken("a stopped game is not empty with zero score and speed");
    }
    if (CurFigure.Cells != EmptyShape || CurFigure.Color != 0 || CurFigure.X != before.X ||
        CurFigure.Y != before.Y) {
        Broken("a stopped game did not leave the empty figure where it stood");
    }
}

// A landing, then the entry test that ends the game when the new figure has no room.
void Land() {
    int rows = 0;
    const TWell expected = ExpectedLanding(rows);
    const std::int32_t scoreBefore = Score;
    const std::uint8_t speedBefore = Speed;
    const TFigure next = NextFigure;
    NoteRowsRemoved(rows);
    if (LandFigure() != rows) {
        Broken("a landing counted its removed rows wrongly");
    }
    if (Well != expected) {
        Broken("a landing left the well other than fixed and moved down");
    }
    if (Score != scoreBefore + 100 * rows * rows) {
        Broken("a landing scored other than 100 times the rows squared");
    }
    ExpectSpeedRule(speedBefore);
    if (CurFigure != next) {
        Broken("the next figure did not come in after a landing");
    }
    if (!Move(CurFigure.X, CurFigure.Y, false)) {
        const TFigure entered = CurFigure;
        StopGame();
        ExpectStopped(entered);
    }
}

// One row down by the fall timer; true when the figure landed.
bool FallOneRow() {
    if (Move(CurFigure.X, CurFigure.Y + 1, false)) {
        return false;
    }
    Land();
    return true;
}

// Turns the falling figure, then moves it toward the column as far as it goes.
void Steer(int turns, int column) {
    for (int i = 0; i < turns; ++i) {
        Move(CurFigure.X, CurFigure.Y, true);
    }
    while (CurFigure.X != column &&
           Move(CurFigure.X + (column < CurFigure.X ? -1 : 1), CurFigure.Y, false)) {
    }
}

void Play(Step step, std::uint8_t where) {
    // As in the window, a stopped game ignores the arrows; its timer may still
    // run (a pause toggled after the end), so ticks act in any state.
    const int x = CurFigure.X;
    const int y = CurFigure.Y;
    switch (step) {
    case Left:
    case Right:
    case Turn:
        if (!Stopped) {
            Move(step == Turn ? x : x + (step == Left ? -1 : 1), y, step == Turn);
        }
        break;
    case SoftDrop:
        if (!Stopped) {
            if (Move(x, y + 1, false)) {
                const std::int32_t scoreBefore = Score;
                const std::uint8_t speedBefore = Speed;
                Score += 1;
                AddScore(0);
                if (Score != scoreBefore + 1) {
                    Broken("a soft drop step did not pay exactly one point");
                }
                ExpectSpeedRule(speedBefore);
            } else {
                Land();
            }
        }
        break;
    case Tick:
        FallOneRow();
        break;
    case Place:
        if (!Stopped) {
            Steer(PlaceTurns(where), PlaceColumn(where));
        }
        while (!FallOneRow()) {
        }
        break;
    case Start: {
        const TFigure next = NextFigure;
        NewGame();
        if (Stopped || Score != 0 || Speed != 0 || Well != TWell{} || CurFigure != next) {
            Broken("a new game did not start empty with the previewed figure");
        }
        break;
    }
    case Faster:
        if (Speed < MaxSpeed) {
            ++Speed;
        }
        break;
    case StepCount:
        break;
    }
}

// The state the program starts in, with the generator seeded by the input.
void StartProgram(std::uint64_t seed) {
    // Module state as the program loads it: all zero.
    Stopped = false;
    Well = {};
    Speed = 0;
    Score = 0;
    CurFigure = {};
    NextFigure = {};
    InitGame();
    // InitGame seeds from the clock; a replayable run draws its preview again
    // from the input's seed. Stopping changes nothing else at this point.
    RandSeed(seed);
    StopGame();
    CheckInvariants();
}

} // namespace
} // namespace falvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace falvik::fuzz;
    std::uint64_t seed = 0;
    const std::size_t seedBytes = size < sizeof seed ? size : sizeof seed;
    std::memcpy(&seed, data, seedBytes);
    StartProgram(seed);
    for (std::size_t i = seedBytes; i < size; ++i) {
        const auto step = static_cast<Step>(data[i] % StepCount);
        const std::uint8_t where = step == Place && i + 1 < size ? data[++i] : 0;
        Play(step, where);
        CheckInvariants();
        NoteWellFilling();
    }
    return 0;
}
