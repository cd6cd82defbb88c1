// What a message may show of text that came from outside (a command-line argument, a script
// line, a line of a file): a bounded excerpt that is safe to print. Control characters (below
// 0x20, 0x7F and U+0080 to U+009F) and bytes that are not well-formed UTF-8 become \xNN, so a
// message can neither move the terminal's cursor nor send it escape sequences, and a long input
// is cut, so a message stays a line. Header only and on the standard library alone, like the
// other helpers here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf8.h"

namespace quendal {

// Characters of an argument, a command or a line shown in a message.
inline constexpr size_t kExcerptLength = 60;
// File and folder names are shown nearly whole: the player has to find what was meant.
inline constexpr size_t kNameExcerptLength = 240;

// At most `limit` characters of `text` (an escaped byte counts as one), then "..." when
// anything was left out. Valid UTF-8 other than control characters is kept as it is.
inline std::string Excerpt(std::string_view text, size_t limit = kExcerptLength) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const auto escape = [&out](uint8_t byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    };
    size_t shown = 0;
    size_t i = 0;
    for (; i < text.size() && shown < limit; ++shown) {
        const uint8_t lead = uint8_t(text[i]);
        uint32_t c = 0;
        const size_t length = DecodeUtf8(text, i, c);
        if (length == 0) {
            escape(lead);
            ++i;
            continue;
        }
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        for (size_t k = 0; k < length; ++k) {
            if (control) {
                escape(uint8_t(text[i + k]));
            } else {
                out += text[i + k];
            }
        }
        i += length;
    }
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace quendal
