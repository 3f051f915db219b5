#include <X11/keysym.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "support/exit_expectations.h"
#include "support/frame_expectations.h"
#include "support/frame_reader.h"
#include "support/game_driver.h"
#include "support/game_process.h"
#include "support/weston_session.h"

namespace falvik::e2e {
namespace {

using namespace support;

using namespace std::chrono_literals;
// The real game on a real Wayland compositor, started with WAYLAND_DISPLAY
// only (no X server in its environment), played through real key and pointer
// events and watched on the compositor's output.
class WaylandGameTest : public ::testing::Test, protected GameDriver {
protected:
    void SetUp() override {
        W.Screenshot(Desktop);
        Game = std::make_unique<GameProcess>(FALVIK_BINARY, "", W.ClientEnvironment());
        // The first frame is on screen once the preview shows its figure.
        ASSERT_TRUE(
            WaitFor([&] { return Locate() && FrameReader(Shot()).PreviewHasFigure(); }, 10s))
            << "the game window did not appear: " << Game->Stderr();
    }

    void TearDown() override {
        if (Game->Running()) {
            W.X().Key(XK_Escape);
            Game->WaitForExit(5s);
        }
    }

    // Finds the game window on the output; false while it does not show whole.
    bool Locate() {
        W.Screenshot(Screen);
        const auto found = FrameReader::FindGameWindow(Screen);
        if (found)
            Where = *found;
        return found.has_value();
    }
    // Waits until the game window shows whole where check says.
    bool LocatedAt(const std::function<bool(const TRect&)>& check,
                   std::chrono::milliseconds limit = 3s) {
        return WaitFor([&] { return Locate() && check(Where); }, limit);
    }

    // Waits until the help message on the output satisfies check (given the
    // box, or nothing while none shows); the box last seen.
    std::optional<TRect>
    MessageBoxWhen(const std::function<bool(const std::optional<TRect>&)>& check,
                   std::chrono::milliseconds limit) {
        std::optional<TRect> box;
        WaitFor(
            [&] {
                W.Screenshot(Screen);
                box = FrameReader::FindMessageBox(Screen);
                return check(box);
            },
            limit);
        return box;
    }
    bool MessageBoxCloses() {
        return !MessageBoxWhen([](const std::optional<TRect>& box) { return !box; }, 3s);
    }

    void Key(unsigned long keysym) override { W.X().Key(keysym); }
    const TBitmap& Shot() override {
        W.Screenshot(Screen);
        FrameReader::Crop(Screen, Where, Image);
        return Image;
    }

    void ExpectEscEndsTheGameQuietly() {
        W.X().Key(XK_Escape);
        EXPECT_EQ(Game->WaitForExit(5s), std::optional<int>(0));
        EXPECT_EQ(Game->Stderr(), "");
    }

