#include "platform/app/console.h"

#include <cstdio>

#include "platform/backends/win32/api.h"

namespace falvik {

std::string_view BackendEnvironmentHelp() {
    return {};
}

// A windowed program has no console of its own, and Windows gives it none
// of its parent's: started from a console, it attaches to that one, but
// only for the streams that nobody redirected (to a file or a pipe).
void AttachStartingConsole() {
    const bool outputRedirected = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
    const bool errorRedirected = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
    if ((outputRedirected && errorRedirected) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!outputRedirected) {
        static_cast<void>(std::freopen("CONOUT$", "w", stdout));
    }
    if (!errorRedirected) {
        static_cast<void>(std::freopen("CONOUT$", "w", stderr));
    }
}

} // namespace falvik
