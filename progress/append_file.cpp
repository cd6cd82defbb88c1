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
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t done = ::write(fd_, bytes, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        if (done == 0) {
            error = "nothing could be written";
            return false;
        }
        bytes += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    sizeAtOpen_ = 0;
}

}  // namespace quendal
