// The game under the sanitizers, played with thousands of random keys at and
// faster than the keyboard's auto-repeat for a while (FALVIK_SOAK_SECONDS,
// default 60). Afterwards the window must still answer, the sanitizers must
// have said nothing, and many size changes must not have grown its memory.
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/frame_reader.h"
#include "support/game_process.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// Freed memory waits in the sanitizer's quarantine before it is reused; a
// small quarantine fills during the warm-up, so that what is resident after it
// is the game's own steady state.
const std::vector<std::string> SanitizerSettings = {
    "ASAN_OPTIONS=quarantine_size_mb=4:detect_leaks=1:abort_on_error=0",
    "UBSAN_OPTIONS=print_stacktrace=1",
};

// How much resident memory may grow between the warm-up and the end.
constexpr long AllowedGrowthKb = 2048;

int SoakSeconds() {
    const char* value = std::getenv("FALVIK_SOAK_SECONDS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 60;
}

long ResidentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game = std::make_unique<GameProcess>(FALVIK_BINARY, X.DisplayName(), SanitizerSettings);
        const auto window = FindWindow(X, Game->Pid(), "Falvik", std::nullopt, 30s);
        ASSERT_TRUE(window.has_value()) << "the game window did not appear: " << Game->Stderr();
        Main = *window;
        X.Focus(Main);
    }

    void TearDown() override {
        if (Game->Running()) {
            X.Key(XK_Escape);
            Game->WaitForExit(30s);
        }
    }

    void Tap(unsigned long key, Milliseconds gap) {
        X.Press(key);
        X.Release(key);
        ++Keys;
        std::this_thread::sleep_for(gap);
    }

    // A held key: the first press, then the presses of the auto-repeat.
    void Hold(unsigned long key, int repeats, Milliseconds every) {
        X.Press(key);
        for (int i = 0; i < repeats; ++i) {
            std::this_thread::sleep_for(every);
            X.Press(key);
        }
        X.Release(key);
        Keys += repeats + 1;
    }

    // F1, then the message closed again with Esc, as a player reads and closes it.
    void HelpAndClose() {
        Tap(XK_F1, 0ms);
        const auto box = FindWindow(X, Game->Pid(), "Falvik", Main, 30s);
        ASSERT_TRUE(box.has_value()) << "the help message did not open";
        X.Focus(*box);
        X.Key(XK_Escape);
        const bool closed = WaitFor(
            [&] {
                const auto clients = X.ClientWindows();
                return std::find(clients.begin(), clients.end(), *box) == clients.end();
            },
            30s);
        X.Focus(Main);
        ASSERT_TRUE(closed) << "the help message did not close";
    }

    bool ShowsSize(int width, int height) {
        return WaitFor(
            [&] {
                const auto g = X.WindowGeometry(Main);
                return g.Width == width && g.Height == height;
            },
            30s);
    }

    // Larger and back to the base size, each step seen on screen.
    bool SizeRoundTrips(int count) {
        for (int i = 0; i < count; ++i) {
            X.Key(XK_F8);
            if (!ShowsSize(304, 422)) {
                return false;
            }
            X.Key(XK_F7);
            if (!ShowsSize(204, 282)) {
                return false;
            }
        }
        return true;
    }

    // The largest size there is, and back: every image at its largest once.
    void LargestAndBack() {
        for (int i = 0; i < 5; ++i) {
            X.Key(XK_F8);
        }
        for (int i = 0; i < 5; ++i) {
            X.Key(XK_F7);
        }
    }

    void RandomKeys(std::mt19937& random, std::chrono::steady_clock::time_point end) {
        static const unsigned long arrows[] = {XK_Left, XK_Right, XK_Up, XK_Down};
        static const unsigned long commands[] = {XK_F2, XK_F3, XK_F4, XK_F7, XK_F8};
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> gap(0, 40); // auto-repeat: about 33 ms
        auto report = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            if (std::chrono::steady_clock::now() > report) {
                std::printf("soak: %d key events so far\n", Keys);
                std::fflush(stdout);
                report += 60s;
            }
            const int roll = percent(random);
            if (roll < 70) {
                Tap(arrows[roll % 4], Milliseconds(gap(random)));
            } else if (roll < 80) {
                Hold(arrows[roll % 4], 2 + gap(random) / 2, Milliseconds(20 + gap(random) / 4));
            } else if (roll < 95) {
                Tap(commands[roll % 5], Milliseconds(gap(random)));
            } else if (roll < 98) {
                Hold(commands[roll % 5], 1 + gap(random) / 4, 30ms);
            } else {
                HelpAndClose();
                ASSERT_FALSE(HasFatalFailure()) << "after " << Keys << " key events";
            }
            ASSERT_TRUE(Game->Running()) << "the game ended: " << Game->Stderr();
        }
    }

    XSession X;
    std::unique_ptr<GameProcess> Game;
    Window Main = 0;
    int Keys = 0;
};

TEST_F(SoakTest, RandomKeysLeaveTheGameAnsweringCleanAndNoLarger) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::printf("soak: %d s, random seed %u\n", SoakSeconds(), seed);

    // Warm-up: a game, the help message, every size, then the quarantine filled.
    Tap(XK_F2, 100ms);
    HelpAndClose();
    ASSERT_FALSE(HasFatalFailure());
    LargestAndBack();
    ASSERT_TRUE(ShowsSize(204, 282));
    ASSERT_TRUE(SizeRoundTrips(30));
    std::this_thread::sleep_for(1s);
    const long startKb = ResidentKb(Game->Pid());

    RandomKeys(random, std::chrono::steady_clock::now() + std::chrono::seconds(SoakSeconds()));
    ASSERT_FALSE(HasFatalFailure());
    std::printf("soak: %d key events sent\n", Keys);
    RecordProperty("keys", Keys);

    // Back to the base size, then many round trips.
    X.Focus(Main);
    LargestAndBack();
    ASSERT_TRUE(ShowsSize(204, 282)) << Game->Stderr();
    ASSERT_TRUE(SizeRoundTrips(200));
    std::this_thread::sleep_for(1s);
    const long endKb = ResidentKb(Game->Pid());
    std::printf("soak: resident %ld kB after the warm-up, %ld kB at the end\n", startKb, endKb);
    RecordProperty("start_kb", std::to_string(startKb));
    RecordProperty("end_kb", std::to_string(endKb));
    EXPECT_LE(endKb - startKb, AllowedGrowthKb);

    // Still answering: F2 starts a game whose figure shows at the entry.
    TBitmap shot;
    Tap(XK_F2, 0ms);
    EXPECT_TRUE(WaitFor(
        [&] {
            X.Screenshot(X.WindowGeometry(Main), shot);
            const auto cells = FrameReader(shot).FilledCells();
            return cells.size() == 4 && FrameReader(shot).ScoreIs(0);
        },
        10s));
    X.Key(XK_Escape);
    EXPECT_EQ(Game->WaitForExit(60s), std::optional<int>(0));
    EXPECT_EQ(Game->Stderr(), "") << "the sanitizers reported";
}

} // namespace
} // namespace falvik::e2e
