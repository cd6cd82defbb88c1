// The shell's fixed values: window class and title, the commands, and the refusal shown on a
// device whose screen the game was not made for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace quendal::app {

inline constexpr wchar_t kWindowClass[] = L"QUENDAL";
inline constexpr wchar_t kWindowTitle[] = L"Quendal";
inline constexpr platform::Size kRequiredScreen{240, 320};
inline constexpr int kExitCommand = 40002;
inline constexpr int kAboutCommand = 40003;
inline constexpr int kIconResource = 101;

inline constexpr wchar_t kRefusalCaption[] = L"Device Not Supported";

// The maker's web address: the build's default (CMake cache variable QUENDAL_MAKER_WEB_ADDRESS),
// replaced at run time by the environment variable of the same name when it is set.
std::wstring MakerWebAddress();

// "Vantrel Texas Hold 'Em only supports devices with 240 x 320 screen resolution. " followed
// by the web address and a full stop.
std::wstring RefusalText(std::wstring_view webAddress);

}  // namespace quendal::app
