// What a program's final save could not store, and why: shown to the player (a message box on
// the desktop, standard error and a non-zero exit code elsewhere), never taken for a success.
#pragma once

#include <string>

namespace quendal {

struct SaveReport {
    bool settingsSaved = true;
    bool gameSaved = true;
    // One sentence per failure, each on its own line, e.g. "The game could not be saved in
    // '/home/ann/.local/share/quendal/Quendal.sav': the disk is full."; empty when all was stored.
    std::string problem;

    bool Ok() const { return settingsSaved && gameSaved; }
};

// Writes a message (a report's problem, a notice) on standard error, each line starting with
// the program's name.
void SayOnStandardError(const std::string& text);

}  // namespace quendal
