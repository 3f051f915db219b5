#include <X11/keysym.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>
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

// The game started on a display, its window found and given the keyboard,
// its first frame on screen.
struct StartedGame {
    StartedGame(XSession& x, const std::string& display, const std::string& binary,
                const std::vector<std::string>& wrapper = {})
        : X(x), Game(binary, display, {}, {}, wrapper) {
        const auto window = FindWindow(X, Game.Pid(), "Falvik");
        if (!window)
            throw std::runtime_error("the game window did not appear: " + Game.Stderr());
        Main = *window;
        X.Focus(Main);
        WaitFor([&] { return FrameReader(Shot()).PreviewHasFigure(); }, 5s);
    }

    const TBitmap& Shot() {
        X.Screenshot(X.WindowGeometry(Main), Image);
        return Image;
    }

    // Esc ends the game at once, with nothing on stderr.
    void ExpectEscQuits() {
        X.Key(XK_Escape);
        EXPECT_EQ(Game.WaitForExit(5s), std::optional<int>(0)) << "the game took no Esc";
        EXPECT_EQ(Game.Stderr(), "");
    }

    XSession& X;
    GameProcess Game;
    Window Main = 0;
    TBitmap Image;
};

std::string TheGame() {
    return WindowsGame().value_or(FALVIK_BINARY);
}

// Waits until the window has kept its place and size for a while.
XSession::Geometry SettledGeometry(const XSession& x, Window window) {
    auto last = x.WindowGeometry(window);
    int steady = 0;
    WaitFor(
        [&] {
            const auto now = x.WindowGeometry(window);
            steady = now.X == last.X && now.Y == last.Y && now.Width == last.Width &&
                             now.Height == last.Height
                         ? steady + 1
                         : 0;
            last = now;
            return steady >= 40; // about a fifth of a second
        },
        3s);
    return last;
}

// A window manager's frame or none: the window lies whole on the 1024 x 768 screen.
void ExpectOnScreen(const XSession::Geometry& g) {
    EXPECT_GE(g.X, 0);
    EXPECT_GE(g.Y, 0);
    EXPECT_LE(g.X + g.Width, 1024);
    EXPECT_LE(g.Y + g.Height, 768);
}

void MoveTo(XSession& x, Window window, int left, int top) {
    XMoveWindow(x.Dpy(), window, left, top);
    XSync(x.Dpy(), False);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto g = x.WindowGeometry(window);
            return g.X == left && g.Y == top;
        },
        3s))
        << "the window did not move";
}

// With no window manager, nothing gives the keyboard back to the game when
// the message closes but the game itself.
TEST(HostileDesktopTest, WithoutAWindowManagerTheGameHasTheKeysAfterTheHelpMessage) {
    XSession x({.WindowManager = false});
    StartedGame game(x, x.DisplayName(), TheGame());
    x.Key(XK_F2);
    x.Key(XK_F1);
    const auto box = FindWindow(x, game.Game.Pid(), "Falvik", game.Main);
    ASSERT_TRUE(box.has_value()) << "no help message";
    SettledGeometry(x, *box);
    x.Key(XK_Return);
    ASSERT_TRUE(WaitFor(
        [&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(x.Dpy(), *box, &a) == 0 || a.map_state != IsViewable;
        },
        3s))
        << "the message did not close";
    EXPECT_TRUE(WaitFor([&] { return x.FocusedWindow() == game.Main; }, 3s))
        << "the keyboard went to " << x.FocusedWindow();
    game.ExpectEscQuits();
}

