#pragma once

#include <stdexcept>

namespace falvik {

// Something outside the program's control failed: no display, no usable font,
// a window that cannot be made. The program reports it in one line on
// stderr and exits with status 1 (ReportFailure).
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Says what failed in one line on stderr, "falvik: what", and returns the
// program's exit status for it, 1.
int ReportFailure(const std::exception& error);

} // namespace falvik
