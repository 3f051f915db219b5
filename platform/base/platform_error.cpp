/*
 * Prints an exception's text to stderr and supplies the exit status.
 */
#include "platform/base/platform_error.h"

#include <cstdio>

namespace falvik {

int ReportFailure(const std::exception& error) {
    std::fprintf(stderr, "falvik: %s\n", error.what());
    return 1;
}

} // namespace falvik
