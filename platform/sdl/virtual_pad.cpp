/*
 * Lets a test drive a virtual SDL game controller by writing text lines into a FIFO that an
 * environment variable names. A detached thread turns each line into an SDL user event, and Apply,
 * handed that event, carries the command out. The thread never touches the joystick: the event
 * queue is the only link between the two.
 */
#include "platform/sdl/virtual_pad.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/platform_error.h"

namespace falvik {
namespace {

// Reads the test's lines until it closes the FIFO. The thread is left to run
// (detached): it may sit in open() or read() until the game exits.
void ForwardLines(Uint32 eventType, std::string fifo) {
    std::ifstream lines(fifo);
    for (std::string line; std::getline(lines, line);) {
        SDL_Event event{};
        event.type = eventType;
        // The event owns this string until Apply frees it; an event the queue did not take is
        // freed here.
        event.user.data1 = new std::string(line);
        if (SDL_PushEvent(&event) != 1) {
            delete static_cast<std::string*>(event.user.data1);
        }
    }
}

} // namespace

std::unique_ptr<VirtualPad> VirtualPad::FromEnvironment() {
    const char* fifo = std::getenv("FALVIK_TEST_VIRTUAL_PAD");
    if (fifo == nullptr || *fifo == '\0') {
        return nullptr;
    }
    const Uint32 eventType = SDL_RegisterEvents(1);
    if (eventType == static_cast<Uint32>(-1)) {
        throw PlatformError("cannot make the test's virtual pad: no SDL event left");
    }
    return std::unique_ptr<VirtualPad>(new VirtualPad(eventType, fifo));
}

VirtualPad::VirtualPad(Uint32 eventType, const std::string& fifo) : EventType_(eventType) {
    // Plugged in before the thread starts, so a failure throws with no thread left behind. The
    // thread gets copies of its arguments and may outlive the pad.
    Plug();
    std::thread(ForwardLines, eventType, fifo).detach();
}

VirtualPad::~VirtualPad() {
    Unplug();
}

void VirtualPad::Plug() {
    if (Joystick_ != nullptr) {
        return;
    }
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    // A failed attach and a failed open both end in the null check below.
    Joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (Joystick_ == nullptr) {
        throw PlatformError(std::string("cannot make the test's virtual pad: ") + SDL_GetError());
    }
}

void VirtualPad::Unplug() {
    if (Joystick_ == nullptr) {
        return;
    }
    // Read before closing, while the handle is valid. Detaching needs a device index, which can
    // shift as devices come and go, so the loop finds it by this lasting id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(Joystick_);
    SDL_JoystickClose(Joystick_);
    Joystick_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            static_cast<void>(SDL_JoystickDetachVirtual(index));
        }
    }
}

bool VirtualPad::Apply(const SDL_Event& event) {
    if (event.type != EventType_) {
        return false;
    }
    // Frees the string on every path, even when Plug throws; an event must therefore be applied
    // only once.
    const std::unique_ptr<std::string> line(static_cast<std::string*>(event.user.data1));
    std::istringstream words(*line);
    std::string command;
    std::string name;
    int value = 0;
    // Missing words leave the name empty and the value 0, so "button a 1" presses and "button a"
    // releases.
    words >> command >> name >> value;
    if (command == "plug") {
        Plug();
    } else if (command == "unplug") {
        Unplug();
    } else if (command == "button" && Joystick_ != nullptr) {
        static_cast<void>(SDL_JoystickSetVirtualButton(
            Joystick_, SDL_GameControllerGetButtonFromString(name.c_str()), value));
    } else if (command == "axis" && Joystick_ != nullptr) {
        static_cast<void>(SDL_JoystickSetVirtualAxis(
            Joystick_, SDL_GameControllerGetAxisFromString(name.c_str()), value));
    }
    return true;
}

} // namespace falvik
