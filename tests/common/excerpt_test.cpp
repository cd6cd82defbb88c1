/*
 * Checks that text to be shown in a message comes out printable and short: control characters and
 * bytes that are not valid UTF-8 become \xNN, and what exceeds the limit is cut and marked with
 * "...".
 */
#include "common/excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace quendal {
namespace {

TEST(ExcerptTest, ControlCharactersAndBytesThatAreNoUtf8AreEscaped) {
    struct Case {
        const char* what;
        // A std::string rather than a char pointer, so that the case with an embedded NUL keeps
        // all its 10 bytes.
        std::string text;
        std::string shown;
    };
    // Some literals are split because a \x escape takes every hex digit after it: "\x9B2" would be
    // read as one escape.
    const Case cases[] = {
        {"empty", "", ""},
        {"plain text, quotes and a backslash kept", "tap 1 'x' a\\b", "tap 1 'x' a\\b"},
        {"a terminal escape sequence", "\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {"line ends, tab, NUL and DEL", std::string("a\nb\rc\td\0e\x7F", 10),
         "a\\x0Ab\\x0Dc\\x09d\\x00e\\x7F"},
        {"UTF-8 of every length kept", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x82\xA1",
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x82\xA1"},
        {"a C1 control (CSI) is a control character too",
         "a\xC2\x9B"
         "2Jb",
         "a\\xC2\\x9B2Jb"},
        {"U+00A0, just past the C1 controls, is kept", "\xC2\xA0", "\xC2\xA0"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a sequence cut short by the end", "ok\xE2\x82", "ok\\xE2\\x82"},
        {"a sequence cut short by a letter", "\xE2\x82z", "\\xE2\\x82z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Excerpt(c.text), c.shown) << c.what;
    }
}

TEST(ExcerptTest, LongTextIsCutAtTheLimitInCharacters) {
    const std::string sixty(60, 'a');
    EXPECT_EQ(Excerpt(sixty), sixty);
    // Exactly 60 characters pass untouched; the 61st is what brings the cut and the dots.
    EXPECT_EQ(Excerpt(sixty + "b"), sixty + "...");
    // A character of several bytes counts once, and so does an escaped byte.
    std::string euros;
    for (int i = 0; i < 60; ++i) euros += "\xE2\x82\xAC";
    EXPECT_EQ(Excerpt(euros), euros);
    EXPECT_EQ(Excerpt(euros + "\xE2\x82\xAC"), euros + "...");
    std::string escaped;
    for (int i = 0; i < 60; ++i) escaped += "\\x0A";
    // 61 newlines give 60 escapes of four characters each, then the dots: the limit counts
    // characters of the input, not of the output.
    EXPECT_EQ(Excerpt(std::string(61, '\n')), escaped + "...");
    // The limit can be chosen; a long input is never copied whole.
    EXPECT_EQ(Excerpt("abcdef", 3), "abc...");
    EXPECT_EQ(Excerpt(std::string(1 << 20, 'x'), kNameExcerptLength).size(),
              kNameExcerptLength + 3);
}

}  // namespace
}  // namespace quendal
