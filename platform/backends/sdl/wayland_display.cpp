/*
 * Tests a Wayland display by connecting to its socket and closing it again, and turns each failure
 * into a short phrase. Apart from that probe, an event watch keeps a display name and SDL's own
 * connection in one static record. Window events fill in the connection, and a later SDL_QUIT
 * checks it for an error to tell a lost compositor from an ordinary quit.
 */
#include "platform/backends/sdl/wayland_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <cerrno>
#include <cstdio>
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
        // With "/run/user/1000", the name "wayland-0" becomes "/run/user/1000/wayland-0".
        path = runtime / path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal size is refused too: strcpy also writes the closing zero, so Linux's 108 bytes hold
    // a path of at most 107.
    if (path.native().size() >= sizeof address.sun_path) {
        return "its socket's path is too long";
    }
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string("cannot make a socket: ") + std::strerror(errno);
    }
    const int connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Kept before close, which may overwrite errno.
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

namespace {

// The compositor's name, and SDL's connection to it once a window shows it.
struct LostDisplayWatch {
    std::string Name;
    wl_display* Display = nullptr;
};

int EndOnLostDisplay(void* data, SDL_Event* event) {
    auto& watch = *static_cast<LostDisplayWatch*>(data);
    if (event->type == SDL_WINDOWEVENT && watch.Display == nullptr) {
        SDL_SysWMinfo info;
        // SDL fills the info only for a caller that states its version first.
        SDL_VERSION(&info.version);
        SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_WAYLAND) {
            watch.Display = info.info.wl.display;
        }
    } else if (event->type == SDL_QUIT && watch.Display != nullptr &&
               wl_display_get_error(watch.Display) != 0) {
        std::fprintf(stderr, "falvik: lost the connection to the Wayland display \"%s\"\n",
                     watch.Name.c_str());
        // Skips destructors and exit handlers, which could use the dead connection.
        _exit(1);
    }
    return 1;
}

} // namespace

void EndTheGameWhenTheWaylandDisplayIsLost(const std::string& display) {
    // Static, since SDL keeps the pointer after this returns.
    static LostDisplayWatch watch;
    watch.Name = display;
    SDL_AddEventWatch(EndOnLostDisplay, &watch);
}

} // namespace falvik
