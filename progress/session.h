// What the command line chose for one run of a program, handed down from its main to the match
// (and to whatever else keeps files): where the settings and the saved game are kept, where the
// hands go and how their headers begin, quick fold. Stored nowhere: the next run chooses again.
#pragma once

#include <filesystem>
#include <optional>

#include "progress/hand_history.h"
#include "progress/paths.h"

namespace quendal {

struct Session {
    DataFolder data;                    // the usual folders unless --data-dir named one
    std::filesystem::path handHistory;  // empty: the settings store's "handHistory"
    // None: the settings store's "handHistoryHeader".
    std::optional<HandHistoryHeader> handHistoryHeader;
    bool quickFold = false;  // on for every match of the run
};

// A session that keeps both files in `dir` and chooses nothing else.
inline Session SessionIn(std::filesystem::path dir) {
    Session session;
    session.data.dir = std::move(dir);
    return session;
}

}  // namespace quendal
