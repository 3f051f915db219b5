#include "platform/base/utf8.h"

namespace falvik {

char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    constexpr char32_t replacement = 0xFFFD;
    const unsigned char lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80)
        return lead;

    // The number of continuation bytes, and the range allowed for the first of
    // them, which is what rules out overlong forms, surrogates and values
    // past U+10FFFF.
    int continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return replacement;
    }

    char32_t codePoint = lead & (0x3F >> continuations);
    for (int i = 0; i < continuations; ++i) {
        if (position >= text.size())
            return replacement;
        const unsigned char next = static_cast<unsigned char>(text[position]);
        if (next < low || next > high)
            return replacement;
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++position;
        low = 0x80;
        high = 0xBF;
    }
    return codePoint;
}

} // namespace falvik
