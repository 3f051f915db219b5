#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "support/exit_expectations.h"
#include "support/frame_expectations.h"
#include "support/frame_reader.h"
#include "support/game_driver.h"
#include "support/game_process.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;

using namespace std::chrono_literals;

// The real game in a private X server with a window manager, played through
// real key and mouse events and watched through screenshots.
class GameTest : public ::testing::Test, protected GameDriver {
protected:
    void SetUp() override {
        Game =
            std::make_unique<GameProcess>(WindowsGame().value_or(FALVIK_BINARY), X.DisplayName());
        const auto window = FindWindow(X, Game->Pid(), "Falvik");
        ASSERT_TRUE(window.has_value()) << "the game window did not appear";
        Main = *window;
        X.Focus(Main);
        // The first frame is on screen once the preview shows its figure.
        ASSERT_TRUE(WaitFor([&] { return FrameReader(Shot()).PreviewHasFigure(); }, 5s));
    }

    void TearDown() override {
        if (Game->Running()) {
            X.Key(XK_Escape);
            Game->WaitForExit(5s);
        }
    }

    void Key(unsigned long keysym) override { X.Key(keysym); }
    const TBitmap& Shot() override {
        X.Screenshot(X.WindowGeometry(Main), Image);
        return Image;
    }

    // Waits until the window has kept its place for a while.
    void WaitUntilSettled(Window window) {
        auto last = X.WindowGeometry(window);
        int steady = 0;
        WaitFor(
            [&] {
                const auto now = X.WindowGeometry(window);
                steady = now.X == last.X && now.Y == last.Y ? steady + 1 : 0;
                last = now;
                return steady >= 40; // about a fifth of a second
            },
            3s);
    }

    // Milliseconds between row changes of the falling figure, over several rows.
    double MeasureTickInterval(int rows) {
        int lastTop = TopRow(Filled());
        std::vector<std::chrono::steady_clock::time_point> changes;
        WaitFor(
            [&] {
                const Cells now = Filled();
                if (now.size() != 4)
                    return true; // landed
                const int top = TopRow(now);
                if (top != lastTop) {
                    changes.push_back(std::chrono::steady_clock::now());
                    lastTop = top;
                }
                return static_cast<int>(changes.size()) > rows;
            },
            30s);
        if (changes.size() < 2)
            return -1;
        const std::chrono::duration<double, std::milli> total = changes.back() - changes.front();
        return total.count() / static_cast<double>(changes.size() - 1);
    }

    XSession X;
    std::unique_ptr<GameProcess> Game;
    Window Main = 0;
    TBitmap Image;
};

TEST_F(GameTest, StartsAsABorderlessCentredWindowShowingAStoppedGame) {
    // A busy X server may show the window before its first size has reached
    // it (Wine's windows start larger): the size it settles at is the game's.
    WaitFor([&] { return X.WindowGeometry(Main).Width == 204; }, 5s);
    const auto g = X.WindowGeometry(Main);
    EXPECT_EQ(g.Width, 204);
    EXPECT_EQ(g.Height, 282);
    EXPECT_EQ(g.X, (1024 - 204) / 2);
    EXPECT_EQ(g.Y, (768 - 282) / 2);
    EXPECT_FALSE(X.HasWindowManagerFrame(Main));

    ASSERT_NO_FATAL_FAILURE(ExpectStoppedGameStartFrame(Shot()));
    // A stopped game ignores the arrows.
    X.Key(XK_Down);
    X.Key(XK_Left);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Filled().empty());
}

TEST_F(GameTest, F2StartsAGameWhoseFigureFallsWithTheTicks) {
    const Cells entry = StartGame();
    for (const auto& [c, r] : entry) {
        EXPECT_GE(c, 4);
        EXPECT_LE(c, 7);
    }
    const int top = TopRow(entry);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) == top + 1; }, 3s));
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) == top + 2; }, 3s));
}

TEST_F(GameTest, ArrowsMoveTurnAndSoftDropTheFigure) {
    const Cells entry = StartGame();
    X.Key(XK_F3); // paused: the arrows still act, and no tick gets in between
    std::this_thread::sleep_for(200ms);
    const Cells start = Filled();
    ASSERT_EQ(start.size(), 4u);

    X.Key(XK_Left);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return f.FilledCells() == Shifted(start, -1, 0); }));
    X.Key(XK_Right);
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return f.FilledCells() == start; }));

    // A quarter turn inside the box at (4, row): (x, y) -> (3 - y, x).
    // The box entered at row 0; a tick may have come before the pause.
    const int boxTop = TopRow(start) - TopRow(entry);
    Cells turned;
    for (const auto& [c, r] : start)
        turned.insert({4 + 3 - (r - boxTop), boxTop + (c - 4)});
    // In an empty well every figure has room to turn at its entry.
    X.Key(XK_Up);
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return f.FilledCells() == turned; }));
    const Cells afterTurn = turned;

    for (int i = 1; i <= 3; ++i) {
        X.Key(XK_Down);
        EXPECT_TRUE(Shows([&](const FrameReader& f) {
            return f.FilledCells() == Shifted(afterTurn, 0, i) && f.ScoreIs(i);
        })) << "soft drop "
            << i;
    }
}

