/*
 * Turns the program's arguments into a finished text and exit status before any window exists, and
 * writes that text out. The answer is built first as plain data, with the stream and status chosen
 * alongside the text, and printing only carries it out. An empty optional means there is nothing
 * to print and the game goes on to start. No state is kept between the calls.
 */
#include "program/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/app/console.h"

namespace falvik {
namespace {

// environmentHelp lands between the "Environment:" heading and the FALVIK_SEED line, so it has to
// end with a newline of its own or the two run together. It may be empty.
std::string UsageText(std::string_view environmentHelp) {
    std::string text = "Usage: falvik [--help | --version]\n"
                       "\n"
                       "Falvik, a falling-block puzzle game. Figures of four cells fall into a\n"
                       "well ten cells wide and twenty deep; move and turn them so that they fill\n"
                       "whole rows, which then disappear and score. With no options the game\n"
                       "starts in its own window; its texts are in Russian.\n"
                       "\n"
                       "Keys:\n"
                       "  Up arrow         turn the figure\n"
                       "  Left, Right      move the figure\n"
                       "  Down arrow       drop the figure one row faster (one point a row)\n"
                       "  F1               help\n"
                       "  F2               new game\n"
                       "  F3               pause / resume\n"
                       "  F4               faster\n"
                       "  F7, F8           smaller / larger window\n"
                       "  Esc              quit\n"
                       "\n"
                       "Gamepad (any number, plugged in or out at any time):\n"
                       "  D-pad, stick     left, right, down: as the arrows\n"
                       "  A, B, d-pad up   turn the figure (A south, B east)\n"
                       "  Start            pause / resume; a new game when none is going on\n"
                       "  Back             help (A, B or Start close it)\n"
                       "  Y (north)        faster\n"
                       "  X (west)         new game\n"
                       "  Shoulders L, R   smaller / larger window\n"
                       "\n"
                       "Options:\n"
                       "  -h, --help       show this text and exit\n"
                       "  --version        show the version and exit\n"
                       "\n"
                       "Environment:\n";
    text += environmentHelp;
    text += "  FALVIK_SEED      a number: the same figures in the same order each run\n"
            "\n"
            "Exit status: 0 when the player quits, 1 when the game cannot run (no\n"
            "display, no font), 2 for an option it does not know.\n";
    return text;
}

} // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string>& arguments,
                                                   std::string_view environmentHelp) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    // One option at a time: the first decides, as the usage line shows.
    const std::string& option = arguments.front();
    if (option == "--help" || option == "-h" || option == "/?") {
        // The defaults of the other two fields apply: standard output and status 0.
        return CommandLineAnswer{UsageText(environmentHelp)};
    }
    if (option == "--version") {
        return CommandLineAnswer{"falvik " FALVIK_VERSION "\n"};
    }
    // A lone "-", an empty argument and a word such as "play" all count as unexpected arguments;
    // "--fullscreen" is an unknown option.
    const char* what =
        option.size() > 1 && option[0] == '-' ? "unknown option" : "unexpected argument";
    return CommandLineAnswer{std::string("falvik: ") + what + " \"" + option +
                                 "\"; \"falvik --help\" lists the options\n",
                             true, 2};
}

int Print(const CommandLineAnswer& answer) {
    // Comes before the first write, so that the text can reach the console.
    AttachStartingConsole();
    // Output is buffered, so a full disk may show only at the flush; without it `--version
    // >/dev/full` could end with status 0.
    std::FILE* stream = answer.ToStandardError ? stderr : stdout;
    // A full disk or a closed pipe is said, as a shell script reading the
    // answer would want to know.
    if (std::fputs(answer.Text.c_str(), stream) < 0 || std::fflush(stream) != 0) {
        std::fprintf(stderr, "falvik: cannot write the answer: %s\n", std::strerror(errno));
        // Replaces the answer's own status, even the 2 of a refused option.
        return 1;
    }
    return answer.ExitStatus;
}

} // namespace falvik