    WestonSession W;
    TBitmap Desktop; // the output before the game started
    std::unique_ptr<GameProcess> Game;
    TRect Where{};
    TBitmap Screen;
    TBitmap Image;
};

TEST_F(WaylandGameTest, StartsUndecoratedAndQuietShowingAStoppedGame) {
    EXPECT_EQ(Where.Width(), 204);
    EXPECT_EQ(Where.Height(), 282);
    EXPECT_GE(Where.Top, WestonSession::PanelHeight) << "placed by the shell in its work area";

    ASSERT_NO_FATAL_FAILURE(ExpectStoppedGameStartFrame(Shot()));

    // No decoration and no shadow: around the window, the desktop shows
    // exactly as before the game started.
    constexpr int Band = 40;
    for (int y = std::max(Where.Top - Band, int{WestonSession::PanelHeight});
         y < std::min(Where.Bottom + Band, Screen.Height()); ++y)
        for (int x = std::max(Where.Left - Band, 0);
             x < std::min(Where.Right + Band, Screen.Width()); ++x)
            if (x < Where.Left || x >= Where.Right || y < Where.Top || y >= Where.Bottom) {
                ASSERT_EQ(Screen.Pixel(x, y), Desktop.Pixel(x, y))
                    << x << "," << y << " beside the window at " << Where.Left << "," << Where.Top;
            }

    // A stopped game ignores the arrows.
    W.X().Key(XK_Down);
    W.X().Key(XK_Left);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Filled().empty());
    // Nothing on stderr: no words from a decoration library either.
    ExpectEscEndsTheGameQuietly();
}

TEST_F(WaylandGameTest, KeysAndTheTimerPlayPauseAndResume) {
    const Cells entry = StartGame();
    for (const auto& [c, r] : entry) {
        EXPECT_GE(c, 4);
        EXPECT_LE(c, 7);
    }
    const int top = TopRow(entry);
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) == top + 1; }))
        << "the figure does not fall";

    W.X().Key(XK_F3);
    std::this_thread::sleep_for(100ms);
    const Cells paused = Filled();
    ASSERT_EQ(paused.size(), 4u);
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(Filled(), paused) << "nothing moves while paused";
    // The arrows still act in a pause.
    W.X().Key(XK_Left);
    EXPECT_TRUE(
        Shows([&](const FrameReader& f) { return f.FilledCells() == Shifted(paused, -1, 0); }));
    W.X().Key(XK_Down);
    EXPECT_TRUE(Shows([&](const FrameReader& f) {
        return f.FilledCells() == Shifted(paused, -1, 1) && f.ScoreIs(1);
    }));
    W.X().Key(XK_F3);
    EXPECT_TRUE(Shows([&](const FrameReader& f) {
        return TopRow(f.FilledCells()) == TopRow(paused) + 2;
    })) << "the figure does not fall again after the pause";
}

TEST_F(WaylandGameTest, F8GrowsUpToTheOutputAndF7ShrinksKeepingTheCorner) {
    // First dragged to the work area's top left, where the largest size fits.
    const TPoint corner{4, WestonSession::PanelHeight + 4};
    W.Drag({Where.Left + 60, Where.Top + 10}, {corner.X + 60, corner.Y + 10});
    ASSERT_TRUE(LocatedAt([&](const TRect& r) { return r.Left == corner.X && r.Top == corner.Y; }))
        << "at " << Where.Left << "," << Where.Top;

    // Size 1.5, 2 and 2.5; 3 (604 x 842) is higher than the 768 of the output.
    for (const int width : {304, 404, 504}) {
        W.X().Key(XK_F8);
        EXPECT_TRUE(LocatedAt([&](const TRect& r) { return r.Width() == width; })) << width;
        EXPECT_EQ(Where.Height(), (width - 4) * 280 / 200 + 2);
        EXPECT_EQ(Where.Left, corner.X);
        EXPECT_EQ(Where.Top, corner.Y);
    }
    W.X().Key(XK_F8); // refused: one F7 then goes back one step from 504
    W.X().Key(XK_F7);
    EXPECT_TRUE(LocatedAt([&](const TRect& r) { return r.Width() == 404; }));
    W.X().Key(XK_F7);
    W.X().Key(XK_F7);
    EXPECT_TRUE(LocatedAt([&](const TRect& r) { return r.Width() == 204; }));
    EXPECT_EQ(Where.Height(), 282);
    EXPECT_EQ(Where.Left, corner.X);
    EXPECT_EQ(Where.Top, corner.Y);
    EXPECT_TRUE(Shows([](const FrameReader& f) { return f.IsEmptyCell(0, 0) && f.ScoreIs(0); }));
}

TEST_F(WaylandGameTest, DraggingTheTitleStripMovesTheWindow) {
    const TRect start = Where;
    // Away from the edges and the panel, wherever the shell placed it.
    const int dx = start.Left < 500 ? 80 : -80;
    const int dy = start.Top < 400 ? 40 : -40;
    W.Drag({start.Left + 60, start.Top + 30}, {start.Left + 60 + dx, start.Top + 30 + dy});
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(Locate());
    EXPECT_EQ(Where.Left, start.Left) << "dragged below the strip";
    EXPECT_EQ(Where.Top, start.Top);

    W.Drag({start.Left + 60, start.Top + 29}, {start.Left + 60 + dx, start.Top + 29 + dy});
    EXPECT_TRUE(LocatedAt([&](const TRect& r) {
        return r.Left == start.Left + dx && r.Top == start.Top + dy;
    })) << "at "
        << Where.Left << "," << Where.Top;
    EXPECT_TRUE(Shows([](const FrameReader& f) { return f.PreviewHasFigure(); }));
}

