// printf-style formatting into the program's wide-character texts. Understood: %d %i %u %x %X
// %c %s %f %% with flags (- 0 + space), width and precision; length modifiers (h l ll L I64) are
// accepted and ignored, so "%Ld" is a plain decimal integer. An argument of the wrong kind is
// converted where that makes sense (a number for %s prints its decimal form, a text for %d
// prints nothing); a missing argument prints nothing. Always "C" locale rules.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quendal::platform {

class FormatArg {
  public:
    enum class Kind : uint8_t { Integer, Unsigned, Real, Text };

    FormatArg(int v) : kind_(Kind::Integer), i_(v) {}
    FormatArg(long v) : kind_(Kind::Integer), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Integer), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Unsigned), u_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Unsigned), u_(v) {}
    FormatArg(unsigned long long v) : kind_(Kind::Unsigned), u_(v) {}
    FormatArg(double v) : kind_(Kind::Real), d_(v) {}
    FormatArg(const wchar_t* v) : kind_(Kind::Text), s_(v ? std::wstring_view(v) : L"") {}
    FormatArg(std::wstring_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::wstring& v) : kind_(Kind::Text), s_(v) {}

    Kind GetKind() const { return kind_; }
    int64_t AsInteger() const;
    uint64_t AsUnsigned() const;
    double AsReal() const;
    std::wstring_view AsText() const { return kind_ == Kind::Text ? s_ : std::wstring_view(); }

  private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    std::wstring_view s_;
};

std::wstring FormatText(std::wstring_view pattern, std::initializer_list<FormatArg> args);

template <class... Args>
std::wstring Format(std::wstring_view pattern, const Args&... args) {
    return FormatText(pattern, {FormatArg(args)...});
}

}  // namespace quendal::platform
