// A whole number's decimal text, wide, exactly as std::to_wstring writes it, made in place: no
// allocation and no trip through the C library's wide formatting, which the simulator would
// otherwise take for nearly every action text it writes.
#pragma once

#include <cstdint>
#include <string_view>

namespace quendal {

class NumberText {
  public:
    explicit NumberText(int64_t n) {
        // Work on the magnitude unsigned so that the most negative value has one too.
        uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        do {
            digits_[--start_] = static_cast<wchar_t>(L'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (n < 0) digits_[--start_] = L'-';
    }
    std::wstring_view View() const {
        return std::wstring_view(digits_ + start_, static_cast<size_t>(kCapacity - start_));
    }

  private:
    static constexpr int kCapacity = 20;  // "-9223372036854775808"
    wchar_t digits_[kCapacity];
    int start_ = kCapacity;
};

}  // namespace quendal