// A command acts on its key's release in the game window: a key held while
// the player clicks another window is released there, not in the game.
TEST(HostileDesktopTest, ACommandKeyHeldWhileAnotherWindowIsClickedDoesNothing) {
    XSession x;
    const Window other = x.OpenOtherWindow({20, 20, 150, 150});
    for (const unsigned long key : {XK_F4, XK_Escape}) {
        SCOPED_TRACE(key == XK_F4 ? "F4" : "Esc");
        StartedGame game(x, x.DisplayName(), TheGame());
        x.Key(XK_F2);
        std::this_thread::sleep_for(200ms);
        x.Press(key);
        std::this_thread::sleep_for(100ms);
        const auto place = x.WindowGeometry(other);
        x.MoveMouse(place.X + place.Width / 2, place.Y + place.Height / 2);
        x.MouseButton(true);
        x.MouseButton(false);
        ASSERT_TRUE(WaitFor([&] { return x.FocusedWindow() == other; }, 3s))
            << "the click did not give the other window the keyboard";
        std::this_thread::sleep_for(300ms);
        x.Release(key);
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(game.Game.Running()) << "Esc quit the game although released elsewhere";
        const FrameReader after(game.Shot());
        EXPECT_TRUE(after.SpeedIs(0)) << "F4 raised the speed although released elsewhere";
        const auto main = x.WindowGeometry(game.Main); // back to the game, by a click
        x.MoveMouse(main.X + main.Width / 2, main.Y + main.Height / 2);
        x.MouseButton(true);
        x.MouseButton(false);
        ASSERT_TRUE(WaitFor([&] { return x.FocusedWindow() != other; }, 3s));
        std::this_thread::sleep_for(200ms);
        game.ExpectEscQuits();
    }
}

TEST(HostileDesktopTest, TheHelpMessageOpensWholeOnTheScreenNearItsCorner) {
    XSession x;
    StartedGame game(x, x.DisplayName(), TheGame());
    MoveTo(x, game.Main, 1024 - 204, 768 - 282);
    x.Key(XK_F1);
    const auto box = FindWindow(x, game.Game.Pid(), "Falvik", game.Main);
    ASSERT_TRUE(box.has_value()) << "no help message";
    SettledGeometry(x, *box);
    ExpectOnScreen(x.OuterGeometry(*box));
    x.Key(XK_Escape);
    std::this_thread::sleep_for(300ms);
    x.Focus(game.Main);
    game.ExpectEscQuits();
}

// A larger window moves the least distance that keeps it whole on the screen;
// one that fits keeps its corner.
TEST(HostileDesktopTest, F8NearTheCornerMovesTheWindowBackOnTheScreen) {
    XSession x;
    StartedGame game(x, x.DisplayName(), TheGame());
    MoveTo(x, game.Main, 1024 - 204 - 50, 768 - 282 - 30);
    x.Key(XK_F8);
    ASSERT_TRUE(WaitFor([&] { return x.WindowGeometry(game.Main).Width == 304; }, 3s));
    auto g = SettledGeometry(x, game.Main);
    EXPECT_EQ(g.X, 1024 - 304);
    EXPECT_EQ(g.Y, 768 - 422);
    EXPECT_EQ(g.Height, 422);
    x.Key(XK_F7);
    ASSERT_TRUE(WaitFor([&] { return x.WindowGeometry(game.Main).Width == 204; }, 3s));
    g = SettledGeometry(x, game.Main);
    EXPECT_EQ(g.X, 1024 - 304);
    EXPECT_EQ(g.Y, 768 - 422);
    game.ExpectEscQuits();
}

