// The saved game: the whole match (table, hand-flow state, options, counters, records, message
// line and seat panels) in one binary file of little-endian 32-bit values and counted UTF-16
// texts, with no header beyond a version number.
#pragma once

#include <filesystem>
#include <string>

namespace quendal {

class Match;

// Writes the match; the previous file stays in place unless every write succeeded. On failure
// `problem` (when given) says why, e.g. "the disk is full".
bool SaveGame(const Match& match, const std::filesystem::path& path,
              std::string* problem = nullptr);

// Reads the match. Everything is read into copies first and taken over only when the whole file
// was read, nothing follows its last value, every value is within its range and the game as a
// whole is one that play can reach (see WholeGameProblem); otherwise the match keeps what it
// had, with no active match, the answer is false and `problem` (when given) says why. A missing
// file changes nothing.
bool LoadGame(Match& match, const std::filesystem::path& path, std::string* problem = nullptr);

// Why LoadGame would refuse the match's game as a whole, or nullptr when it would take it. Every
// state that play leaves passes; a game built from damaged values that would hang, overflow or
// make chips out of nothing once played on does not:
// - a negative stack, stake, pot, pot band or chip pile, a recorded action above its stake;
// - pot bands that do not rise, hold chips beyond the bands in use, or do not add up to the pot;
// - blind cap, increment and starting chips that are no venue's, a big blind that is not that
//   venue's at the hand number, a betting unit that is not the big blind (twice it from the
//   turn on), a table at another venue than the match in progress, a match in progress whose
//   hand flow is idle (nothing would ever move it on);
// - chips that are not six starting stacks (after the settlement all of them in the stacks: the
//   pot of an uncontested win stays in place until the next deal, any other pot must be paid),
//   or chips on a table that was never dealt (hand number 0);
// - a seat out of the match that still takes part, a seat to act that folded or has no chips, a
//   board that does not match the street, chip piles that do not show the pot before the
//   settlement, showdown figures beyond the chips of any match;
// - a hand-flow counter its state cannot hold (while dealing: the cards shown, below two per
//   player; in the betting: at most two per player; at the showdown: one to six seats), or
//   cards shown before the deal.
const char* WholeGameProblem(const Match& match);

}  // namespace quendal
