#include "progress/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quendal {
namespace {

constexpr size_t kBufferSize = 8192;

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (done == 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the new file is in
// place by then, so this is done on a best-effort basis.
void SyncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFileWriter::Begin(const std::filesystem::path& target) {
    if (IsOpen() || target.empty() || !target.has_filename()) return false;
    std::filesystem::path dir = target.parent_path();
    std::string pattern = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    fd_ = fd;
    failed_ = false;
    tempPath_ = pattern;
    targetPath_ = target.string();
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (!IsOpen() || failed_) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (buffer_.size() + size > kBufferSize) {
        if (!Flush()) return false;
        if (size > kBufferSize) {
            if (!WriteAll(fd_, bytes, size)) failed_ = true;
            return !failed_;
        }
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool AtomicFileWriter::Flush() {
    if (failed_) return false;
    if (!buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool AtomicFileWriter::Commit() {
    if (!IsOpen()) return false;
    bool ok = Flush() && ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = ::rename(tempPath_.c_str(), targetPath_.c_str()) == 0;
    if (ok) {
        SyncFolder(std::filesystem::path(targetPath_).parent_path());
    } else {
        ::unlink(tempPath_.c_str());
    }
    tempPath_.clear();
    targetPath_.clear();
    buffer_.clear();
    failed_ = false;
    return ok;
}

void AtomicFileWriter::Discard() {
    if (!IsOpen()) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    targetPath_.clear();
    buffer_.clear();
    failed_ = false;
}

}  // namespace quendal
