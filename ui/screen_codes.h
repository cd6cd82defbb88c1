// The codes a full screen answers for the shell to act on (App::ActOn). Most are the number of
// the button or entry that was activated, so the panels that first answer them take their ids
// from here.
#pragma once

#include "gfx/screen.h"

namespace quendal::ShellCode {

inline constexpr ScreenCode Exit = 101;          // the menu's Exit: close the window
inline constexpr ScreenCode ToMenu = 103;        // the table's Menu, or the end of a game
inline constexpr ScreenCode ContinueGame = 104;  // the menu's Continue Game
inline constexpr ScreenCode VenueStats = 105;    // the menu's Statistics
// A new game at a venue, in the order of the venue panel's entries.
inline constexpr ScreenCode NewGameCardRoom = 141;
inline constexpr ScreenCode NewGameLocalBar = 142;
inline constexpr ScreenCode NewGameTournament = 143;
inline constexpr ScreenCode NewGameVegas = 144;
inline constexpr ScreenCode OptionsStored = 200;  // the options panel's OK, passed up by the menu

}  // namespace quendal::ShellCode
