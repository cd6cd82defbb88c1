// Wide text to UTF-8, for the window system's titles and message boxes and for the simulator's
// printed output, and back. Header only and on the standard library alone, so that the platform
// layer and the game's core can both use it without either depending on the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace quendal {

// Each wide character is one code point (wchar_t is 32-bit here); a high surrogate directly
// followed by a low one is still taken as the UTF-16 pair it is, so text from a 16-bit source
// comes out right. What is no character (a lone surrogate, a value above U+10FFFF or a negative
// one) becomes U+FFFD, the replacement character, so the output is always valid UTF-8.
inline std::string ToUtf8(std::wstring_view text) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Through the unsigned type of the same width, so a 16-bit unit never sign-extends.
        uint32_t c = uint32_t(std::make_unsigned_t<wchar_t>(text[i]));
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const uint32_t next = uint32_t(std::make_unsigned_t<wchar_t>(text[i + 1]));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The well-formed UTF-8 sequence that starts at text[at]: its length in bytes, with its code
// point in `c`; 0 when the byte there starts none (an overlong form, a surrogate, a value above
// U+10FFFF, a sequence cut short).
inline size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& c) {
    const uint32_t lead = uint8_t(text[at]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool good = length > 0 && at + length <= text.size();
    for (size_t k = 1; good && k < length; ++k) {
        const uint32_t next = uint8_t(text[at + k]);
        good = (next & 0xC0) == 0x80;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    good = good && c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    return good ? length : 0;
}

// UTF-8 to wide text, for messages that carry file names: a byte that does not start or continue
// a well-formed sequence (an overlong form, a surrogate, a value above U+10FFFF) becomes U+FFFD.
inline std::wstring FromUtf8(std::string_view text) {
    constexpr wchar_t kReplacement = 0xFFFD;
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const size_t length = DecodeUtf8(text, i, c);
        out += length > 0 ? wchar_t(c) : kReplacement;
        i += length > 0 ? length : 1;
    }
    return out;
}

}  // namespace quendal
