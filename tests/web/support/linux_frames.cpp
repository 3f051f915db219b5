// Plays a replay on the Linux build and writes the frames it shows: the real
// game in a private X server, started with a fixed seed, given real keys.
// The browser tests compare the page's canvas with these frames.
//   linux_frames SEED DIRECTORY KEY...
// Each KEY is an X key name (F2, Left, Down ...), pressed and released; the
// word "shot" writes the window's frame to DIRECTORY/frame-N.ppm (N from 1).
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/x_session.h"

using namespace falvik;
using namespace falvik::support;
using namespace std::chrono_literals;

namespace {

void WritePpm(const TBitmap& frame, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.Width() << ' ' << frame.Height() << "\n255\n";
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const TColor pixel = frame.Pixel(x, y);
            out.put(static_cast<char>(pixel >> 16))
                .put(static_cast<char>(pixel >> 8))
                .put(static_cast<char>(pixel));
        }
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: linux_frames SEED DIRECTORY KEY...\n");
        return 2;
    }
    try {
        XSession x;
        GameProcess game(FALVIK_BINARY, x.DisplayName(), {std::string("FALVIK_SEED=") + argv[1]});
        const auto window = FindWindow(x, game.Pid(), "Falvik");
        if (!window)
            throw std::runtime_error("the game window did not appear");
        // In the top-left corner, where the window has room to double.
        XMoveWindow(x.Dpy(), *window, 0, 0);
        XSync(x.Dpy(), False);
        if (!WaitFor([&] { return x.WindowGeometry(*window).X == 0; }, 3s))
            throw std::runtime_error("the game window did not move to the corner");
        x.Focus(*window);
        std::this_thread::sleep_for(500ms); // the first frame
        int shots = 0;
        for (int i = 3; i < argc; ++i) {
            const std::string key = argv[i];
            if (key == "shot") {
                std::this_thread::sleep_for(400ms); // the last key's frame
                TBitmap frame;
                x.Screenshot(x.WindowGeometry(*window), frame);
                WritePpm(frame,
                         std::string(argv[2]) + "/frame-" + std::to_string(++shots) + ".ppm");
                continue;
            }
            const KeySym keysym = XStringToKeysym(key.c_str());
            if (keysym == NoSymbol)
                throw std::runtime_error("no key named " + key);
            x.Key(keysym);
            std::this_thread::sleep_for(40ms);
        }
        x.Key(XStringToKeysym("Escape"));
        if (game.WaitForExit(5s) != std::optional<int>(0))
            throw std::runtime_error("the game did not end cleanly: " + game.Stderr());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "linux_frames: %s\n", error.what());
        return 1;
    }
    return 0;
}
