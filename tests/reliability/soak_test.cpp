// The game played with thousands of random keys at and faster than the
// keyboard's auto-repeat for a while (FALVIK_SOAK_SECONDS), in two equal
// halves. Afterwards the window must still answer and have said nothing on
// standard error: in the sanitizer build, the sanitizers and the leak checker
// must have found nothing. In the plain build, the second half must not have
// grown its memory, neither what is resident nor what its allocations hold
// (read by heap_probe): what the first use of every size, message and score
// allocates once is the first half's; a leak, or a cache that never forgets,
// grows both. (In the sanitizer
// build, freed blocks wait in the sanitizer's quarantine, and the large ones
// stay resident there: its resident memory swings by the quarantine's size
// with what was freed last, which says nothing of the game.)
//
// The keys follow a fixed seed, so that a run's verdict is the code's and a
// failure can be repeated; FALVIK_SOAK_SEED sets another, or "random" a new one
// each run. Every run prints its seed.
#include <X11/keysym.h>
#include <signal.h>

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
#include "support/temporary_directory.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// Freed memory waits in the sanitizer's quarantine before it is reused; a
// small one keeps the sanitizer build's memory near the game's own. The plain
// build reads none of these.
const std::vector<std::string> SanitizerSettings = {
    "ASAN_OPTIONS=quarantine_size_mb=4:detect_leaks=1:abort_on_error=0",
    "UBSAN_OPTIONS=print_stacktrace=1",
};

// How much resident memory, and what the allocations hold, may grow over the
// second half (plain build). Resident memory stays within a page when nothing
// is kept, and also when a slow cache fills pages freed images left behind;
// the allocations then hold 8 to 19 kB more (the glyphs and lines of text
// of scores the game had not shown yet), where a cache that keeps two
// kilobytes a second holds about 50 kB more after a half of the shortest soak.
constexpr long AllowedGrowthKb = 1024;
constexpr long AllowedHeldGrowthBytes = 32 * 1024;

unsigned SoakSeed() {
    constexpr unsigned Fixed = 20261216;
    const char* value = std::getenv("FALVIK_SOAK_SEED");
    if (value == nullptr || *value == '\0')
        return Fixed;
    if (std::string(value) == "random")
        return std::random_device{}();
    return static_cast<unsigned>(std::strtoul(value, nullptr, 10));
}

int SoakSeconds() {
    const char* value = std::getenv("FALVIK_SOAK_SECONDS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 60;
}

// The game's own resident memory: its heap and other anonymous pages. The
// libraries' and fonts' pages (read in as play first reaches their code) and
// the X server's shared images are left out, so a few kilobytes that play
// keeps are not lost among them.
long ResidentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::stol(line.substr(8));
        }
    }
    return -1;
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> environment = SanitizerSettings;
#ifdef FALVIK_SOAK_JUDGES_MEMORY
        environment.push_back("LD_PRELOAD=" FALVIK_HEAP_PROBE);
        environment.push_back("FALVIK_TEST_HEAP_REPORT=" + HeapReport());
#endif
        Game = std::make_unique<GameProcess>(FALVIK_BINARY, X.DisplayName(), environment);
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

    // Half the soak: random keys, then back to the base size and many round
    // trips, as every half ends; then a new game whose figures are dropped by
    // hand for more scores than the frames keep lines of text, so that the
    // lines kept are all of the base size and alike when the memory is read.
    void PlayHalf(std::mt19937& random) {
        const auto half = std::chrono::milliseconds(SoakSeconds() * 500);
        RandomKeys(random, std::chrono::steady_clock::now() + half);
        ASSERT_FALSE(HasFatalFailure());
        X.Focus(Main);
        LargestAndBack();
        ASSERT_TRUE(ShowsSize(204, 282)) << Game->Stderr();
        ASSERT_TRUE(SizeRoundTrips(100));
        Tap(XK_F2, 0ms);
        for (int i = 0; i < 24; ++i) {
            Tap(XK_Down, 0ms);
        }
        HelpAndClose(); // once the game has answered the drops
    }

    // The resident memory once the last keys have been answered.
    long Settled() {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return ResidentKb(Game->Pid());
    }

    std::string HeapReport() const {
        return (Scratch.Path() / "heap").string();
    }

    // The bytes the game's allocations hold, as the probe in it reports
    // them when asked; -1 when it does not answer.
    long Held() {
        const unsigned long asked = ++HeapAsked;
        kill(Game->Pid(), SIGUSR2);
        long bytes = -1;
        WaitFor(
            [&] {
                std::ifstream report(HeapReport());
                unsigned long sequence = 0;
                return report >> sequence >> bytes && sequence == asked;
            },
            10s);
        return bytes;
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
    TemporaryDirectory Scratch;
    unsigned long HeapAsked = 0;
    std::unique_ptr<GameProcess> Game;
    Window Main = 0;
    int Keys = 0;
};

TEST_F(SoakTest, RandomKeysLeaveTheGameAnsweringCleanAndNoLarger) {
    const unsigned seed = SoakSeed();
    std::mt19937 random(seed);
    std::printf("soak: %d s, seed %u (FALVIK_SOAK_SEED=%u plays these keys again)\n", SoakSeconds(),
                seed, seed);

    // Warm-up: a game, the help message, every size, then the quarantine filled.
    Tap(XK_F2, 100ms);
    HelpAndClose();
    ASSERT_FALSE(HasFatalFailure());
    LargestAndBack();
    ASSERT_TRUE(ShowsSize(204, 282));
    ASSERT_TRUE(SizeRoundTrips(30));
    const long startKb = Settled();

    ASSERT_NO_FATAL_FAILURE(PlayHalf(random));
    const long halfKb = Settled();
#ifdef FALVIK_SOAK_JUDGES_MEMORY
    const long halfHeld = Held();
#endif
    ASSERT_NO_FATAL_FAILURE(PlayHalf(random));
    const long endKb = Settled();
    std::printf("soak: %d key events sent; resident %ld kB after the warm-up, %ld kB at half "
                "time, %ld kB at the end\n",
                Keys, startKb, halfKb, endKb);
    RecordProperty("keys", Keys);
    RecordProperty("start_kb", std::to_string(startKb));
    RecordProperty("half_kb", std::to_string(halfKb));
    RecordProperty("end_kb", std::to_string(endKb));
#ifdef FALVIK_SOAK_JUDGES_MEMORY
    const long endHeld = Held();
    std::printf("soak: allocations hold %ld bytes at half time, %ld at the end\n", halfHeld,
                endHeld);
    EXPECT_LE(endKb - halfKb, AllowedGrowthKb) << "the second half grew the game";
    ASSERT_GE(halfHeld, 0) << "the heap probe did not answer";
    ASSERT_GE(endHeld, 0) << "the heap probe did not answer";
    EXPECT_LE(endHeld - halfHeld, AllowedHeldGrowthBytes)
        << "the second half grew what the game's allocations hold";
#endif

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
