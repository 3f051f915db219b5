#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/frame_reader.h"
#include "support/game_process.h"
#include "support/run_command.h"
#include "support/temporary_directory.h"
#include "support/weston_session.h"
#include "support/x_session.h"

namespace falvik::e2e {
namespace {

using namespace support;
using namespace std::chrono_literals;

// The same figures in every run: the frames of a stopped game compare whole.
const std::string Seed = "FALVIK_SEED=20261218";

// The X resources a desktop sets for its programs (what xrdb loads).
void SetResources(const XSession& x, const std::string& resources) {
    XChangeProperty(x.Dpy(), DefaultRootWindow(x.Dpy()), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(x.Dpy(), False);
}

// Whether two frames are the same, byte for byte.
bool Same(const TBitmap& one, const TBitmap& other) {
    if (one.Width() != other.Width() || one.Height() != other.Height())
        return false;
    for (int y = 0; y < one.Height(); ++y)
        for (int x = 0; x < one.Width(); ++x)
            if (one.Pixel(x, y) != other.Pixel(x, y))
                return false;
    return true;
}

// A stopped game's frame at any size, once drawn: its title strip ends in
// full green, and it no longer changes.
bool Settled(const TBitmap& frame, TBitmap& last) {
    const bool drawn =
        frame.Width() > 0 && GreenOf(frame.Pixel(frame.Width() - 1, 0)) >= 250 && Same(frame, last);
    last.SetSize(frame.Width(), frame.Height());
    last.Canvas.CopyRect(last.Rect(), frame.Canvas, frame.Rect());
    return drawn;
}

// Reads the game's window in x into frame once it is width x height and
// shows a whole frame; false when it does not within a few seconds.
bool FrameOnceSized(const XSession& x, Window window, int width, int height, TBitmap& frame) {
    TBitmap last;
    return WaitFor(
        [&] {
            const auto geometry = x.WindowGeometry(window);
            if (geometry.Width != width || geometry.Height != height)
                return false;
            x.Screenshot(geometry, frame);
            return Settled(frame, last);
        },
        5s);
}

// Where the two frames differ: empty when they are the same, byte for byte.
std::string Difference(const TBitmap& shown, const TBitmap& expected) {
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height())
        return "the size " + std::to_string(shown.Width()) + " x " + std::to_string(shown.Height());
    int differing = 0;
    std::string first;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (shown.Pixel(x, y) != expected.Pixel(x, y) && differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    return differing == 0 ? "" : std::to_string(differing) + " pixels, the first at " + first;
}

// The Linux build on displays of twice the density: it starts at size 2,
// drawn by itself, the same pixels as its own size 2 at 96 dpi.
class DenseDisplayTest : public ::testing::Test {
protected:
    // The first frame on X11 with Xft.dpi 192, made once.
    static void SetUpTestSuite() {
        XSession x;
        SetResources(x, "Xft.dpi:\t192\n");
        GameProcess game(FALVIK_BINARY, x.DisplayName(), {Seed});
        const auto window = FindWindow(x, game.Pid(), "Falvik");
        Start192 = std::make_unique<TBitmap>();
        if (!window || !FrameOnceSized(x, *window, 404, 562, *Start192))
            Start192.reset();
        x.Key(XK_Escape);
        game.WaitForExit(5s);
    }
    static void TearDownTestSuite() { Start192.reset(); }

    static std::unique_ptr<TBitmap> Start192;
};

std::unique_ptr<TBitmap> DenseDisplayTest::Start192;

TEST_F(DenseDisplayTest, OnX11At192DpiTheGameOpensAtSize2AsItDrawsSize2) {
    ASSERT_TRUE(Start192) << "the game did not open at 404 x 562 with Xft.dpi 192";
    // At 96 dpi, made size 2 by the player.
    XSession x;
    GameProcess game(FALVIK_BINARY, x.DisplayName(), {Seed});
    const auto window = FindWindow(x, game.Pid(), "Falvik");
    ASSERT_TRUE(window);
    TBitmap frame;
    ASSERT_TRUE(FrameOnceSized(x, *window, 204, 282, frame))
        << "at 96 dpi the game opens at size 1";
    x.Focus(*window);
    x.Key(XK_F8);
    x.Key(XK_F8);
    std::string difference = "the window is not 404 x 562";
    WaitFor(
        [&] {
            const auto geometry = x.WindowGeometry(*window);
            if (geometry.Width != 404 || geometry.Height != 562)
                return false;
            x.Screenshot(geometry, frame);
            difference = Difference(frame, *Start192);
            return difference.empty();
        },
        5s);
    EXPECT_EQ(difference, "");
}

TEST_F(DenseDisplayTest, OnWaylandAtScale2TheWindowShowsTheSize2FrameUnstretched) {
    ASSERT_TRUE(Start192);
    WestonSession w(2);
    std::vector<std::string> environment = w.ClientEnvironment();
    environment.push_back(Seed);
    GameProcess game(FALVIK_BINARY, "", environment);
    TBitmap screen;
    std::optional<TRect> where;
    // The game window of a whole size on the output, where it shows whole.
    const auto located = [&] {
        w.Screenshot(screen);
        where = FrameReader::FindGameWindow(screen);
        return where.has_value();
    };
    ASSERT_TRUE(WaitFor(located, 10s)) << "no game window of a whole size: " << game.Stderr();
    // Dragged by its title strip elsewhere: weston's first placement of a
    // window can show its top rows off by one.
    const TRect first = *where;
    const auto moved = [&] {
        return located() && (where->Left != first.Left || where->Top != first.Top);
    };
    w.Drag({first.Left + 60, first.Top + 10}, {160, 210}, false, moved);
    std::string difference =
        "not dragged from " + std::to_string(first.Left) + "," + std::to_string(first.Top);
    TBitmap shown;
    WaitFor(
        [&] {
            if (!moved())
                return false;
            FrameReader::Crop(screen, *where, shown);
            difference = Difference(shown, *Start192);
            return difference.empty();
        },
        5s);
    EXPECT_EQ(difference, "");
    w.X().Key(XK_Escape);
    EXPECT_EQ(game.WaitForExit(5s), std::optional<int>(0));
}

#ifdef FALVIK_WINDOWS_EXE
// The Windows build under Wine on a monitor of 144 dpi (LogPixels, as the
// display settings' 150 % set it) opens at size 1.5. In a Wine prefix of its
// own, copied from the tests' one: Wine's desktop keeps the dots per inch it
// started with, and the other tests keep their 96.
TEST(WineDenseDisplayTest, AtLogPixels144TheGameOpensAtSize15) {
    const std::string shared = FALVIK_WINE_PREFIX;
    const std::string exe = FALVIK_WINDOWS_EXE;
    XSession x;
    TemporaryDirectory directory;
    const std::string prefix = (directory.Path() / "prefix").string();
    const std::vector<std::string> wine = {"env", "WINEPREFIX=" + prefix, "WINEDEBUG=-all",
                                           "DISPLAY=" + x.DisplayName()};
    const auto run = [&](std::vector<std::string> command) {
        command.insert(command.begin(), wine.begin(), wine.end());
        return RunCommand(command);
    };
    ASSERT_EQ(RunCommand({"cp", "-a", shared, prefix}).ExitStatus, 0);
    // Its Wine processes end before the prefix goes.
    const std::unique_ptr<const char, std::function<void(const char*)>> end("", [&](const char*) {
        run({"wineserver", "-k"});
    });
    const CommandResult set = run({"wine", "reg", "add", R"(HKCU\Control Panel\Desktop)", "/v",
                                   "LogPixels", "/t", "REG_DWORD", "/d", "144", "/f"});
    ASSERT_EQ(set.ExitStatus, 0) << set.Output;
    GameProcess game("wine", x.DisplayName(), {"WINEPREFIX=" + prefix, "WINEDEBUG=-all", Seed},
                     {exe});
    const auto window = FindWindow(x, game.Pid(), "Falvik");
    ASSERT_TRUE(window) << "the game window did not appear";
    TBitmap frame;
    ASSERT_TRUE(FrameOnceSized(x, *window, 304, 422, frame))
        << "not 304 x 422 but " << x.WindowGeometry(*window).Width << " x "
        << x.WindowGeometry(*window).Height;
    for (int i = 0; i < 304; ++i) // the title gradient's top row at size 1.5
        ASSERT_EQ(frame.Pixel(i, 0), ColorFromRgb(0, static_cast<std::uint8_t>(i * 255 / 304), 0))
            << i;
    x.Focus(*window);
    x.Key(XK_Escape);
    EXPECT_EQ(game.WaitForExit(5s), std::optional<int>(0));
}
#endif

} // namespace
} // namespace falvik::e2e
