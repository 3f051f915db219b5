#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "support/exit_expectations.h"
#include "support/frame_reader.h"
#include "support/game_process.h"
#include "support/run_command.h"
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
    GameProcess game(
        FALVIK_BINARY, x.DisplayName(),
        {std::string("HOME=") + home, "XDG_CACHE_HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="});
    ExpectNormalPlay(x, game);
    unlink(home);
}

// The game's binary (or the Windows build under Wine) run with these
// arguments and no display at all; what it wrote on one stream.
CommandResult RunWithoutDisplay(const std::vector<std::string>& arguments, bool standardError) {
    const std::string game = WindowsGame().value_or(FALVIK_BINARY);
    std::vector<std::string> command = {"env",
                                        "-u",
                                        "DISPLAY",
                                        "-u",
                                        "WAYLAND_DISPLAY",
                                        "sh",
                                        "-c",
                                        standardError ? "exec \"$0\" \"$@\" 2>&1 >/dev/null"
                                                      : "exec \"$0\" \"$@\" 2>/dev/null",
                                        game};
    command.insert(command.end(), arguments.begin(), arguments.end());
    CommandResult result = RunCommand(command);
    if (WindowsGame()) // which ends its lines as Windows does
        std::erase(result.Output, '\r');
    return result;
}

TEST(CommandLineTest, HelpAndVersionNeedNoDisplayAndAnUnknownOptionIsRefused) {
    const auto help = RunWithoutDisplay({"--help"}, false);
    EXPECT_EQ(help.ExitStatus, 0);
    EXPECT_EQ(help.Output.rfind("Usage: falvik [--help | --version]\n", 0), 0u) << help.Output;
    EXPECT_NE(help.Output.find("\n  F3               pause / resume\n"), std::string::npos);
    EXPECT_EQ(RunWithoutDisplay({"--help"}, true).Output, "");

    const auto version = RunWithoutDisplay({"--version"}, false);
    EXPECT_EQ(version.ExitStatus, 0);
    EXPECT_EQ(version.Output, "falvik " FALVIK_VERSION "\n");

    const auto unknown = RunWithoutDisplay({"--fullscreen"}, true);
    EXPECT_EQ(unknown.ExitStatus, 2);
    EXPECT_EQ(unknown.Output,
              "falvik: unknown option \"--fullscreen\"; \"falvik --help\" lists the options\n");
    EXPECT_EQ(RunWithoutDisplay({"--fullscreen"}, false).Output, "");

    if (!WindowsGame()) { // a full disk, as Linux shows one
        const auto full =
            RunCommand({"sh", "-c", "exec \"$0\" --version >/dev/full", FALVIK_BINARY});
        EXPECT_EQ(full.ExitStatus, 1);
        EXPECT_EQ(full.Output, "falvik: cannot write the answer: No space left on device\n");
    }
}

} // namespace
} // namespace falvik::e2e
