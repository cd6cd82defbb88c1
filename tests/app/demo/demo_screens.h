// Two plain screens that the shell's tests plug into it in place of the game's: a "menu" with
// four bands (New game, Continue, Statistics, Exit) and a "table" that marks every tap, plays a
// short sound, changes colour on the hardware keys F1 to F4 and goes back to the menu from its
// Menu button or Enter. Their colours and places are fixed, so a test can find them on screen.
// The table holds a real match, read and stored in the player's files as the game's own is.
#pragma once

#include <memory>

#include "ui/screen_api.h"

namespace quendal::app::demo {

using platform::Colour;
using platform::Rect;
using platform::Rgb;

inline constexpr Colour kMenuBackground = Rgb(0x20, 0x30, 0x60);
inline constexpr Colour kNewGameColour = Rgb(0x30, 0xA0, 0x40);
inline constexpr Colour kContinueColour = Rgb(0xA0, 0x80, 0x30);
inline constexpr Colour kDimmedColour = Rgb(0x50, 0x50, 0x50);
inline constexpr Colour kStatsColour = Rgb(0x30, 0x70, 0xB0);
inline constexpr Colour kExitColour = Rgb(0xA0, 0x30, 0x30);
inline constexpr Rect kNewGameBand{20, 80, 220, 120};
inline constexpr Rect kContinueBand{20, 130, 220, 170};
inline constexpr Rect kStatsBand{20, 180, 220, 220};
inline constexpr Rect kExitBand{20, 230, 220, 270};

// The table's background per venue (0 to 3), and after the hardware keys 193 to 196.
inline constexpr Colour kVenueColours[4] = {Rgb(0x10, 0x60, 0x30), Rgb(0x10, 0x50, 0x60),
                                            Rgb(0x60, 0x20, 0x20), Rgb(0x50, 0x40, 0x10)};
inline constexpr Colour kHardwareKeyColours[4] = {Rgb(0x60, 0x10, 0x50), Rgb(0x10, 0x10, 0x70),
                                                  Rgb(0x70, 0x50, 0x00), Rgb(0x00, 0x50, 0x50)};
inline constexpr Colour kMarkColour = Rgb(0xFF, 0xE0, 0x00);
inline constexpr int kMarkHalf = 3;  // a tap is marked by a 7 x 7 square centred on it
inline constexpr Rect kMenuButton{3, 284, 47, 297};
inline constexpr Colour kMenuButtonColour = Rgb(0xC0, 0xC0, 0xC0);
inline constexpr Rect kStatsPanel{45, 110, 195, 210};
inline constexpr Colour kStatsPanelColour = Rgb(0x14, 0x39, 0x10);
inline constexpr int kTapSound = 151;

// Its match keeps its files where the session says.
std::unique_ptr<TableScreenApi> CreateDemoTable(const Session& session = Session());
std::unique_ptr<MenuScreenApi> CreateDemoMenu();

// Registers the demo's own sound (151) and icon (101).
void RegisterDemoResources();

}  // namespace quendal::app::demo
