#include "platform/web/keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace falvik {
namespace {

constexpr std::array<std::pair<std::string_view, TKey>, 14> KeyCodes{{
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Escape", VK_ESCAPE},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Space", VK_SPACE},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F7", VK_F7},
    {"F8", VK_F8},
}};

TKey Lookup(std::string_view name) {
    const auto found = std::find_if(KeyCodes.begin(), KeyCodes.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    return found == KeyCodes.end() ? 0 : found->second;
}

} // namespace

TKey KeyCodeFromDom(std::string_view code, std::string_view key) {
    // The keypad's digits are its arrows while Num Lock is off, which the
    // key's name tells ("ArrowLeft" for "Numpad4"), as the desktop's key
    // codes follow Num Lock; with it on they are digits, which the game has
    // no use for.
    if (code.starts_with("Numpad") && code != "NumpadEnter") {
        return code.size() == 7 && std::string_view("2468").find(code[6]) != std::string_view::npos
                   ? Lookup(key)
                   : 0;
    }
    return Lookup(code.empty() ? key : code);
}

} // namespace falvik
