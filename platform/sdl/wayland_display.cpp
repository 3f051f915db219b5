/*
 * Tests a Wayland display by really connecting to its Unix socket: the name becomes a path, the
 * path a socket address, and the errno of a failed connect the reason returned. The connection is
 * closed at once, with nothing sent over it.
 */
#include "platform/sdl/wayland_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace falvik {

std::string WaylandDisplayProblem(const std::string& display) {
    // A relative name is a socket in the runtime directory, as libwayland looks for it.
    std::filesystem::path path(display);
    if (!path.is_absolute()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            return "XDG_RUNTIME_DIR is not set";
        }
        // With XDG_RUNTIME_DIR at /run/user/1000, wayland-0 becomes /run/user/1000/wayland-0.
        path = runtime / path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero needs a place too, so a path exactly as long as sun_path is refused;
    // the strcpy below relies on this.
    if (path.native().size() >= sizeof address.sun_path) {
        return "its socket's path is too long";
    }
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string("cannot make a socket: ") + std::strerror(errno);
    }
    const int connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    if (connected == 0) {
        return {};
    }
    switch (error) {
    case ENOENT:
        return "its socket does not exist";
    case ECONNREFUSED:
        return "no compositor listens on its socket";
    default:
        return std::string("cannot connect to its socket: ") + std::strerror(error);
    }
}

} // namespace falvik
