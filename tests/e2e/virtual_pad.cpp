// Loaded into the game by the pad tests (LD_PRELOAD), never part of the game:
// a game controller made by SDL itself, plugged in once the game has started
// SDL's controllers, and played by the lines a test writes into the FIFO that
// FALVIK_TEST_VIRTUAL_PAD names:
//   button NAME 1|0     (NAME: a, b, x, y, back, start, leftshoulder,
//                        rightshoulder, dpup, dpdown, dpleft, dpright)
//   axis NAME VALUE     (NAME: leftx, lefty; VALUE: -32768..32767)
//   unplug | plug
// SDL then reports the pad to the game as a real one. A thread of the pad's
// own reads the FIFO; SDL's joystick calls take SDL's joystick lock, so they
// may be made from it while the game's loop reads the pads.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

SDL_Joystick* Joystick = nullptr;

void Plug() {
    if (Joystick != nullptr) {
        return;
    }
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    Joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (Joystick == nullptr) {
        std::fprintf(stderr, "virtual pad: SDL made no pad: %s\n", SDL_GetError());
        return;
    }
    // The next line is played once the game has taken the pad, as a player
    // presses a button of a pad the game has seen.
    const SDL_JoystickID id = SDL_JoystickInstanceID(Joystick);
    for (int wait = 0; wait < 500 && SDL_GameControllerFromInstanceID(id) == nullptr; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Unplug() {
    if (Joystick == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(Joystick);
    SDL_JoystickClose(Joystick);
    Joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            static_cast<void>(SDL_JoystickDetachVirtual(index));
        }
    }
}

// Waits until the game's loop has read what the pad now holds: SDL reads a
// virtual pad's state when the loop asks for events, so a press let go again
// before that would never be seen, as no real pad's press is lost.
template <class Read> void UntilRead(Read read, int value) {
    for (int wait = 0; wait < 5000 && read() != value; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Apply(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    std::string name;
    int value = 0;
    words >> command >> name >> value;
    if (command == "plug") {
        Plug();
    } else if (command == "unplug") {
        Unplug();
    } else if (command == "button" && Joystick != nullptr) {
        const int button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (SDL_JoystickSetVirtualButton(Joystick, button, value) == 0) {
            UntilRead([button] { return int{SDL_JoystickGetButton(Joystick, button)}; }, value);
        }
    } else if (command == "axis" && Joystick != nullptr) {
        const int axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (SDL_JoystickSetVirtualAxis(Joystick, axis, value) == 0) {
            UntilRead([axis] { return int{SDL_JoystickGetAxis(Joystick, axis)}; }, value);
        }
    }
}

// Waits for the game to start SDL's controllers, plugs the pad in, then
// plays the test's lines until it closes the FIFO. Left to run (detached): it
// may sit in open() or read() until the game exits.
void Play(std::string fifo) {
    while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Plug();
    std::ifstream lines(fifo);
    for (std::string line; std::getline(lines, line);) {
        Apply(line);
    }
}

__attribute__((constructor)) void Start() {
    const char* fifo = std::getenv("FALVIK_TEST_VIRTUAL_PAD");
    if (fifo != nullptr && *fifo != '\0') {
        std::thread(Play, std::string(fifo)).detach();
    }
}

} // namespace