// DISPLAY names the second of two screens, one smaller than the first.
TEST(HostileDesktopTest, TheWindowOpensOnTheScreenThatDisplayNames) {
    XSession x({.WindowManager = false, .Screens = {"1024x768x24", "800x600x24"}});
    StartedGame game(x, x.DisplayName() + ".1", TheGame());
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.Dpy(), game.Main, &attributes);
    EXPECT_EQ(attributes.screen, ScreenOfDisplay(x.Dpy(), 1));
    auto g = x.WindowGeometry(game.Main);
    EXPECT_EQ(g.X, (800 - 204) / 2);
    EXPECT_EQ(g.Y, (600 - 282) / 2);
    // 600 rows hold size 2.0 (562) but not 2.5 (702).
    for (int i = 0; i < 3; ++i)
        x.Key(XK_F8);
    ASSERT_TRUE(WaitFor([&] { return x.WindowGeometry(game.Main).Height == 562; }, 3s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(x.WindowGeometry(game.Main).Height, 562);
    game.ExpectEscQuits();
}

// The remaining cases concern the Linux build's start and its libraries.

TEST(HostileStartTest, StartedWithStandardErrorClosedTheGameDoesNotHang) {
    XSession x;
    // A library's warning, written to descriptor 2: fontconfig's about a
    // configuration file that is not there.
    GameProcess game(FALVIK_BINARY, x.DisplayName(), {"FONTCONFIG_FILE=/nonexistent/fonts.conf"},
                     {}, {"sh", "-c", "exec \"$0\" 2>&-"});
    EXPECT_TRUE(WaitFor(
        [&] { return !game.Running() || FindWindow(x, game.Pid(), "Falvik", {}, 0ms).has_value(); },
        10s))
        << "neither a window nor an end";
    if (game.Running()) {
        const auto window = FindWindow(x, game.Pid(), "Falvik");
        x.Focus(*window);
        x.Key(XK_Escape);
        EXPECT_EQ(game.WaitForExit(5s), std::optional<int>(0));
    } else {
        EXPECT_EQ(game.WaitForExit(0ms), std::optional<int>(1));
    }
}

TEST(HostileStartTest, WaylandWithoutARuntimeDirectoryIsOneLineOfOurs) {
    GameProcess game(FALVIK_BINARY, "", {"SDL_VIDEODRIVER=wayland", "XDG_RUNTIME_DIR"});
    ExpectOneLineAndStatusOne(game, "XDG_RUNTIME_DIR");
}

TEST(HostileStartTest, AnEightBitDisplaySaysWhatTheGameNeeds) {
    XSession x({.WindowManager = false, .Screens = {"1024x768x8"}});
    GameProcess game(FALVIK_BINARY, x.DisplayName());
    ExpectOneLineAndStatusOne(game, "a 16-, 24- or 32-bit display");
}

long VirtualMemoryKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}

// Where the larger images cannot be made, F8 leaves the game at the size it
// had, still playing.
TEST(HostileStartTest, F8WithoutTheMemoryForALargerSizeKeepsTheGameGoing) {
    XSession x({.Screens = {"3000x2400x24"}});
    StartedGame game(x, x.DisplayName(), FALVIK_BINARY);
    x.Key(XK_F2);
    x.Key(XK_F3); // paused: the score below stays as the soft drops made it
    for (int i = 0; i < 3; ++i)
        x.Key(XK_Down);
    std::this_thread::sleep_for(200ms);
    const auto before = FrameReader(game.Shot()).FilledCells();
    ASSERT_EQ(before.size(), 4u);
    // Room for a few larger sizes, not for the largest (8.5: 16 MB an image).
    const long used = VirtualMemoryKb(game.Game.Pid());
    ASSERT_GT(used, 0);
    const rlimit limit{static_cast<rlim_t>(used + 24 * 1024) * 1024,
                       static_cast<rlim_t>(used + 24 * 1024) * 1024};
    ASSERT_EQ(prlimit(game.Game.Pid(), RLIMIT_AS, &limit, nullptr), 0);
    for (int i = 0; i < 15; ++i) {
        x.Key(XK_F8);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(game.Game.Running()) << game.Game.Stderr();
    const int width = SettledGeometry(x, game.Main).Width;
    EXPECT_LT(width, 1704) << "the limit left room for every size";
    for (int i = 0; i < 15; ++i)
        x.Key(XK_F7);
    ASSERT_TRUE(WaitFor([&] { return x.WindowGeometry(game.Main).Width == 204; }, 5s));
    EXPECT_TRUE(WaitFor(
        [&] {
            const FrameReader f(game.Shot());
            return f.FilledCells() == before && f.ScoreIs(3);
        },
        3s))
        << "the game in progress was lost";
    x.Key(XK_F3);
    EXPECT_TRUE(WaitFor([&] { return FrameReader(game.Shot()).FilledCells() != before; }, 3s))
        << "the game does not go on";
    // Each refused size says so in one line, and one was refused at least.
    const std::string said = game.Game.Stderr();
    std::istringstream lines(said);
    int reports = 0;
    for (std::string line; std::getline(lines, line); ++reports)
        EXPECT_EQ(line, "falvik: not enough memory for a larger window") << said;
    EXPECT_GE(reports, 1) << "the refused size was not reported";
    x.Key(XK_Escape);
    EXPECT_EQ(game.Game.WaitForExit(5s), std::optional<int>(0));
}

} // namespace
} // namespace falvik::e2e
