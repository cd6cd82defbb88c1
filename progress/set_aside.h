// A file the game cannot take (a damaged or future saved game, a settings file that cannot be
// read) is never written over unseen: it is moved aside beside itself, under a name that says
// so, before anything new is stored in its place.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace quendal {

// How many refused copies of one file are kept: the oldest beyond these are removed.
inline constexpr int kRefusedCopiesKept = 3;

// Renames `file` (through symbolic links: the file they lead to) to
// "<name>.refused-YYYYMMDD-HHMMSS" in its own folder, by local time `now` ("-2", "-3"... when
// that name is taken), and removes the oldest refused copies beyond kRefusedCopiesKept. Answers
// the new path, or an empty one with `error` saying why the file could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& file, std::time_t now,
                               std::string& error);

}  // namespace quendal
