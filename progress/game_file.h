// The binary helper of the saved game: little-endian 32-bit integers, raw float bits and
// counted UTF-16LE texts. Reading fails cleanly wherever the file ends early. Writing never
// risks the previous save: the new file is only put in place once all of it is on disk.
//
// Every read and write takes an optional running success flag. When it is given and already
// false, the call does nothing and returns false; otherwise a failure sets it to false. The call
// returns the flag (or its own success without one), so a sequence can be checked once at the
// end. A failed read leaves its output untouched.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "progress/atomic_file.h"

namespace quendal {

class GameFile {
  public:
    // Longest text accepted, in UTF-16 code units.
    static constexpr int32_t kMaxTextLength = 16384;

    GameFile() = default;
    // Closes a file being read; a write that was never closed is abandoned, not committed.
    ~GameFile();
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    // Fails when the file does not exist, is not a regular file, or a file is already open. A
    // named pipe or a device is never waited on.
    bool OpenRead(const std::filesystem::path& path);
    // Starts a new version of the file (a temporary file beside it); the old file stays as it
    // is until Commit. Fails when a file is already open or the folder cannot take a new file.
    bool OpenWrite(const std::filesystem::path& path);

    // Writing: puts the new file in place when every write succeeded, else drops it; true only
    // when the new file is in place. Reading: closes. Harmless (true) when nothing is open.
    bool Close();
    // Writing only: the same as Close, false when nothing is being written.
    bool Commit();
    // Drops a write in progress, keeping the previous file; closes a read.
    void Discard();

    bool IsOpen() const { return reader_ != nullptr || writer_.IsOpen(); }
    // Reading: true when nothing is left to read.
    bool AtEnd();
    // Why the last OpenWrite, write or Close of a write failed, in words; empty after success.
    const std::string& Problem() const { return problem_; }

    bool ReadInt32(int32_t& value, bool* ok = nullptr);
    bool WriteInt32(int32_t value, bool* ok = nullptr);
    bool ReadFloat(float& value, bool* ok = nullptr);
    bool WriteFloat(float value, bool* ok = nullptr);
    // An int32 count of UTF-16 code units (0 to kMaxTextLength) followed by the units.
    // Characters outside the basic plane travel as surrogate pairs; reading fails on a
    // surrogate that is not half of a pair, and writing puts U+FFFD for what UTF-16 cannot hold.
    bool ReadText(std::wstring& text, bool* ok = nullptr);
    bool WriteText(std::wstring_view text, bool* ok = nullptr);

  private:
    bool ReadBytes(void* data, size_t size);
    bool ReadInt32Raw(int32_t& value);
    bool WriteInt32Raw(int32_t value);
    bool ReadTextRaw(std::wstring& text);
    bool WriteTextRaw(std::wstring_view text);

    std::FILE* reader_ = nullptr;
    AtomicFileWriter writer_;
    bool writeFailed_ = false;
    std::string problem_;
};

}  // namespace quendal
