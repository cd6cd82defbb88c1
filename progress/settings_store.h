// The options and the per-venue records as named 32-bit values, kept in one small text file in
// the registry-export form so that they survive even when the saved game is lost:
//
//   [HKEY_LOCAL_MACHINE\Software\Vantrel\Quendal]
//   "gameSpeed"=dword:00000001
//
// Values of other types ("name"="text", "name"=hex:...) are recognised but are not 32-bit
// values. Lines that are not understood, and other sections, are kept as they are on writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "progress/paths.h"
#include "progress/statistics.h"

namespace quendal {

class SettingsStore {
  public:
    enum class Mode { Read, Write };
    enum class ValueType { Missing, Dword, Text, Other };

    // Uses SettingsFilePath(folder) when opened.
    explicit SettingsStore(DataFolder folder) : folder_(std::move(folder)) {}
    // Uses the given file instead.
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
    ~SettingsStore() { Close(); }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reading opens only an existing file. Writing opens it or starts a new one; it fails when
    // an existing file cannot be read (so that its content is never replaced blindly) or the
    // folder cannot be found. Closes whatever was open first. The file is read without
    // blocking, and only when it is a regular file of at most 1 MB.
    bool Open(Mode mode);
    // Writes the changes (atomically) when open for writing; true unless that write failed.
    // Harmless when nothing is open.
    bool Close();
    bool IsOpen() const { return open_; }
    // Why the last Open or Close failed, in words (empty when the file was merely missing).
    const std::string& Problem() const { return problem_; }

    // The stored value when it exists as a 32-bit value, else the default.
    int32_t ReadValue(std::string_view name, int32_t defaultValue) const;
    // The stored text when the value exists as a text ("name"="text"), else the default.
    std::string ReadText(std::string_view name, std::string_view defaultValue) const;
    // Stores a 32-bit value; fails (and does nothing) unless open for writing.
    bool WriteValue(std::string_view name, int32_t value);
    // What the value named is stored as.
    ValueType TypeOf(std::string_view name) const;

  private:
    struct Line {
        std::string text;    // as it stands in the file (continuation lines joined with '\n')
        bool inKey = false;  // inside our key's section
        std::string name;    // value name when the line holds one of our values
        ValueType type = ValueType::Missing;
        uint32_t dword = 0;
        std::string textValue;  // the text of a Text value, escapes undone
    };

    bool Load(const std::filesystem::path& path, bool& exists);
    const Line* Find(std::string_view name) const;

    DataFolder folder_;  // where the file is, unless one was given
    std::filesystem::path file_;
    std::filesystem::path openPath_;
    bool open_ = false;
    bool writing_ = false;
    bool dirty_ = false;
    std::string problem_;
    std::vector<Line> lines_;
};

// The values the settings store mirrors from the match.
struct StoredSettings {
    int32_t gameSpeed = 1;  // 0 to 3
    int32_t soundOn = 0;    // 0 or 1
    int32_t gameLevel = 0;  // 0 to 2
    int32_t tournament = 0;
    VenueRecords records;
    int32_t active = 0;
    // Where the hands are appended ("handHistory", a text value); empty for none. Only read:
    // the player writes it into the file, and saving keeps that line as it stands.
    std::string handHistory;
    // How each hand's header begins ("handHistoryHeader": quendal or known-site, see
    // hand_history.h); read only, like "handHistory".
    std::string handHistoryHeader;
    // Hands the player is out of go by quickly ("quickFold"); written only once it was chosen,
    // so a file that never had it keeps its lines as they were.
    int32_t quickFold = 0;
};

// Sets active to 0 and reads the options and records, each falling back to its default when
// missing. A speed outside 0 to 3 reads as 1 and a level outside 0 to 2 as 0, because the
// timers divide by the speed and the level picks the venue. A file that exists but cannot be
// read gives the defaults too, and `unreadable` (when given) says why.
void LoadSettings(StoredSettings& settings, const std::filesystem::path& file,
                  std::string* unreadable = nullptr);
void LoadSettings(StoredSettings& settings, const DataFolder& folder,
                  std::string* unreadable = nullptr);
// Writes every value; the level is written as 0 during a tournament and the placements as
// whole numbers. Returns whether the file was written; `problem` (when given) says why not. A
// file that exists but cannot be read is never written over.
bool SaveSettings(const StoredSettings& settings, const std::filesystem::path& file,
                  std::string* problem = nullptr);
bool SaveSettings(const StoredSettings& settings, const DataFolder& folder,
                  std::string* problem = nullptr);

}  // namespace quendal