TEST_F(WaylandGameTest, TheHelpMessageIsModalOverTheFallingGameAndClosesWithoutQuitting) {
    StartGame();
    const TRect game = Where;
    W.X().Key(XK_F1);
    std::optional<TRect> box =
        MessageBoxWhen([](const std::optional<TRect>& b) { return b.has_value(); }, 5s);
    ASSERT_TRUE(box) << "no help message";
    // Moved aside to watch the game behind it, with the shell's binding (it
    // has no title bar here): to the side of the output the game is not on.
    const TPoint aside{game.Left >= 320 ? 10 : 1014 - box->Width(),
                       WestonSession::PanelHeight + 10};
    W.Drag({box->Left + 20, box->Top + 20}, {aside.X + 20, aside.Y + 20}, true);
    box = MessageBoxWhen(
        [&](const std::optional<TRect>& b) { return b && b->Left == aside.X && b->Top == aside.Y; },
        3s);
    ASSERT_TRUE(box && box->Left == aside.X && box->Top == aside.Y)
        << "the message did not move aside";
    ASSERT_TRUE(
        LocatedAt([&](const TRect& r) { return r.Left == game.Left && r.Top == game.Top; }));

    const int top = TopRow(Filled());
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) >= top + 2; }, 4s))
        << "the figure stopped falling behind the message";
    // Keys go to the message: an arrow does not move the figure.
    const int left = LeftColumn(Filled());
    W.X().Key(XK_Left);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(LeftColumn(Filled()), left);

    W.X().Key(XK_Escape); // closes the message; its release must not quit the game
    EXPECT_TRUE(MessageBoxCloses()) << "the message did not close";
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Game->Running());
    const int now = TopRow(Filled());
    EXPECT_TRUE(Shows([&](const FrameReader& f) { return TopRow(f.FilledCells()) > now; }));
    // The keys are the game's again.
    ExpectEscEndsTheGameQuietly();
}

TEST_F(WaylandGameTest, TheHelpMessageStaysAboveTheGameDraggedOverIt) {
    W.X().Key(XK_F1);
    std::optional<TRect> box =
        MessageBoxWhen([](const std::optional<TRect>& b) { return b.has_value(); }, 5s);
    ASSERT_TRUE(box) << "no help message";
    // Placed where the shell likes, once it has kept it there for a moment;
    // moved beside the game with its binding.
    std::optional<TRect> last;
    box = MessageBoxWhen(
        [&](const std::optional<TRect>& b) {
            const bool kept = b && b == last;
            last = b;
            return kept;
        },
        5s);
    ASSERT_TRUE(box) << "the help message moved on";
    const int right = Where.Right + 20;
    const TPoint beside{right + box->Width() <= 1024 ? right : Where.Left - 20 - box->Width(),
                        Where.Top + 40};
    const auto besideTheGame = [&] {
        const auto b = MessageBoxWhen([](const std::optional<TRect>&) { return true; }, 0ms);
        return b && b->Left == beside.X && b->Top == beside.Y;
    };
    W.Drag({box->Left + 20, box->Top + 20}, {beside.X + 20, beside.Y + 20}, true, besideTheGame);
    box = MessageBoxWhen(
        [&](const std::optional<TRect>& b) {
            return b && b->Left == beside.X && b->Top == beside.Y;
        },
        3s);
    ASSERT_TRUE(box && box->Left == beside.X && box->Top == beside.Y)
        << "the message did not move beside the game";
    const TRect placed = *box;

    // The game dragged by its strip over a part of the box (the shell raises
    // what it moves), and back: the box stays whole above it.
    const int start = Where.Left;
    const int over = placed.Left > Where.Left ? placed.Left - 100 : placed.Right - 104;
    for (const int left : {over, start}) {
        W.Drag({Where.Left + 10, Where.Top + 10}, {left + 10, Where.Top + 10});
        ASSERT_TRUE(LocatedAt([&](const TRect& r) { return r.Left == left; }))
            << "the game did not move to " << left;
        W.Screenshot(Screen);
        EXPECT_EQ(FrameReader::FindMessageBox(Screen), std::optional<TRect>(placed))
            << "the game came above its help message at " << left;
    }
    // The box still has the keys: Esc closes it, and the game goes on.
    W.X().Key(XK_Escape);
    EXPECT_TRUE(MessageBoxCloses()) << "the message did not close";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Game->Running());
}

