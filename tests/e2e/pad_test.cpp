#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/frame_reader.h"
#include "support/game_driver.h"
#include "support/game_process.h"
#include "support/temporary_directory.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;
using namespace std::chrono_literals;

// The real game in a private X server, played by a game controller that SDL
// makes itself (virtual_pad.cpp, loaded into the game): the test writes the
// pad's buttons and stick into a FIFO, SDL reports them as a real pad's, and
// the screenshots show what the game did.
class PadPlayTest : public ::testing::Test, protected GameDriver {
protected:
    void SetUp() override {
        const std::string fifo = (Folder.Path() / "pad").string();
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        Game = std::make_unique<GameProcess>(
            FALVIK_BINARY, X.DisplayName(),
            std::vector<std::string>{"LD_PRELOAD=" FALVIK_VIRTUAL_PAD,
                                     "FALVIK_TEST_VIRTUAL_PAD=" + fifo});
        const auto window = FindWindow(X, Game->Pid(), "Falvik");
        ASSERT_TRUE(window.has_value()) << "the game window did not appear";
        Main = *window;
        X.Focus(Main); // SDL reports pads to the window that has the keyboard
        ASSERT_TRUE(WaitFor([&] { return FrameReader(Shot()).PreviewHasFigure(); }, 5s));
        // The pad opens the FIFO for reading once the game has started.
        ASSERT_TRUE(WaitFor(
            [&] {
                Pad = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                return Pad >= 0;
            },
            5s));
    }

    void TearDown() override {
        if (Pad >= 0) {
            close(Pad);
        }
        if (Game->Running()) {
            X.Key(XK_Escape);
            Game->WaitForExit(5s);
        }
    }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(Pad, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // A button pressed and let go, held as briefly as a thumb does.
    void Tap(const std::string& button) {
        Send("button " + button + " 1");
        std::this_thread::sleep_for(50ms);
        Send("button " + button + " 0");
    }

    // The cells once the figure has stopped falling: the same over more than
    // a fall tick of the first level (1001 ms), however late the pause that
    // stopped it was answered. Empty when it never stopped.
    std::optional<Cells> StoppedFalling() {
        Cells before = Filled();
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(1200ms);
            const Cells now = Filled();
            if (now == before) {
                return now;
            }
            before = now;
        }
        return std::nullopt;
    }

    void Key(unsigned long keysym) override { X.Key(keysym); }
    const TBitmap& Shot() override {
        X.Screenshot(X.WindowGeometry(Main), Image);
        return Image;
    }

    TemporaryDirectory Folder;
    XSession X;
    std::unique_ptr<GameProcess> Game;
    int Pad = -1;
    Window Main = 0;
    TBitmap Image;
};

TEST_F(PadPlayTest, APadStartsMovesTurnsDropsPausesAndShowsHelp) {
    Cells entry;
    Tap("start"); // no game yet: a new one
    ASSERT_TRUE(Shows([&](const FrameReader& f) {
        entry = f.FilledCells();
        return entry.size() == 4 && TopRow(entry) <= 3;
    })) << "start began no game";
    Tap("start"); // pauses it
    const std::optional<Cells> stopped = StoppedFalling();
    ASSERT_TRUE(stopped.has_value()) << "start did not pause the game";
    const Cells start = *stopped;
    ASSERT_EQ(start.size(), 4u);

    Tap("dpleft");
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return f.FilledCells() == Shifted(start, -1, 0); }));
    Send("axis leftx 32767");
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return f.FilledCells() == start; }));
    Send("axis leftx 0");

    // A quarter turn inside the box at (4, row): (x, y) -> (3 - y, x).
    const int boxTop = TopRow(start) - TopRow(entry);
    Cells turned;
    for (const auto& [c, r] : start)
        turned.insert({4 + 3 - (r - boxTop), boxTop + (c - 4)});
    Tap("a");
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return f.FilledCells() == turned; }));
    Tap("dpdown");
    EXPECT_TRUE(Shows([&](const FrameReader& f) {
        return f.FilledCells() == Shifted(turned, 0, 1) && f.ScoreIs(1);
    }));

    Tap("start"); // resumes
    const int top = TopRow(turned) + 1;
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) > top; }, 3s));

    Tap("back");
    const auto box = FindWindow(X, Game->Pid(), "Falvik", Main);
    ASSERT_TRUE(box.has_value()) << "back showed no help";
    Tap("b");
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto clients = X.ClientWindows();
            return std::find(clients.begin(), clients.end(), *box) == clients.end();
        },
        3s))
        << "east did not close the help";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Game->Running());
}

// Unplugged and plugged in again during a game: the game goes on, and plays
// by the pad again and by keys all along.
TEST_F(PadPlayTest, APadPluggedOutAndInChangesNothingElse) {
    StartGame();
    Send("button dpleft 1");
    Send("unplug");
    X.Focus(Main);
    const int now = TopRow(Filled());
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) > now; }, 3s))
        << "the game stopped when the pad went";
    Send("plug");
    Tap("start");
    const std::optional<Cells> stopped = StoppedFalling();
    ASSERT_TRUE(stopped.has_value()) << "the pad plugged in again did not pause";
    const Cells paused = *stopped;
    X.Key(XK_F3);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) > TopRow(paused); }, 3s));
}

} // namespace
} // namespace falvik::e2e
