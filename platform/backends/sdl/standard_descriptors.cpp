#include "platform/backends/sdl/standard_descriptors.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/platform_error.h"

namespace falvik {

void OpenClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is this one: those below it are open.
        if (open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY) != descriptor) {
            throw PlatformError(std::string("cannot open /dev/null: ") + std::strerror(errno));
        }
    }
}

} // namespace falvik
