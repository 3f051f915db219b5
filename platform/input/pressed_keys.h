#pragma once

#include <set>

#include "platform/input/keys.h"

namespace falvik {

// The keys whose key-down a window received. A key-up is passed on only for
// those: the release of a key pressed elsewhere (the Enter that closed the
// message box) reaches no handler.
class PressedKeys {
public:
    void Press(TKey key) { Keys_.insert(key); }
    bool Holds(TKey key) const { return Keys_.count(key) != 0; }
    // True when the window saw the key go down; the key is forgotten either way.
    bool Release(TKey key) { return Keys_.erase(key) != 0; }
    void Clear() { Keys_.clear(); }

private:
    std::set<TKey> Keys_;
};

} // namespace falvik