// With NumLock off the keypad's 4, 8, 6 and 2 are arrows, as on the main keys.
TEST_F(GameTest, KeypadArrowsMoveTurnAndSoftDropTheFigure) {
    const Cells entry = StartGame();
    X.Key(XK_F3);
    std::this_thread::sleep_for(200ms);
    const Cells start = Filled();
    ASSERT_EQ(start.size(), 4u);
    // A quarter turn inside the box at (4, row), as in the test above.
    const int boxTop = TopRow(start) - TopRow(entry);
    Cells turned;
    for (const auto& [c, r] : start)
        turned.insert({4 + 3 - (r - boxTop), boxTop + (c - 4)});
    X.Key(XK_KP_Up);
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return f.FilledCells() == turned; }));
    const int left = LeftColumn(turned);
    X.Key(XK_KP_Left);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return LeftColumn(f.FilledCells()) == left - 1; }));
    X.Key(XK_KP_Right);
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return f.FilledCells() == turned; }));
    X.Key(XK_KP_Down);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) == TopRow(turned) + 1; }));
}

TEST_F(GameTest, F3PausesAndResumes) {
    const Cells entry = StartGame();
    X.Key(XK_F3);
    std::this_thread::sleep_for(100ms);
    const Cells paused = Filled();
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(Filled(), paused) << "nothing moves while paused";
    X.Key(XK_F3);
    const int top = TopRow(paused);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) == top + 1; }, 3s));
}

TEST_F(GameTest, F4RaisesTheShownLevelAndThePace) {
    StartGame();
    const double level0 = MeasureTickInterval(2);
    for (int i = 0; i < 9; ++i)
        X.Key(XK_F4);
    EXPECT_TRUE(Shows([](const FrameReader& f) { return f.SpeedIs(9); }));
    const double level9 = MeasureTickInterval(8);
    std::printf("tick interval: level 0 %.1f ms, level 9 %.1f ms\n", level0, level9);
    RecordProperty("level0_ms", std::to_string(level0));
    RecordProperty("level9_ms", std::to_string(level9));
    EXPECT_GT(level0, 900);
    EXPECT_LT(level0, 1400);
    EXPECT_GT(level9, 80);
    EXPECT_LT(level9, 250);
}

TEST_F(GameTest, F8AndF7ResizeTheWindowKeepingItsCorner) {
    const auto before = X.WindowGeometry(Main);
    X.Key(XK_F8);
    EXPECT_TRUE(WaitFor([&] { return X.WindowGeometry(Main).Width == 304; }, 3s));
    auto g = X.WindowGeometry(Main);
    EXPECT_EQ(g.Height, 422);
    EXPECT_EQ(g.X, before.X);
    EXPECT_EQ(g.Y, before.Y);
    X.Key(XK_F7);
    EXPECT_TRUE(WaitFor([&] { return X.WindowGeometry(Main).Width == 204; }, 3s));
    g = X.WindowGeometry(Main);
    EXPECT_EQ(g.Height, 282);
    EXPECT_EQ(g.X, before.X);
    EXPECT_EQ(g.Y, before.Y);
    EXPECT_TRUE(Shows([](const FrameReader& f) { return f.IsEmptyCell(0, 0) && f.ScoreIs(0); }));
}

TEST_F(GameTest, TheHelpMessageLetsTheGameFallBehindItAndClosesWithoutQuitting) {
    StartGame();
    X.Key(XK_F1);
    const auto box = FindWindow(X, Game->Pid(), "Falvik", Main);
    ASSERT_TRUE(box.has_value()) << "no help message";
    EXPECT_TRUE(X.HasWindowManagerFrame(*box));
    // Move the message aside, as a player may, to watch the game behind it;
    // first let the game finish placing it, or its placement could undo ours.
    WaitUntilSettled(*box);
    XMoveWindow(X.Dpy(), *box, 700, 20);
    XSync(X.Dpy(), False);
    ASSERT_TRUE(WaitFor([&] { return X.WindowGeometry(*box).X >= 700; }, 3s))
        << "the message did not move aside";
    const int top = TopRow(Filled());
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) >= top + 2; }, 4s))
        << "the figure stopped falling behind the message";
    // Keys go to the message: an arrow does not move the figure.
    X.Focus(*box);
    const int left = LeftColumn(Filled());
    X.Key(XK_Left);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(LeftColumn(Filled()), left);

    X.Key(XK_Escape); // closes the message; its release must not quit the game
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto clients = X.ClientWindows();
            return std::find(clients.begin(), clients.end(), *box) == clients.end();
        },
        3s));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Game->Running());
    const int now = TopRow(Filled());
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) > now; }, 3s));

    X.Focus(Main);
    X.Key(XK_Escape);
    EXPECT_EQ(Game->WaitForExit(5s), std::optional<int>(0));
    EXPECT_EQ(Game->Stderr(), "");
}

