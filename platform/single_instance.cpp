#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace quendal::platform {
namespace {

constexpr const char* kLockName = "quendal.lock";
constexpr const char* kSocketName = "quendal.sock";

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A folder of our own: exists (or is created) as a real directory, owned by us, closed to
// others, so nobody else can plant a socket or hold our lock.
bool PrivateFolder(const std::string& folder) {
    if (folder.empty()) return false;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0077) == 0;
}

bool SendMessageTo(const std::string& socketPath, uint32_t message) {
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string text = std::to_string(message) + "\n";
        sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    close(fd);
    return sent;
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
    // Closing the lock file releases the lock.
    if (lockFd_ >= 0) close(lockFd_);
}

std::string SingleInstance::DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;
    return "/tmp/quendal-" + std::to_string(geteuid());
}

SingleInstance::Outcome SingleInstance::Claim(const std::string& folder) {
    if (lockFd_ >= 0) return Outcome::First;
    if (!PrivateFolder(folder)) return Outcome::Unavailable;
    const std::string lockPath = folder + "/" + kLockName;
    const std::string socketPath = folder + "/" + kSocketName;
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr)) return Outcome::Unavailable;

    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) return Outcome::Unavailable;
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(lockFd);
        if (error != EWOULDBLOCK) return Outcome::Unavailable;
        // The running copy may still be starting and not listen yet: knock for a while. It runs
        // whether or not it hears us, so this copy ends either way.
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (SendMessageTo(socketPath, message_)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Outcome::AnotherRunning;
    }

    // We hold the lock, so a socket file left there belongs to a copy that died.
    unlink(socketPath.c_str());
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd < 0 ||
        bind(listenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd, 4) != 0) {
        if (listenFd >= 0) close(listenFd);
        // Still the only copy: keep the lock, just nobody can reach us.
        lockFd_ = lockFd;
        return Outcome::First;
    }
    lockFd_ = lockFd;
    listenFd_ = listenFd;
    socketPath_ = socketPath;
    return Outcome::First;
}

bool SingleInstance::Receive(int timeoutMs) {
    if (listenFd_ < 0) return false;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return false;
    char buffer[16];
    size_t used = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Read until the line ends, the peer closes, the buffer is full or time runs out.
    while (used < sizeof buffer) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
        const ssize_t n = read(fd, buffer + used, sizeof buffer - used);
        if (n <= 0) break;
        used += size_t(n);
        if (std::memchr(buffer, '\n', used)) break;
    }
    close(fd);
    const char* end = static_cast<const char*>(std::memchr(buffer, '\n', used));
    if (!end) return false;
    uint32_t value = 0;
    const auto [stop, ec] = std::from_chars(buffer, end, value);
    return ec == std::errc() && stop == end && value == message_;
}

}  // namespace quendal::platform
