#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>

namespace falvik {

// For the end-to-end tests only: a game controller made by SDL itself,
// plugged in when FALVIK_TEST_VIRTUAL_PAD names a FIFO, and played by the
// lines a test writes into it:
//   button NAME 1|0     (NAME: a, b, x, y, back, start, leftshoulder,
//                        rightshoulder, dpup, dpdown, dpleft, dpright)
//   axis NAME VALUE     (NAME: leftx, lefty; VALUE: -32768..32767)
//   unplug | plug
// A thread reads the FIFO and hands each line to the loop as an SDL event;
// the loop applies it to the pad, which SDL then reports as a real pad's.
class VirtualPad {
public:
    // Empty unless the environment asks for it; raises PlatformError when
    // SDL cannot make the pad.
    static std::unique_ptr<VirtualPad> FromEnvironment();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Applies a line of the test's; false for an event that is not one.
    bool Apply(const SDL_Event& event);

private:
    VirtualPad(Uint32 eventType, const std::string& fifo);
    void Plug();
    void Unplug();

    Uint32 EventType_;
    SDL_Joystick* Joystick_ = nullptr;
};

} // namespace falvik
