/*
 * Counts, for each key, the controls that hold it, so that several controls bound to one key act
 * as a single held key. Press records the control in Holding_ and raises the key's count in Held_;
 * Release, Cancel and ReleasePad go through LetGo, which undoes both. The two maps must change
 * together, because LetGo uses the entry it looks up in Held_ without checking that it exists.
 */
#include "platform/input/held_controls.h"

#include <utility>
#include <vector>

namespace falvik {

HeldControls::HeldControls(KeyPath keys) : Keys_(std::move(keys)) {}

HeldControls::~HeldControls() = default;

// The state is settled before the key is sent: the key's handler finds the
// controls as they are.
void HeldControls::Press(int device, Control control, Binding binding) {
    const Holder holder{control, device};
    if (binding.Key == 0 || Holding_.count(holder) != 0) {
        return;
    }
    // Kept so that letting go frees the key that was pressed, even if the control is bound to
    // another by then.
    Holding_[holder] = binding.Key;
    HeldKey& held = Held_[binding.Key];
    ++held.Holders;
    if (binding.Repeats) {
        if (!held.Repeat) {
            held.Repeat = std::make_unique<TTimer>();
            TTimer* repeat = held.Repeat.get();
            repeat->OnTimer = [this, repeat, key = binding.Key] {
                // The first tick, after 400 ms, shortens the interval to 50 ms for those that
                // follow.
                repeat->SetInterval(RepeatInterval.count());
                Keys_.Down(key, true);
            };
        }
        // A press starts the delay afresh, as a key newly pressed does.
        held.Repeat->SetEnabled(false);
        held.Repeat->SetInterval(RepeatDelay.count());
        held.Repeat->SetEnabled(true);
    }
    Keys_.Down(binding.Key, false);
}

void HeldControls::Release(int device, Control control) {
    LetGo({control, device}, true);
}

void HeldControls::Cancel(int device, Control control) {
    LetGo({control, device}, false);
}

void HeldControls::ReleasePad(int pad) {
    // Collected first, because LetGo erases from Holding_ and would invalidate the loop's
    // iterator.
    std::vector<Holder> held;
    for (const auto& [holder, key] : Holding_) {
        const bool ofAPad = holder.Held.Source == Control::Kind::PadButton ||
                            holder.Held.Source == Control::Kind::Stick;
        if (ofAPad && holder.Device == pad) {
            held.push_back(holder);
        }
    }
    for (const Holder& holder : held) {
        LetGo(holder, true);
    }
}

void HeldControls::Clear() {
    Holding_.clear();
    Held_.clear();
}

void HeldControls::LetGo(Holder holder, bool acting) {
    const auto holding = Holding_.find(holder);
    if (holding == Holding_.end()) {
        return;
    }
    const TKey key = holding->second;
    Holding_.erase(holding);
    const auto held = Held_.find(key);
    // With two holders the first to let go leaves 1 and sends nothing.
    if (--held->second.Holders > 0) {
        return;
    }
    // Destroys the key's repeat timer too, before the release is sent.
    Held_.erase(held);
    if (acting) {
        Keys_.Up(key);
    } else {
        Keys_.Forget(key);
    }
}

} // namespace falvik
