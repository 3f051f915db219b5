#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "support/x_session.h"

namespace falvik::support {

// The command that FALVIK_E2E_WINDOWS_GAME names, which starts the Windows
// build under Wine, played instead of the Linux build; empty when the Linux
// build is under test.
std::optional<std::string> WindowsGame();

// A real game binary, started on a display as a player starts it.
class GameProcess {
public:
    // binary: the game built here, one installed by its package, or the
    // command that starts the Windows build.
    // display empty: started with no display in its environment at all.
    // extra: further environment variables, as NAME=value.
    // arguments: given to the game on its command line.
    // wrapper: a command that runs the game, as "valgrind --leak-check=full".
    GameProcess(const std::string& binary, const std::string& display,
                const std::vector<std::string>& extra = {},
                const std::vector<std::string>& arguments = {},
                const std::vector<std::string>& wrapper = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    int Pid() const { return Pid_; }

    // The exit status once the game has ended within the time, else empty.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    bool Running();

    // What the game wrote on stderr (read after it has ended).
    std::string Stderr() const;

private:
    int Pid_ = -1;
    std::optional<int> Status_;
    std::string StderrPath_;
};

// Waits for a mapped top-level window of the process whose title is title.
std::optional<Window> FindWindow(const XSession& x, int pid, const std::string& title,
                                 std::optional<Window> besides = std::nullopt,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace falvik::support
