#pragma once

#include <functional>

#include "platform/input/keys.h"

namespace falvik {

// The application's key path: keys made by pads and fingers take it as the
// keyboard's do, through the message box's hold and the pressed-key filter.
struct KeyPath {
    std::function<void(TKey key, bool repeat)> Down;
    std::function<void(TKey key)> Up;
};

} // namespace falvik
