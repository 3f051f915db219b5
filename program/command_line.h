#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falvik {

// What the program says instead of starting the game, and how it ends.
struct CommandLineAnswer {
    std::string Text;
    bool ToStandardError = false;
    int ExitStatus = 0;
};

// The answer to the options given (the arguments after the program's name):
// the usage text for --help (-h, /?), the version for --version, a one-line
// complaint for anything else; nothing when there are no arguments and the
// game is to start. environmentHelp is the backend's part of the usage text.
std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string>& arguments,
                                                   std::string_view environmentHelp);

// Writes the answer where it belongs (a console the program was started
// from, on Windows) and returns its exit status.
int Print(const CommandLineAnswer& answer);

} // namespace falvik
