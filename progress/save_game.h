// The saved game: the whole match (table, hand-flow state, options, counters, records, message
// line and seat panels) in one binary file of little-endian 32-bit values and counted UTF-16
// texts, with no header beyond a version number.
#pragma once

#include <filesystem>

namespace quendal {

class Match;

// Writes the match; the previous file stays in place unless every write succeeded.
bool SaveGame(const Match& match, const std::filesystem::path& path);

// Reads the match. Everything is read into copies first and taken over only when the whole file
// was read and every value is within its range; otherwise the match keeps what it had, with no
// active match, and the answer is false. A missing file changes nothing.
bool LoadGame(Match& match, const std::filesystem::path& path);

}  // namespace quendal
