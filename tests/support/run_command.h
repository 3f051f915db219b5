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

} // namespace falvik::support
