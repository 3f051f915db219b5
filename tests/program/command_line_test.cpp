/*
 * Checks what AnswerCommandLine makes of the program's arguments. An empty result means that the
 * game should start; otherwise the answer carries a text, the stream it belongs on and the exit
 * status. Help and version answer on standard output with status 0, and the bad arguments tried
 * here on standard error with status 2.
 */
#include <gtest/gtest.h>

#include "program/command_line.h"

namespace falvik {
namespace {

// Stands for the lines a backend adds; the help test looks for them under "Environment:".
constexpr std::string_view Environment = "  SOME_DISPLAY     where the game is shown\n";

TEST(CommandLineTest, NoArgumentsStartTheGame) {
    EXPECT_FALSE(AnswerCommandLine({}, Environment).has_value());
}

TEST(CommandLineTest, HelpInAnyOfItsSpellingsIsTheUsageTextOnStandardOutput) {
    for (const char* option : {"--help", "-h", "/?"}) {
        SCOPED_TRACE(option);
        const auto answer = AnswerCommandLine({option}, Environment);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitStatus, 0);
        EXPECT_FALSE(answer->ToStandardError);
        const std::string& text = answer->Text;
        // With position 0, rfind can match only at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(text.rfind("Usage: falvik [--help | --version]\n\n", 0), 0u) << text;
        // The keys, the options, the backend's environment and the game's own.
        for (const char* line :
             {"\n  F1               help\n", "\n  Esc              quit\n",
              "\n  --version        show the version and exit\n",
              "\nEnvironment:\n  SOME_DISPLAY     where the game is shown\n", "\n  FALVIK_SEED "})
            EXPECT_NE(text.find(line), std::string::npos) << line;
        // Walks the text line by line, with start just past the last line end found. For
        // "ab\ncd\n" it goes 0, 3, 6 and stops at the size, 6; a text without a final line end
        // would leave it short.
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 79u)
                << "a line wider than a terminal: " << text.substr(start, end - start);
        EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    }
}

TEST(CommandLineTest, VersionIsTheProjectsOnStandardOutput) {
    const auto answer = AnswerCommandLine({"--version"}, Environment);
    ASSERT_TRUE(answer.has_value());
    // The literals join at compile time, so FALVIK_VERSION has to be a string literal itself.
    EXPECT_EQ(answer->Text, "falvik " FALVIK_VERSION "\n");
    EXPECT_FALSE(answer->ToStandardError);
    EXPECT_EQ(answer->ExitStatus, 0);
}

TEST(CommandLineTest, AnythingElseIsOneLineOnStandardErrorWithTheHintAndStatusTwo) {
    // Options are matched by case, and a wrong first argument is reported even when a valid one
    // follows. An empty argument and a lone "-" count as unexpected arguments, not as unknown
    // options.
    const struct {
        std::vector<std::string> Arguments;
        std::string Says;
    } cases[] = {
        {{"--verbose"},
         "falvik: unknown option \"--verbose\"; \"falvik --help\" lists the options\n"},
        {{"-v"}, "falvik: unknown option \"-v\"; \"falvik --help\" lists the options\n"},
        {{"--HELP", "--help"},
         "falvik: unknown option \"--HELP\"; \"falvik --help\" lists the options\n"},
        {{"game.sav"},
         "falvik: unexpected argument \"game.sav\"; \"falvik --help\" lists the options\n"},
        {{""}, "falvik: unexpected argument \"\"; \"falvik --help\" lists the options\n"},
        {{"-"}, "falvik: unexpected argument \"-\"; \"falvik --help\" lists the options\n"},
    };
    for (const auto& c : cases) {
        const auto answer = AnswerCommandLine(c.Arguments, Environment);
        // Stops here on an empty answer, as the lines below read through it.
        ASSERT_TRUE(answer.has_value()) << c.Says;
        EXPECT_EQ(answer->Text, c.Says);
        EXPECT_TRUE(answer->ToStandardError) << c.Says;
        EXPECT_EQ(answer->ExitStatus, 2) << c.Says;
    }
}

} // namespace
} // namespace falvik
