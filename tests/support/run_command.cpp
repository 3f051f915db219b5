/*
 * Runs a program in a forked child and gathers its output through one pipe. The parent reads to
 * the end of the pipe before it waits for the child: the other way round, a child with more output
 * than the pipe holds would block for good.
 */
#include "support/run_command.h"

#include <sys/wait.h>
#include <unistd.h>

namespace falvik::support {

CommandResult RunCommand(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {127, "cannot make a pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        ExecInChild(argv);
    }
    // While the parent held a write end itself, read would never report the end.
    close(pipeEnds[1]);
    CommandResult result{127, ""};
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.Output.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void ExecInChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

} // namespace falvik::support