TEST_F(GameTest, DraggingTheTitleStripMovesTheWindow) {
    const auto start = X.WindowGeometry(Main);
    auto drag = [&](int fromY, int dx, int dy) {
        X.MoveMouse(start.X + 60, fromY);
        X.MouseButton(true);
        for (int step = 1; step <= 10; ++step) {
            std::this_thread::sleep_for(20ms);
            X.MoveMouse(start.X + 60 + dx * step / 10, fromY + dy * step / 10);
        }
        std::this_thread::sleep_for(100ms);
        X.MouseButton(false);
        std::this_thread::sleep_for(300ms);
    };
    drag(start.Y + 30, 80, 40); // below the strip: nothing moves
    auto g = X.WindowGeometry(Main);
    EXPECT_EQ(g.X, start.X);
    EXPECT_EQ(g.Y, start.Y);

    drag(start.Y + 29, 80, 40);
    EXPECT_TRUE(WaitFor([&] { return X.WindowGeometry(Main).X == start.X + 80; }, 2s));
    g = X.WindowGeometry(Main);
    EXPECT_EQ(g.X, start.X + 80);
    EXPECT_EQ(g.Y, start.Y + 40);
}

TEST_F(GameTest, AWholeGameIsPlayedToItsEnd) {
    const auto scoreIsZero = [](const FrameReader& f) { return f.ScoreIs(0); };
    StartGame();
    // Drop every figure straight down as fast as a held key would: they pile
    // up in the middle until a new one has no room.
    bool scored = false;
    bool over = false;
    for (int press = 0; press < 3000 && !over; ++press) {
        X.Key(XK_Down);
        if (press % 10 == 0) {
            const FrameReader f(Shot());
            scored = scored || !scoreIsZero(f);
            over = scored && scoreIsZero(f) && f.FilledCells().empty();
        }
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(scored);
    ASSERT_TRUE(over) << "the game did not end";
    // Game over: an empty well, zero speed and score, a new figure waiting, no message.
    const FrameReader f(Shot());
    EXPECT_TRUE(f.SpeedIs(0));
    EXPECT_TRUE(f.PreviewHasFigure());
    EXPECT_EQ(X.ClientWindows().size(), 1u);
    // Arrows are ignored until F2 starts the next game.
    X.Key(XK_Down);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(Filled().empty());
    StartGame();
}

// At the fastest level SDL's last wake-up message reached a window it had just
// destroyed; Xlib's default answer ended the game inside SDL_Quit, which then
// ran a second time from the exit handlers and crashed about every other quit.
TEST(QuitTest, EscAtTheFastestLevelEndsTheGameCleanlyEveryTime) {
    XSession x;
    for (int round = 0; round < 10; ++round) {
        GameProcess game(FALVIK_BINARY, x.DisplayName());
        const auto window = FindWindow(x, game.Pid(), "Falvik");
        ASSERT_TRUE(window.has_value());
        x.Focus(*window);
        x.Key(XK_F2);
        for (int i = 0; i < 10; ++i)
            x.Key(XK_F4);
        for (int i = 0; i < 10; ++i)
            x.Key(i % 2 ? XK_Left : XK_Right);
        x.Key(XK_Escape);
        EXPECT_EQ(game.WaitForExit(10s), std::optional<int>(0)) << "round " << round;
        EXPECT_EQ(game.Stderr(), "") << "round " << round;
    }
}

TEST(StartupTest, WithoutADisplayTheGameSaysSoInOneLineAndExits) {
    GameProcess game(FALVIK_BINARY, "");
    ExpectOneLineAndStatusOne(game, "no display");
}

TEST(StartupTest, WithoutAnyFontTheGameSaysSoInOneLineAndExits) {
    // A font configuration that knows no font at all.
    char directory[] = "/tmp/falvik-e2e-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string config = std::string(directory) + "/fonts.conf";
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file,
                 "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n",
                 directory);
    std::fclose(file);

    XSession x;
    GameProcess game(FALVIK_BINARY, x.DisplayName(), {"FONTCONFIG_FILE=" + config});
    ExpectOneLineAndStatusOne(game, "no usable font");
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace falvik::e2e
