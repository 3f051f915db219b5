#include "platform/app/console.h"

namespace falvik {

// The page starts the game with no options, and reads no environment.
std::string_view BackendEnvironmentHelp() {
    return {};
}

void AttachStartingConsole() {}

} // namespace falvik
