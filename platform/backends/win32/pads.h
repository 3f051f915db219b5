#pragma once

#include "platform/backends/win32/api.h"

#include <xinput.h>

#include <optional>
#include <vector>

#include "platform/app/desktop_events.h"
#include "platform/input/pad_layout.h"

namespace falvik {

// A change of an XInput pad's state, in the core's standard layout.
struct PadChange {
    bool IsAxis = false;
    PadButton Button = PadButton::South; // a button's
    bool Down = false;
    PadAxis Axis = PadAxis::LeftX; // an axis's, -1..1
    double Value = 0;
    bool operator==(const PadChange&) const = default;
};

// What changed from one state of a pad to the next: its buttons, and its left
// stick (XInput's Y grows upward; the core's downward).
std::vector<PadChange> PadChangesFromXInput(const XINPUT_GAMEPAD& before,
                                            const XINPUT_GAMEPAD& now);

// The XInput pads (user slots 0..3, which are their numbers for the core).
// XInput is loaded at run time: a system without it plays by keys. XInput
// reports nothing by itself, so the connected pads are read at a steady pace
// while there are any; with none, nothing is polled: the slots are looked at
// once at the start and again whenever the system says its devices changed
// (WM_DEVICECHANGE), as it does when a pad is plugged in.
class XInputPads {
public:
    // What the pads do goes to events.
    explicit XInputPads(DesktopEvents& events);
    ~XInputPads();
    XInputPads(const XInputPads&) = delete;
    XInputPads& operator=(const XInputPads&) = delete;

    // Looks at every slot: a pad plugged in starts the polling.
    void Look();
    // Reads the connected pads (the polling timer's tick).
    void Poll();

    static constexpr UINT PollMilliseconds = 16;

private:
    using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
    void Read(DWORD slot);
    void PollWhileConnected();

    DesktopEvents& Events_;
    GetStateFunction GetState_ = nullptr;
    std::optional<XINPUT_GAMEPAD> Last_[XUSER_MAX_COUNT]; // empty: not connected
    UINT_PTR Timer_ = 0;
};

} // namespace falvik
