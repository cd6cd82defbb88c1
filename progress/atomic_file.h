// Replaces a file as a whole or not at all: everything is written to a temporary file in the
// same folder, which is flushed to disk and renamed over the target only when all of it was
// written. A failure at any point leaves the previous file exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quendal {

class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Discard(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file next to target. Fails when one is already in progress or the
    // folder cannot take a new file.
    bool Begin(const std::filesystem::path& target);
    // Buffers the bytes; false once anything has failed (later writes then do nothing).
    bool Write(const void* data, size_t size);
    // Flushes, syncs, renames over the target and syncs the folder. On failure the temporary
    // file is removed and the target is untouched. Nothing is open afterwards either way.
    bool Commit();
    // Drops the temporary file; the target is untouched. Harmless when nothing is open.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }

  private:
    bool Flush();

    int fd_ = -1;
    bool failed_ = false;
    std::string tempPath_;
    std::string targetPath_;
    std::vector<uint8_t> buffer_;
};

}  // namespace quendal
