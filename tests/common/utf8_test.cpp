/*
 * Checks the encoding of wide text as UTF-8, from the first and last values of the encoded lengths
 * to surrogates, paired or alone, and values beyond Unicode. Each case gives raw numbers, which
 * are turned into a wide string and encoded.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendal {
namespace {

struct Case {
    const char* what;
    std::vector<uint32_t> units;  // wide characters, as raw values
    std::string utf8;
};

std::wstring Wide(const std::vector<uint32_t>& units) {
    std::wstring text;
    // The values above 0xFFFF reach the encoder whole only where wchar_t has 32 bits; a 16-bit one
    // would cut them.
    for (uint32_t u : units) text += wchar_t(u);
    return text;
}

// U+FFFD, the replacement character, expected once for each unit that is no character.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf8Test, EncodesEveryLengthAndReplacesWhatIsNoCharacter) {
    // A surrogate pair joins into one code point: 0xD83C and 0xDCA1 give 0x10000 + (0x3C << 10) +
    // 0xA1 = 0x1F0A1, the same card as the single unit above it.
    const Case cases[] = {
        {"empty", {}, ""},
        {"ASCII, with an embedded NUL and DEL", {'A', 0, '~', 0x7F}, std::string("A\0~\x7F", 4)},
        {"two bytes, first and last", {0x80, 0x7FF}, "\xC2\x80\xDF\xBF"},
        {"three bytes, first, euro sign, last",
         {0x800, 0x20AC, 0xFFFF},
         "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
        {"four bytes, first", {0x10000}, "\xF0\x90\x80\x80"},
        {"four bytes, a playing card", {0x1F0A1}, "\xF0\x9F\x82\xA1"},
        {"the last code point", {0x10FFFF}, "\xF4\x8F\xBF\xBF"},
        {"just above the last code point", {0x110000}, kReplacement},
        {"far above, and negative", {0x7FFFFFFF, 0xFFFFFFFF}, kReplacement + kReplacement},
        {"lone high surrogate between letters", {'a', 0xD800, 'b'}, "a" + kReplacement + "b"},
        {"lone high surrogate at the end", {'a', 0xDBFF}, "a" + kReplacement},
        {"lone low surrogate", {0xDC00, 'b'}, kReplacement + "b"},
        {"low before high is no pair", {0xDFFF, 0xD800}, kReplacement + kReplacement},
        {"two highs, then a low: the second pairs",
         {0xD800, 0xD83C, 0xDCA1},
         kReplacement + "\xF0\x9F\x82\xA1"},
        {"surrogate pair, a playing card", {0xD83C, 0xDCA1}, "\xF0\x9F\x82\xA1"},
        {"surrogate pair, the last code point", {0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        {"a seat's message",
         {'B', 'e', 't', ' ', 0x20AC, '5'},
         "Bet \xE2\x82\xAC"
         "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(Wide(c.units)), c.utf8) << c.what;
    }
}

}  // namespace
}  // namespace quendal
