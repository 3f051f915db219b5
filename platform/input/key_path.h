#pragma once

#include <functional>

#include "platform/input/keys.h"

namespace falvik {

// The application's key path: keys held by pads, fingers and the desktop's
// buttons take it as the keyboard's do, through the message box's hold and
// the pressed-key filter. Forget lets a key go without its release reaching
// a handler (a finger slid off a button: it changed its mind).
struct KeyPath {
    std::function<void(TKey key, bool repeat)> Down;
    std::function<void(TKey key)> Up;
    std::function<void(TKey key)> Forget;
};

} // namespace falvik
