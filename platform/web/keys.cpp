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

} // namespace

TKey KeyCodeFromDom(std::string_view code) {
    const auto found = std::find_if(KeyCodes.begin(), KeyCodes.end(),
                                    [code](const auto& entry) { return entry.first == code; });
    return found == KeyCodes.end() ? 0 : found->second;
}

} // namespace falvik
