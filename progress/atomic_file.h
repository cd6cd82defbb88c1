// Replaces a file as a whole or not at all: everything is written to a temporary file in the
// same folder, which is flushed to disk and renamed over the target only when all of it was
// written. A failure at any point leaves the previous file exactly as it was, and says why in
// words a player understands.
//
// A target that is a symbolic link is written through it: the new file replaces the link's
// final target, in that file's folder, and the link stays a link. The new file keeps the
// permissions of the one it replaces. A target that its owner made read-only is not replaced.
// Temporary files of ours that a killed save left behind in the folder are removed first.
//
// Reading goes through ReadRegularFile: opened without blocking (a named pipe never holds the
// program up) and only when it is a regular file of a sane size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quendal {

// The system calls of a save, in the order they are made.
enum class FileCall {
    Inspect,     // looking at the target (and each link on the way to it)
    CreateTemp,  // creating the temporary file
    CopyMode,    // giving it the permissions of the file it replaces
    Write,
    Sync,
    Close,
    Rename,      // putting it in place
    OpenFolder,  // opening the folder, to sync it
    SyncFolder,  // making the rename itself durable
};
inline constexpr int kFileCallCount = 9;

// Test seam: asked before each of those calls; a non-zero answer makes the call fail with that
// error number, without making it. nullptr: no faults.
using FileFaultHook = int (*)(FileCall call, void* context);
void SetFileFaultHook(FileFaultHook hook, void* context);
// Test seam: told after each of those calls is made for real (not when a fault stood in for
// it), so that a test can tell a call made from one left out. nullptr: nobody is told.
using FileCallMadeHook = void (*)(FileCall call, void* context);
void SetFileCallMadeHook(FileCallMadeHook hook, void* context);

// The error of a failed call on `path` in words, e.g. "no permission to write in the folder
// '/home/ann/.local/share/quendal'" or "the disk is full".
std::string DescribeFileError(int error, FileCall call, const std::filesystem::path& path);

class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Discard(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside the (final) target. Fails when one is already in
    // progress, the target is not a regular file, is read-only, or the folder cannot take a
    // new file.
    bool Begin(const std::filesystem::path& target);
    // Buffers the bytes; false once anything has failed (later writes then do nothing).
    bool Write(const void* data, size_t size);
    // Flushes, syncs, renames over the target and syncs the folder. On failure the temporary
    // file is removed and the target is untouched (or, when only opening or syncing the folder
    // failed, the new file is in place but may not survive a power cut). Nothing is open
    // afterwards.
    bool Commit();
    // Drops the temporary file; the target is untouched. Harmless when nothing is open.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    // Why the last Begin, Write or Commit failed; empty after a success.
    const std::string& Problem() const { return problem_; }

  private:
    bool Flush();
    bool Fail(int error, FileCall call, const std::filesystem::path& path);

    int fd_ = -1;
    bool failed_ = false;
    std::string tempPath_;
    std::string targetPath_;
    std::string problem_;
    std::vector<uint8_t> buffer_;
};

enum class ReadOutcome { Read, Missing, Failed };

// Reads the whole file into `content`: Missing when there is no such file, Failed (with the
// reason in `problem`) when it is not a regular file, is larger than maxBytes or cannot be read.
ReadOutcome ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                            std::string& content, std::string& problem);

}  // namespace quendal
