/*
 * Builds a wide text from a printf-like pattern and a list of typed arguments. FormatText walks
 * the pattern once, gathers flags, width and precision in a Directive and chooses by the
 * conversion letter. Numbers go to AppendNumber, which hands a rebuilt narrow pattern to snprintf;
 * characters and strings go through AppendPadded. Since each FormatArg knows its kind, a letter
 * that does not suit its argument leads to a conversion or to no output, not to a misread
 * argument.
 */
#include "platform/format.h"

#include <cstdio>
#include <string>

namespace quendal::platform {

int64_t FormatArg::AsInteger() const {
    switch (kind_) {
        case Kind::Integer:
            return i_;
        case Kind::Unsigned:
            return int64_t(u_);
        case Kind::Real:
            // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
            return int64_t(d_);
        case Kind::Text:
            break;
    }
    return 0;
}

uint64_t FormatArg::AsUnsigned() const {
    switch (kind_) {
        case Kind::Integer:
            // A negative value wraps to 64 bits, so -1 printed with x gives sixteen f digits.
            return uint64_t(i_);
        case Kind::Unsigned:
            return u_;
        case Kind::Real:
            // Goes through int64_t because C++ defines no direct conversion of a negative double
            // to an unsigned type; -1.0 becomes 2^64 - 1.
            return uint64_t(int64_t(d_));
        case Kind::Text:
            break;
    }
    return 0;
}

double FormatArg::AsReal() const {
    switch (kind_) {
        case Kind::Integer:
            return double(i_);
        case Kind::Unsigned:
            return double(u_);
        case Kind::Real:
            return d_;
        case Kind::Text:
            break;
    }
    return 0;
}

namespace {

constexpr int kMaxWidth = 512;  // keeps a silly width from making a huge text

// -1 marks a number that was not given, since a precision of 0 is a real request: %.0f prints no
// decimals.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
};

void AppendNarrow(std::wstring& out, const char* s) {
    while (*s) out.push_back(wchar_t(static_cast<unsigned char>(*s++)));
}

// A number through the C library's own printf, with the pattern's flags, width and precision.
void AppendNumber(std::wstring& out, const Directive& directive, const char* conversion,
                  const FormatArg& arg) {
    std::string fmt = "%" + directive.flags;
    if (directive.width >= 0) fmt += std::to_string(directive.width);
    if (directive.precision >= 0) fmt += "." + std::to_string(directive.precision);
    fmt += conversion;
    // Width and precision are at most kMaxWidth. The longest number is the largest double with
    // %.512f: a sign, 309 digits, the point and 512 decimals make 823 characters, which fit in
    // 912.
    char buffer[kMaxWidth + 400];
    // The last letter decides the type passed, which must match the length in fmt: lld takes a
    // long long, llu and llx an unsigned long long, the remaining letters a double.
    const char c = fmt.back();
    if (c == 'd') {
        std::snprintf(buffer, sizeof buffer, fmt.c_str(), (long long)arg.AsInteger());
    } else if (c == 'u' || c == 'x' || c == 'X') {
        std::snprintf(buffer, sizeof buffer, fmt.c_str(), (unsigned long long)arg.AsUnsigned());
    } else {
        std::snprintf(buffer, sizeof buffer, fmt.c_str(), arg.AsReal());
    }
    AppendNarrow(out, buffer);
}

// Of the flags only '-' matters here, and padding is always spaces: "ab" at width 5 gets three of
// them, before it or, with '-', after it. Longer text is not cut.
void AppendPadded(std::wstring& out, const Directive& directive, std::wstring_view text) {
    const int pad = directive.width > int(text.size()) ? directive.width - int(text.size()) : 0;
    const bool left = directive.flags.find('-') != std::string::npos;
    if (!left) out.append(size_t(pad), L' ');
    out.append(text);
    if (left) out.append(size_t(pad), L' ');
}

}  // namespace

