/*
 * Reads gamepads through XInput and reports to the core what changed since the last read. A look
 * at every slot, made at the start and on DevicesChanged, finds new pads; a thread timer then
 * polls the connected ones for as long as there are any. Each read compares a slot's state with
 * the one kept for it and passes the differences on as button, stick or removal events.
 */
#include "platform/backends/win32/pads.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/app/desktop_events.h"
#include "platform/backends/win32/window.h"

namespace falvik {
namespace {

struct ButtonBit {
    WORD Bit;
    PadButton Button;
};

// XInput's letters become positions: A is the south button. What has no row here is not reported
// as a button.
constexpr ButtonBit Buttons[] = {
    {XINPUT_GAMEPAD_A, PadButton::South},
    {XINPUT_GAMEPAD_B, PadButton::East},
    {XINPUT_GAMEPAD_X, PadButton::West},
    {XINPUT_GAMEPAD_Y, PadButton::North},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::DpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::DpadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::DpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::DpadRight},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
    {XINPUT_GAMEPAD_START, PadButton::Start},
    {XINPUT_GAMEPAD_BACK, PadButton::Back},
};

// A SHORT reaches one step further down than up: 32767 gives 1, while -32768 would fall just below
// -1 and is clamped.
double AxisValue(SHORT value) {
    return std::max(-1.0, value / 32767.0);
}

// The pads whose timer the system calls back (a thread timer has no data).
XInputPads* Polling = nullptr;

void CALLBACK OnPollTimer(HWND, UINT, UINT_PTR, DWORD) {
    try {
        if (Polling != nullptr) {
            Polling->Poll();
        }
    } catch (...) {
        // An exception must not pass through the system's code that called this.
        FailInCallback(std::current_exception());
    }
}

} // namespace

// Lists only differences: with A held in both states and START newly down, the result is one
// change, for Start. Of the sticks, only the left one is compared.
std::vector<PadChange> PadChangesFromXInput(const XINPUT_GAMEPAD& before,
                                            const XINPUT_GAMEPAD& now) {
    std::vector<PadChange> changes;
    for (const ButtonBit& button : Buttons) {
        const bool down = (now.wButtons & button.Bit) != 0;
        if (down != ((before.wButtons & button.Bit) != 0)) {
            changes.push_back({.Button = button.Button, .Down = down});
        }
    }
    if (now.sThumbLX != before.sThumbLX) {
        changes.push_back(
            {.IsAxis = true, .Axis = PadAxis::LeftX, .Value = AxisValue(now.sThumbLX)});
    }
    if (now.sThumbLY != before.sThumbLY) {
        // Negated after the conversion: XInput's -32768 (full down) is 1.
        changes.push_back(
            {.IsAxis = true, .Axis = PadAxis::LeftY, .Value = -AxisValue(now.sThumbLY)});
    }
    return changes;
}

// XInput stays loaded until the program ends: its first read starts a
// thread of its own (Wine's does), and unloading the library under that
// thread crashed the program as it ended.
XInputPads::XInputPads(DesktopEvents& events) : Events_(events) {
    // The newest first; the oldest is on every system since Vista.
    HMODULE library = nullptr;
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        library = LoadLibraryW(name);
        if (library != nullptr) {
            break;
        }
    }
    if (library != nullptr) {
        // Through void (*)(): FARPROC is any function, which the compiler
        // would otherwise flag as an incompatible cast.
        GetState_ = reinterpret_cast<GetStateFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "XInputGetState")));
    }
    Polling = this;
}

XInputPads::~XInputPads() {
    if (Timer_ != 0) {
        KillTimer(nullptr, Timer_);
    }
    if (Polling == this) {
        Polling = nullptr;
    }
}

// Tries every slot, so this is what finds a newly connected pad; without XInput the game simply
// has none.
void XInputPads::Look() {
    if (GetState_ == nullptr) {
        return;
    }
    for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
        Read(slot);
    }
    PollWhileConnected();
}

// Reads only the slots known to hold a pad; an empty one waits for the next Look.
void XInputPads::Poll() {
    for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
        if (Last_[slot]) {
            Read(slot);
        }
    }
    PollWhileConnected();
}

void XInputPads::Read(DWORD slot) {
    XINPUT_STATE state{};
    if (GetState_(slot, &state) != ERROR_SUCCESS) {
        if (Last_[slot]) {
            Last_[slot].reset();
            Events_.PadRemoved(static_cast<int>(slot));
        }
        return;
    }
    // A pad seen for the first time is compared with one at rest, so a button already held is
    // reported as pressed.
    const XINPUT_GAMEPAD before = Last_[slot].value_or(XINPUT_GAMEPAD{});
    // Stored before the events go out, so a read made while one is being handled does not report
    // the same changes again.
    Last_[slot] = state.Gamepad;
    for (const PadChange& change : PadChangesFromXInput(before, state.Gamepad)) {
        if (change.IsAxis) {
            Events_.PadAxisMoved(static_cast<int>(slot), change.Axis, change.Value);
        } else {
            Events_.PadButtonChanged(static_cast<int>(slot), change.Button, change.Down);
        }
    }
}

void XInputPads::PollWhileConnected() {
    const bool connected = std::any_of(std::begin(Last_), std::end(Last_),
                                       [](const auto& pad) { return pad.has_value(); });
    // Timer_ is 0 while no timer runs, which keeps each poll from starting another.
    if (connected && Timer_ == 0) {
        Timer_ = SetTimer(nullptr, 0, PollMilliseconds, &OnPollTimer);
    } else if (!connected && Timer_ != 0) {
        KillTimer(nullptr, Timer_);
        Timer_ = 0;
    }
}

} // namespace falvik
