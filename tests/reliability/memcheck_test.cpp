// The game under valgrind's memcheck, played through a scripted session:
// start, F2, a few hundred keys, larger and smaller, the help message opened
// and closed, Esc. Memcheck must find no error and nothing definitely lost.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "support/game_process.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(MemcheckTest, AScriptedSessionHasNoErrorsAndLosesNothing) {
    char log[] = "/tmp/falvik-memcheck-XXXXXX";
    const int fd = mkstemp(log);
    ASSERT_GE(fd, 0);
    close(fd);
    XSession x;
    GameProcess game(FALVIK_BINARY, x.DisplayName(), {}, {},
                     {"valgrind", "--error-exitcode=99", "--leak-check=full",
                      "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
                      "--suppressions=" MEMCHECK_SUPPRESSIONS, std::string("--log-file=") + log});
    // Under memcheck everything runs many times slower.
    const auto main = FindWindow(x, game.Pid(), "Falvik", std::nullopt, 120s);
    ASSERT_TRUE(main.has_value()) << ReadFile(log);
    x.Focus(*main);
    const auto showsWidth = [&](int width) {
        return WaitFor([&] { return x.WindowGeometry(*main).Width == width; }, 60s);
    };

    x.Key(XK_F2);
    std::mt19937 random(7);
    const unsigned long arrows[] = {XK_Left, XK_Right, XK_Up, XK_Down};
    for (int i = 0; i < 300; ++i) {
        x.Key(arrows[random() % 4]);
    }
    x.Key(XK_F8);
    EXPECT_TRUE(showsWidth(304));
    x.Key(XK_F7);
    EXPECT_TRUE(showsWidth(204));
    x.Key(XK_F1);
    const auto box = FindWindow(x, game.Pid(), "Falvik", main, 120s);
    ASSERT_TRUE(box.has_value()) << "no help message";
    x.Focus(*box);
    x.Key(XK_Escape);
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto clients = x.ClientWindows();
            return std::find(clients.begin(), clients.end(), *box) == clients.end();
        },
        60s));
    x.Focus(*main);
    x.Key(XK_Escape);

    EXPECT_EQ(game.WaitForExit(120s), std::optional<int>(0)) << ReadFile(log);
    const std::string report = ReadFile(log);
    // The figures for the record: heap use, losses and the error count.
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        for (const char* figure :
             {"total heap usage", "definitely lost", "suppressed:", "ERROR SUMMARY"}) {
            if (line.find(figure) != std::string::npos) {
                std::printf("%s\n", line.c_str());
            }
        }
    }
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    unlink(log);
}

} // namespace
} // namespace falvik::e2e
