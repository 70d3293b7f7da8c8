// Utf8: decoding one code point at a time from a UTF-8 string.
//
//   for (size_t i = 0; i < s.size();) { char32_t c = NextCodepoint(s, i); ... }
//
// Cost: a few compares per byte, no allocation. Broken sequences read as U+FFFD and skip one byte,
// so a bad string never stalls or overruns.
#pragma once

#include <string_view>

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

inline char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return ReplacementCharacter;
    }
    if (i + length > s.size()) {
        ++i;
        return ReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return ReplacementCharacter;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return ReplacementCharacter;
    }
    i += length;
    return c;
}
