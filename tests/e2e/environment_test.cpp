#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "support/exit_expectations.h"
#include "support/frame_reader.h"
#include "support/game_process.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;

using namespace std::chrono_literals;

// A game started in an unusual environment: F2 must start a game whose figure
// shows, and Esc must end it cleanly with nothing on stderr.
void ExpectNormalPlay(const XSession& x, GameProcess& game) {
    const auto window = FindWindow(x, game.Pid(), "Falvik");
    ASSERT_TRUE(window.has_value()) << "the game window did not appear: " << game.Stderr();
    x.Focus(*window);
    TBitmap shot;
    const auto shows = [&](int cells) {
        return WaitFor(
            [&] {
                x.Screenshot(x.WindowGeometry(*window), shot);
                return FrameReader(shot).FilledCells().size() == static_cast<std::size_t>(cells);
            },
            5s);
    };
    ASSERT_TRUE(shows(0));
    x.Key(XK_F2);
    EXPECT_TRUE(shows(4)) << "F2 did not start a game";
    x.Key(XK_Escape);
    EXPECT_EQ(game.WaitForExit(10s), std::optional<int>(0));
    EXPECT_EQ(game.Stderr(), "");
}

TEST(EnvironmentTest, ADisplayThatGoesAwayEndsTheGameWithOneLine) {
    XSession x;
    GameProcess game(FALVIK_BINARY, x.DisplayName());
    ASSERT_TRUE(FindWindow(x, game.Pid(), "Falvik").has_value());
    x.Key(XK_F2); // a running game: its timer keeps drawing
    std::this_thread::sleep_for(300ms);
    x.KillServer();
    ExpectOneLineAndStatusOne(game, "lost the connection to display");
}

TEST(EnvironmentTest, AnUnwritableHomeChangesNothing) {
    // A plain file as HOME: nothing can be made below it, not even by root.
    char home[] = "/tmp/falvik-e2e-home-XXXXXX";
    const int fd = mkstemp(home);
    ASSERT_GE(fd, 0);
    close(fd);
    XSession x;
    GameProcess game(FALVIK_BINARY, x.DisplayName(), {std::string("HOME=") + home,
                                       "XDG_CACHE_HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="});
    ExpectNormalPlay(x, game);
    unlink(home);
}

TEST(EnvironmentTest, CommandLineArgumentsAreIgnored) {
    XSession x;
    GameProcess game(FALVIK_BINARY, x.DisplayName(), {}, {"--help", "-v", "no-such-file.txt", ""});
    ExpectNormalPlay(x, game);
}

} // namespace
} // namespace falvik::e2e
