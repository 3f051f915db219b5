#pragma once

#include <string>
#include <vector>

namespace falvik::support {

struct CommandResult {
    int ExitStatus;     // the exit status, or 128 plus the signal that ended it
    std::string Output; // stdout and stderr together, as a person would read them
};

// Runs a program with its arguments, without a shell, and waits for it.
CommandResult RunCommand(const std::vector<std::string>& argv);

// In a child just forked: becomes the program argv[0] (looked up on PATH) with
// its arguments, or exits with status 127 when it cannot be run.
[[noreturn]] void ExecInChild(const std::vector<std::string>& argv);

} // namespace falvik::support
