// A file that only grows: each Append adds its bytes at the end, whatever else writes to the
// file meanwhile, all of them or none. Opening refuses a symbolic link and anything but a regular
// file (a named pipe would block the game, a device is no place for a record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quendal {

class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens or creates the file for appending. False with a short reason (the system's
    // wording) when it cannot; whatever was open before is closed either way.
    bool Open(const std::filesystem::path& path, std::string& error);
    // Writes all the bytes at the end of the file in one write, so that they stay together
    // beside another program appending to it. False with a reason when any of them could not be
    // written (a full disk, a file size limit, a lost drive): the file is then cut back to its
    // size before, so it never ends in a part of them. The file stays open.
    bool Append(const void* data, size_t size, std::string& error);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    // The file's size when it was opened (0 for a new or empty file).
    int64_t SizeAtOpen() const { return sizeAtOpen_; }

  private:
    int fd_ = -1;
    int64_t sizeAtOpen_ = 0;
};

}  // namespace quendal
