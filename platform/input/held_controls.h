#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "platform/input/control.h"
#include "platform/input/key_path.h"
#include "platform/time/timer.h"

namespace falvik {

// The keys the player's controls hold for the form, and the one repeater
// for all of them. A control of a device (a pad by its number, a finger by
// its id, the desktop's buttons as device 0) holds the key it is bound to:
// the key goes down when the first control holds it and up when the last
// lets go. A key bound to repeat is sent again after RepeatDelay, then every
// RepeatInterval, as a keyboard's held key is, whichever control holds it.
// (The keyboard's own keys repeat by the system's auto-repeat.)
class HeldControls {
public:
    static constexpr std::chrono::milliseconds RepeatDelay{400};
    static constexpr std::chrono::milliseconds RepeatInterval{50};

    explicit HeldControls(KeyPath keys);
    ~HeldControls();
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;

    // A control went down; one already down is not pressed again.
    void Press(int device, Control control, Binding binding);
    // It let go: its key goes up if no other control holds it.
    void Release(int device, Control control);
    // It let go without acting (a finger slid off a button): as Release, but
    // the key's release reaches no handler.
    void Cancel(int device, Control control);
    // A pad is gone: what its buttons and stick held is let go.
    void ReleasePad(int pad);
    // Forgets every control and key without sending anything (the desktop
    // ended).
    void Clear();

private:
    struct Holder {
        Control Held;
        int Device = 0;
        auto operator<=>(const Holder&) const = default;
    };
    struct HeldKey {
        int Holders = 0;
        std::unique_ptr<TTimer> Repeat; // for a key bound to repeat
    };

    void LetGo(Holder holder, bool acting);

    KeyPath Keys_;
    std::map<Holder, TKey> Holding_; // what each control down holds
    std::map<TKey, HeldKey> Held_;   // the keys held, and by how many
};

} // namespace falvik
