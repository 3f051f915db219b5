#pragma once

#include <cstddef>
#include <string_view>

namespace falvik {

// The code point that starts at text[position], moving position past it. A
// byte that does not begin a well-formed sequence (a stray continuation byte,
// an overlong form, a surrogate, a value beyond U+10FFFF) or a sequence cut
// short yields U+FFFD, and decoding goes on at the first byte not accepted, so
// one bad byte never swallows the valid characters after it.
char32_t NextCodePoint(std::string_view text, std::size_t& position);

} // namespace falvik
