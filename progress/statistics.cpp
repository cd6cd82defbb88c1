#include "progress/statistics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace quendal {
namespace {

constexpr const wchar_t* kCounterLabels[kGameCounterCount] = {
    L"Hands Played", L"Flops Seen",       L"Turns Seen",      L"Rivers Seen",
    L"Showdowns",    L"Won at Showdowns", L"Won w/o Showdown"};

// "whole.tenth", with one sign in front when the value is negative. Values from a damaged file
// may be negative, and the tenth must not carry a second sign ("-1.-5").
std::wstring FormatWholeAndTenth(int64_t whole, int64_t tenth) {
    bool negative = whole < 0 || tenth < 0;
    wchar_t text[48];
    std::swprintf(text, sizeof text / sizeof text[0], L"%s%lld.%lld", negative ? "-" : "",
                  static_cast<long long>(std::llabs(whole)),
                  static_cast<long long>(std::llabs(tenth)));
    return text;
}

}  // namespace

const wchar_t* GameCounterLabel(int index) {
    if (index < 0 || index >= kGameCounterCount) return nullptr;
    return kCounterLabels[index];
}

float NextAveragePlacement(float oldAverage, int32_t place) {
    if (oldAverage == 0.0f) return static_cast<float>(place);
    return (oldAverage + static_cast<float>(place)) * 0.5f;
}

std::wstring FormatCount(int32_t value) {
    return std::to_wstring(value);
}

double WinPercent(const GameCounters& counters) {
    const int32_t hands = counters[kHandsPlayed];
    if (hands == 0) return 0.0;
    const double won = static_cast<double>(counters[kWonAtShowdowns]) +
                       static_cast<double>(counters[kWonWithoutShowdown]);
    return won * 100.0 / static_cast<double>(hands);
}

std::wstring FormatWinPercent(const GameCounters& counters) {
    wchar_t text[64];
    std::swprintf(text, sizeof text / sizeof text[0], L"%.2f", WinPercent(counters));
    return text;
}

std::wstring FormatPercentWon(int32_t won, int32_t entered) {
    if (won == 0 || entered == 0) return L"0.0";
    // 64-bit: a damaged save can hold counts whose thousandfold overflows 32 bits.
    const int64_t w = won;
    const int64_t e = entered;
    const int64_t whole = w * 100 / e;
    const int64_t tenth = w * 1000 / e - whole * 10;
    return FormatWholeAndTenth(whole, tenth);
}

std::wstring FormatAveragePlacement(float placement) {
    double value = placement;
    // Real averages lie between 1 and 6; anything a damaged file holds beyond what a whole
    // number can take is shown at that limit rather than converted out of range.
    if (std::isnan(value)) value = 0.0;
    constexpr double kLimit = 2147483647.0;
    if (value > kLimit) value = kLimit;
    if (value < -kLimit) value = -kLimit;
    const int64_t whole = static_cast<int64_t>(std::trunc(value));
    const int64_t tenth = whole * -10 - static_cast<int64_t>(std::trunc(value * -10.0));
    return FormatWholeAndTenth(whole, tenth);
}

}  // namespace quendal
