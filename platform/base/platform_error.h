#pragma once

#include <stdexcept>

namespace falvik {

// Something outside the program's control failed: no display, no usable font,
// a window that cannot be made. The program entry reports it in one line on
// stderr and exits with status 1.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace falvik
