// Where the game keeps its files: the settings in the user's configuration folder, the saved
// game in the user's data folder, or both in one folder named on the command line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quendal {

// Where a run keeps the settings and the saved game: the usual folders, or the one folder
// named on the command line (--data-dir) for both.
struct DataFolder {
    std::filesystem::path dir;  // empty: the usual folders
};

// Whether a folder named for the data (--data-dir DIR) can be used, with the reason when not:
// an empty name, a name the system refuses (too long, a loop of symbolic links), a folder that
// cannot be looked into or written in, something that is not a folder, a folder that cannot be
// created (with the system's reason: "permission denied"). With `create` a missing folder is
// made now; without, a missing folder is fine when it can be made (it is made when first
// written). Every folder made, at every level, is the player's alone (mode 0700); a folder
// that is there keeps its mode.
bool CheckDataDir(const std::filesystem::path& dir, bool create, std::string& problem);

// $XDG_CONFIG_HOME/quendal/settings.reg (default ~/.config/quendal/), or in the named folder.
// The folder is created when missing (0700, as above). Empty when no home folder can be found.
std::filesystem::path SettingsFilePath(const DataFolder& folder);

// $XDG_DATA_HOME/quendal/<fileName> (default ~/.local/share/quendal/), or in the named folder.
// The folder is created when missing (0700, as above). Empty when no home folder can be found.
std::filesystem::path ProgramFilePath(const DataFolder& folder, std::string_view fileName);

// For a file named by one of the two above: why its folder could not be created when it was
// named ("the folder '...' cannot be created: permission denied"), for a message to say in
// place of the "does not exist" that writing the file then meets; empty when it was made or
// was there.
std::string FolderProblem(const std::filesystem::path& file);

}  // namespace quendal
