#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/input/key_path.h"
#include "platform/input/keys.h"
#include "platform/input/pad_layout.h"
#include "platform/time/timer.h"

namespace falvik {

// The one mapping from gamepads to the game's keys, the same for every
// backend. A pad's controls hold keys as a keyboard's keys would:
//   d-pad or stick left / right   ← / →, repeating while held
//   d-pad or stick down           ↓, repeating while held
//   south, east, d-pad up         ↑ (turn)
//   start                         F3 (pause, resume); F2 while no game is in
//                                 progress
//   back                          F1 (help)
//   left / right shoulder         F7 / F8 (smaller / larger)
//   north                         F4 (faster)
//   west                          F2 (new game)
// While the message box is open, south, east and start are Enter, which
// closes it. Nothing is Esc: no button quits.
//
// Every press sends a key-down; the key goes up when the last control that
// holds it (on any pad) lets go. A held arrow repeats as a keyboard's does,
// from the core's own timer, since pads have no auto-repeat of their own.
// The stick holds a direction past StickPress and lets it go below
// StickRelease, so a stick resting near the edge of its dead zone does not
// flutter.
class PadMapping {
public:
    // What decides a key when its control is pressed.
    struct Situation {
        bool MessageBoxOpen = false;
        bool GameInProgress = false; // begun and not over, paused or not
    };

    static constexpr std::chrono::milliseconds RepeatDelay{400};
    static constexpr std::chrono::milliseconds RepeatInterval{50};
    static constexpr double StickPress = 0.5;
    static constexpr double StickRelease = 0.3;

    explicit PadMapping(KeyPath keys);
    ~PadMapping();
    PadMapping(const PadMapping&) = delete;
    PadMapping& operator=(const PadMapping&) = delete;

    void Button(int pad, TPadButton button, bool down, Situation situation);
    // value: -1..1, as TPadAxis says.
    void Axis(int pad, TPadAxis axis, double value);
    // The pad is gone: the keys it held go up.
    void Removed(int pad);
    // Forgets every pad and key without sending anything (the desktop ended).
    void Clear();

private:
    // A control of one pad: a button, or one direction of the stick.
    struct Control {
        int Pad;
        int Which;
        auto operator<=>(const Control&) const = default;
    };
    struct HeldKey {
        int Holders = 0;
        std::unique_ptr<TTimer> Repeat; // for the arrows that repeat
    };

    void Press(Control control, TKey key);
    void Release(Control control);
    void StickDirection(int pad, TPadAxis axis, int direction);

    KeyPath Keys_;
    std::map<Control, TKey> Holding_;               // what each pressed control holds
    std::map<TKey, HeldKey> Held_;                  // the keys held, and by how many
    std::map<std::pair<int, TPadAxis>, int> Stick_; // per pad and axis: -1, 0 or +1
};

} // namespace falvik
