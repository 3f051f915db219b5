/*
 * Turns pad buttons and stick movements into held keys. Button and Axis reduce their input to a
 * numbered control of one pad, and Press and Release keep Holding_ (control to key) and Held_ (key
 * to count of holders) in step. A key goes up only when its count reaches 0, so the d-pad and the
 * stick can hold the same arrow together. Stick_ remembers each axis's direction between reports,
 * which lets Axis act on changes alone.
 */
#include "platform/input/pad_mapping.h"

#include <utility>
#include <vector>

namespace falvik {
namespace {

// The stick's directions are controls of their own, numbered past the buttons.
constexpr int FirstStickControl = 100;

// Gives each axis two neighbouring numbers: an axis of value 0 gets 100 for its negative side and
// 101 for its positive one, the next axis 102 and 103.
int StickControl(TPadAxis axis, int direction) {
    return FirstStickControl + 2 * static_cast<int>(axis) + (direction > 0 ? 1 : 0);
}

// The key a stick direction holds; 0 for none (up on the stick does not turn:
// a thumb pushing down or across drifts up too easily).
TKey StickKey(TPadAxis axis, int direction) {
    if (axis == TPadAxis::LeftX) {
        return direction < 0 ? VK_LEFT : VK_RIGHT;
    }
    return direction > 0 ? VK_DOWN : 0;
}

TKey ButtonKey(TPadButton button, PadMapping::Situation situation) {
    const bool closes =
        button == TPadButton::South || button == TPadButton::East || button == TPadButton::Start;
    // Tested before the switch, which would otherwise give these buttons their playing keys while
    // the box is open.
    if (situation.MessageBoxOpen && closes) {
        return VK_RETURN;
    }
    switch (button) {
    case TPadButton::South:
    case TPadButton::East:
    case TPadButton::DpadUp:
        return VK_UP;
    case TPadButton::DpadDown:
        return VK_DOWN;
    case TPadButton::DpadLeft:
        return VK_LEFT;
    case TPadButton::DpadRight:
        return VK_RIGHT;
    case TPadButton::Start:
        return situation.GameInProgress ? VK_F3 : VK_F2;
    case TPadButton::Back:
        return VK_F1;
    case TPadButton::LeftShoulder:
        return VK_F7;
    case TPadButton::RightShoulder:
        return VK_F8;
    case TPadButton::North:
        return VK_F4;
    case TPadButton::West:
        return VK_F2;
    }
    return 0;
}

// The turn key is left out, so holding it turns once for each press.
bool Repeats(TKey key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN;
}

} // namespace

PadMapping::PadMapping(KeyPath keys) : Keys_(std::move(keys)) {}

PadMapping::~PadMapping() = default;

void PadMapping::Button(int pad, TPadButton button, bool down, Situation situation) {
    const Control control{pad, static_cast<int>(button)};
    if (!down) {
        // The situation plays no part here: Release sends up the key stored at the press. A button
        // pressed as Enter to close the message box therefore releases Enter, though it would now
        // mean another key.
        Release(control);
    } else if (!Holding_.count(control)) {
        Press(control, ButtonKey(button, situation));
    }
}

void PadMapping::Axis(int pad, TPadAxis axis, double value) {
    const int direction = Stick_[{pad, axis}];
    // Positive while the stick is still on the held side. Held at +1, a value of 0.4 gives 0.4 and
    // changes nothing; 0.2 falls below StickRelease and lets go; -0.6 gives -0.6 and goes straight
    // over to -1. From rest, 0.4 is short of StickPress and stays 0.
    const double away = direction == 0 ? 0.0 : value * direction; // towards the held side
    if (direction != 0 && away >= StickRelease) {
        return;
    }
    if (value >= StickPress) {
        StickDirection(pad, axis, 1);
    } else if (value <= -StickPress) {
        StickDirection(pad, axis, -1);
    } else {
        StickDirection(pad, axis, 0);
    }
}

void PadMapping::StickDirection(int pad, TPadAxis axis, int direction) {
    // Stored before any key is sent, so that an axis report arriving from within a key's handler
    // is compared with the new direction.
    const int before = std::exchange(Stick_[{pad, axis}], direction);
    if (before == direction) {
        return;
    }
    // The old side goes first, so a stick thrown from left to right sends the left key up before
    // the right key down.
    if (before != 0) {
        Release({pad, StickControl(axis, before)});
    }
    if (direction != 0) {
        // Stick up has no key and is never recorded, so its later Release finds nothing and
        // returns.
        if (const TKey key = StickKey(axis, direction); key != 0) {
            Press({pad, StickControl(axis, direction)}, key);
        }
    }
}

void PadMapping::Removed(int pad) {
    // Collected first, because Release erases from Holding_ while the loop would still be walking
    // it.
    std::vector<Control> held;
    for (const auto& [control, key] : Holding_) {
        if (control.Pad == pad) {
            held.push_back(control);
        }
    }
    std::erase_if(Stick_, [pad](const auto& entry) { return entry.first.first == pad; });
    for (const Control& control : held) {
        Release(control);
    }
}

void PadMapping::Clear() {
    Holding_.clear();
    Held_.clear();
    Stick_.clear();
}

// The state is settled before the key is sent: a key's handler may run the
// message loop (the help box), which reports more of the pads' events here.
void PadMapping::Press(Control control, TKey key) {
    if (key == 0) {
        return;
    }
    Holding_[control] = key;
    HeldKey& held = Held_[key];
    ++held.Holders;
    if (Repeats(key)) {
        if (!held.Repeat) {
            held.Repeat = std::make_unique<TTimer>();
            TTimer* repeat = held.Repeat.get();
            repeat->OnTimer = [this, repeat, key] {
                repeat->SetInterval(RepeatInterval.count());
                Keys_.Down(key, true);
            };
        }
        // A press starts the delay afresh, as a key newly pressed does.
        held.Repeat->SetEnabled(false);
        held.Repeat->SetInterval(RepeatDelay.count());
        held.Repeat->SetEnabled(true);
    }
    Keys_.Down(key, false);
}

void PadMapping::Release(Control control) {
    const auto holding = Holding_.find(control);
    if (holding == Holding_.end()) {
        return;
    }
    const TKey key = holding->second;
    Holding_.erase(holding);
    const auto held = Held_.find(key);
    if (--held->second.Holders > 0) {
        return;
    }
    // Takes the repeat timer with it, before the key-up runs a handler.
    Held_.erase(held);
    Keys_.Up(key);
}

} // namespace falvik
