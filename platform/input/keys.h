#pragma once

#include <cstdint>

namespace falvik {

// Virtual-key codes as the game's key handlers receive them.
using TKey = std::uint16_t;

inline constexpr TKey VK_RETURN = 13;
inline constexpr TKey VK_ESCAPE = 27;
inline constexpr TKey VK_SPACE = 32;
inline constexpr TKey VK_LEFT = 37;
inline constexpr TKey VK_UP = 38;
inline constexpr TKey VK_RIGHT = 39;
inline constexpr TKey VK_DOWN = 40;
inline constexpr TKey VK_F1 = 112; // F1..F12 are 112..123
inline constexpr TKey VK_F2 = 113;
inline constexpr TKey VK_F3 = 114;
inline constexpr TKey VK_F4 = 115;
inline constexpr TKey VK_F7 = 118;
inline constexpr TKey VK_F8 = 119;
inline constexpr TKey VK_F12 = 123;

} // namespace falvik
