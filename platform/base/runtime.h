#pragma once

#include <cstdint>
#include <string>

namespace falvik {

// The number truncated toward zero, never rounded.
inline int Trunc(double value) {
    return static_cast<int>(value);
}

// Plain decimal, without leading zeros or spaces.
inline std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

} // namespace falvik