// Whether the X server has a window of the process mapped, with no window
// manager to list it.
bool HasXWindow(const XSession& x, int pid) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(x.Dpy(), DefaultRootWindow(x.Dpy()), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            XGetWindowAttributes(x.Dpy(), children[i], &a);
            found = a.map_state == IsViewable && x.WindowPid(children[i]) == pid;
        }
        XFree(children);
    }
    return found;
}

TEST(WaylandChoiceTest, WithBothDisplaysTheGameTakesX11UnlessSdlVideoDriverSaysWayland) {
    WestonSession w;
    std::vector<std::string> both = w.ClientEnvironment();
    both.push_back("DISPLAY=" + w.X().DisplayName());
    {
        GameProcess game(FALVIK_BINARY, "", both);
        EXPECT_TRUE(WaitFor([&] { return HasXWindow(w.X(), game.Pid()); }, 10s)) << game.Stderr();
    }
    both.push_back("SDL_VIDEODRIVER=wayland");
    GameProcess game(FALVIK_BINARY, "", both);
    TBitmap screen;
    EXPECT_TRUE(WaitFor(
        [&] {
            w.Screenshot(screen);
            return FrameReader::FindGameWindow(screen).has_value();
        },
        10s))
        << game.Stderr();
    EXPECT_FALSE(HasXWindow(w.X(), game.Pid()));
}

// A socket left behind by a compositor that is gone: nobody listens on it.
void MakeDeadSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A compositor that goes away, ended or killed, ends a running game with one
// line and status 1, as a lost X server does.
TEST(WaylandLostCompositorTest, EndsTheGameWithOneLineAndStatusOne) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        WestonSession w;
        const std::vector<std::string> environment = w.ClientEnvironment();
        GameProcess game(FALVIK_BINARY, "", environment);
        TBitmap screen;
        ASSERT_TRUE(WaitFor(
            [&] {
                w.Screenshot(screen);
                return FrameReader::FindGameWindow(screen).has_value();
            },
            10s))
            << game.Stderr();
        w.X().Key(XK_F2); // a running game: its timer keeps drawing
        std::this_thread::sleep_for(300ms);
        w.EndCompositor(signal);
        const std::string display = environment[0].substr(environment[0].find('=') + 1);
        ExpectOneLineAndStatusOne(game,
                                  "lost the connection to the Wayland display \"" + display + "\"");
    }
}

TEST(WaylandStartupTest, EveryFailureToStartSaysWhyInOneLine) {
    WestonSession w;
    const std::vector<std::string> compositor = w.ClientEnvironment();
    const std::string runtime = compositor[1]; // XDG_RUNTIME_DIR=...
    const std::string dead = runtime.substr(runtime.find('=') + 1) + "/falvik-dead";
    MakeDeadSocket(dead);
    struct Case {
        std::vector<std::string> Environment;
        std::string Says;
    };
    const Case cases[] = {
        {{"WAYLAND_DISPLAY=falvik-none", runtime},
         "cannot open Wayland display \"falvik-none\": its socket does not exist"},
        {{"WAYLAND_DISPLAY=" + dead},
         "cannot open Wayland display \"" + dead + "\": no compositor listens on its socket"},
        {{compositor[0], "XDG_RUNTIME_DIR="},
         "cannot open Wayland display \"falvik-wayland\": XDG_RUNTIME_DIR is not set"},
        {{"SDL_VIDEODRIVER=wayland", runtime},
         "cannot open Wayland display \"wayland-0\": its socket does not exist"},
        // A player's own setting that leaves SDL's Wayland driver no surface.
        {{compositor[0], runtime, "SDL_FRAMEBUFFER_ACCELERATION=0"},
         "cannot get the window's surface: the video driver has no software surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        GameProcess game(FALVIK_BINARY, "", c.Environment);
        ExpectOneLineAndStatusOne(game, c.Says);
    }
}

} // namespace
} // namespace falvik::e2e
