#include "progress/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quendal {

bool AppendFile::Open(const std::filesystem::path& path, std::string& error) {
    Close();
    if (path.empty()) {
        error = "no file named";
        return false;
    }
    // Non-blocking only for the open itself, so that a named pipe without a reader cannot hang
    // the game; it is refused below anyway.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO: a named pipe nobody reads, or a device file without its device.
        error = errno == ELOOP   ? "is a symbolic link"
                : errno == ENXIO ? "not a regular file"
                                 : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    sizeAtOpen_ = static_cast<int64_t>(info.st_size);
    return true;
}

bool AppendFile::Append(const void* data, size_t size, std::string& error) {
    if (fd_ < 0) {
        error = "not open";
        return false;
    }
    if (size == 0) return true;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const off_t before = info.st_size;
    const auto* bytes = static_cast<const uint8_t*>(data);
    ssize_t done = 0;
    do {
        done = ::write(fd_, bytes, size);
    } while (done < 0 && errno == EINTR);
    if (done == static_cast<ssize_t>(size)) return true;
    int why = errno;
    if (done >= 0) {
        // A short write gives no reason; the rest, tried once, does (EFBIG, ENOSPC). Whatever
        // it does, all of it is taken back below.
        const ssize_t more = ::write(fd_, bytes + done, size - static_cast<size_t>(done));
        why = more < 0 ? errno : 0;
    }
    error = why != 0 ? std::strerror(why) : "only a part could be written";
    if (::ftruncate(fd_, before) != 0) {
        error +=
            std::string(", and the part written could not be taken back: ") + std::strerror(errno);
    }
    return false;
}

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    sizeAtOpen_ = 0;
}

}  // namespace quendal
