/*
 * Starts a game binary as a child process, keeps its stderr in a temporary file and looks for its
 * windows on an X display. The child is reaped in one of two places: Running, which WaitForExit
 * polls, or the destructor, which first kills a game that has not been seen to end. Once Status_
 * is set the pid is neither waited for nor signalled again, since the system may have given it to
 * another process.
 */
#include "support/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace falvik::support {

std::optional<std::string> WindowsGame() {
    const char* command = std::getenv("FALVIK_E2E_WINDOWS_GAME");
    if (command == nullptr || *command == '\0')
        return std::nullopt;
    return command;
}

GameProcess::GameProcess(const std::string& binary, const std::string& display,
                         const std::vector<std::string>& extra,
                         const std::vector<std::string>& arguments,
                         const std::vector<std::string>& wrapper) {
    // The wrapper leads, so it receives the game as its own arguments: wrapper {"valgrind"},
    // binary "game" and arguments {"-x"} run "valgrind game -x".
    std::vector<std::string> command = wrapper;
    command.push_back(binary);
    command.insert(command.end(), arguments.begin(), arguments.end());
    // These pointers reach into command's strings, so command must not change from here on.
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    char path[] = "/tmp/falvik-e2e-stderr-XXXXXX";
    const int fd = mkstemp(path);
    StderrPath_ = path;
    Pid_ = fork();
    if (Pid_ == 0) {
        if (display.empty()) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("DISPLAY", display.c_str(), 1);
        }
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("GDK_SCALE"); // the display's scale is the test's (Xft.dpi)
        // putenv keeps the pointer itself, which holds in the child until exec. Coming after the
        // lines above, extra can set again what they removed.
        for (const std::string& variable : extra)
            putenv(const_cast<char*>(variable.c_str()));
        dup2(fd, STDERR_FILENO);
        execvp(argv[0], argv.data());
        // _exit, unlike exit, leaves the parent's copied exit handlers and stream buffers alone.
        _exit(127);
    }
    close(fd);
}

GameProcess::~GameProcess() {
    if (!Status_ && Pid_ > 0) {
        kill(Pid_, SIGKILL);
        waitpid(Pid_, nullptr, 0);
    }
    unlink(StderrPath_.c_str());
}

std::optional<int> GameProcess::WaitForExit(std::chrono::milliseconds limit) {
    WaitFor([&] { return !Running(); }, limit);
    return Status_;
}

bool GameProcess::Running() {
    if (Status_)
        return false;
    int status = 0;
    if (waitpid(Pid_, &status, WNOHANG) == Pid_) {
        // Death by a signal is told apart as shells do it: SIGKILL, 9, gives 137.
        Status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::string GameProcess::Stderr() const {
    std::ifstream file(StderrPath_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<Window> FindWindow(const XSession& x, int pid, const std::string& title,
                                 std::optional<Window> besides, std::chrono::milliseconds limit) {
    std::optional<Window> found;
    WaitFor(
        [&] {
            for (Window w : x.ClientWindows()) {
                // An empty besides differs from every window, so it excludes none.
                if (w != besides && x.WindowPid(w) == pid && x.WindowTitle(w) == title) {
                    XWindowAttributes a{};
                    XGetWindowAttributes(x.Dpy(), w, &a);
                    if (a.map_state == IsViewable) {
                        found = w;
                        return true;
                    }
                }
            }
            return false;
        },
        limit);
    return found;
}

} // namespace falvik::support