std::wstring FormatText(std::wstring_view pattern, std::initializer_list<FormatArg> args) {
    std::wstring out;
    const FormatArg* next = args.begin();
    const FormatArg* end = args.end();
    size_t i = 0;
    while (i < pattern.size()) {
        const wchar_t c = pattern[i];
        if (c != L'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Remembered so that an unfinished or unknown conversion can be copied out as written.
        const size_t start = i++;
        Directive directive;
        while (i < pattern.size() &&
               std::wstring_view(L"-0+ #").find(pattern[i]) != std::wstring_view::npos) {
            // A repeated flag is kept once, so at most five reach the rebuilt pattern.
            if (directive.flags.find(char(pattern[i])) == std::string::npos) {
                directive.flags.push_back(char(pattern[i]));
            }
            ++i;
        }
        auto readNumber = [&](int& value) {
            value = 0;
            while (i < pattern.size() && pattern[i] >= L'0' && pattern[i] <= L'9') {
                // Once the cap is reached further digits are skipped but not added, so a long
                // number cannot overflow: 511 grows to 5119 at most, then is cut to 512.
                if (value < kMaxWidth) value = value * 10 + int(pattern[i] - L'0');
                ++i;
            }
            if (value > kMaxWidth) value = kMaxWidth;
        };
        // A leading 0 was already taken as a flag, so %05d has flag 0 and width 5. The digit test
        // matters because readNumber sets its value to 0, which would lose the -1.
        if (i < pattern.size() && pattern[i] >= L'1' && pattern[i] <= L'9')
            readNumber(directive.width);
        if (i < pattern.size() && pattern[i] == L'.') {
            ++i;
            // A point without digits gives precision 0, as in printf.
            readNumber(directive.precision);
        }
        // Length modifiers change nothing here: every argument already carries its own type.
        if (pattern.substr(i, 3) == L"I64" || pattern.substr(i, 3) == L"I32") {
            i += 3;
        } else {
            while (i < pattern.size() &&
                   std::wstring_view(L"hlLqjzt").find(pattern[i]) != std::wstring_view::npos) {
                ++i;
            }
        }
        if (i >= pattern.size()) {
            out.append(pattern.substr(start));  // an unfinished conversion stays as written
            break;
        }
        const wchar_t conv = pattern[i++];
        if (conv == L'%') {
            out.push_back(L'%');
            continue;
        }
        const bool known =
            std::wstring_view(L"diuxXcsSfFeEgG").find(conv) != std::wstring_view::npos;
        // Takes no argument, so the next conversion gets it: "%y %d" with 7 gives "%y 7".
        if (!known) {
            out.append(pattern.substr(start, i - start));
            continue;
        }
        if (next == end) continue;  // a missing argument prints nothing
        // Taken even when the conversion then prints nothing, which keeps later arguments in step:
        // "%d %s" with the texts "a" and "b" gives " b".
        const FormatArg& arg = *next++;
        switch (conv) {
            case L'd':
            case L'i':
                if (arg.GetKind() != FormatArg::Kind::Text)
                    AppendNumber(out, directive, "lld", arg);
                break;
            case L'u':
                if (arg.GetKind() != FormatArg::Kind::Text)
                    AppendNumber(out, directive, "llu", arg);
                break;
            case L'x':
                if (arg.GetKind() != FormatArg::Kind::Text)
                    AppendNumber(out, directive, "llx", arg);
                break;
            case L'X':
                if (arg.GetKind() != FormatArg::Kind::Text)
                    AppendNumber(out, directive, "llX", arg);
                break;
            case L'c': {
                wchar_t ch = 0;
                if (arg.GetKind() == FormatArg::Kind::Text) {
                    if (!arg.AsText().empty()) ch = arg.AsText()[0];
                } else {
                    ch = wchar_t(arg.AsInteger());
                }
                // A zero character or an empty text prints nothing, not even the padding.
                if (ch != 0) AppendPadded(out, directive, std::wstring_view(&ch, 1));
                break;
            }
            case L's':
            case L'S': {
                std::wstring text;
                // A number is first written plainly, with an empty Directive; precision and width
                // then apply to its text, so %5.2s with 1234 gives three spaces and "12".
                switch (arg.GetKind()) {
                    case FormatArg::Kind::Text:
                        text = arg.AsText();
                        break;
                    case FormatArg::Kind::Integer:
                        AppendNumber(text, {}, "lld", arg);
                        break;
                    case FormatArg::Kind::Unsigned:
                        AppendNumber(text, {}, "llu", arg);
                        break;
                    case FormatArg::Kind::Real:
                        AppendNumber(text, {}, "g", arg);
                        break;
                }
                if (directive.precision >= 0 && size_t(directive.precision) < text.size()) {
                    text.resize(size_t(directive.precision));
                }
                AppendPadded(out, directive, text);
                break;
            }
            // The floating-point letters end here. An integer argument is converted by AsReal, so
            // %.1f with 3 prints 3.0.
            default: {
                if (arg.GetKind() == FormatArg::Kind::Text) break;
                const char conversion[2] = {char(conv), 0};
                AppendNumber(out, directive, conversion, arg);
                break;
            }
        }
    }
    return out;
}

}  // namespace quendal::platform
