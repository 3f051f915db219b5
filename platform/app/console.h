#pragma once

#include <string_view>

namespace falvik {

// What the backend adds to the program's usage text: the environment
// variables it reads, as indented lines "  NAME  what it does"; empty where
// it reads none.
std::string_view BackendEnvironmentHelp();

// Makes the standard output and error reach the console the program was
// started from, where the system does not do that by itself for a windowed
// program. Called only before writing a text for the user (--help).
void AttachStartingConsole();

} // namespace falvik
