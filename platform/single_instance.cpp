/*
 * Settles which copy is the first by an flock on a lock file, and lets later copies reach it
 * through a Unix socket in the same folder. ClaimForUser tries several folders and Claim a single
 * one; both rely on ClaimIn, which checks the folder, takes the lock, and then either listens or
 * sends the message to the holder. The first copy picks such messages up with Receive, and
 * DecideStart turns the claim's outcome into the program's next step. The lock alone decides: the
 * socket file is replaced only while the lock is held.
 */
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
    // The terminating zero must fit as well, so a path exactly as long as sun_path is refused.
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string Failed(const std::string& what, const char* action, int error) {
    return what + " cannot be " + action + " (" + std::strerror(error) + ")";
}

// Makes the folders of `path` below `base` that are missing, each private to the user. Empty
// when that went well, else what could not be made.
std::string MakeBelow(const std::string& base, const std::string& path) {
    if (base.empty() || path.compare(0, base.size(), base) != 0) return "";
    // Index of the slash that ends the base within the path. Requiring a slash there keeps base
    // /home/ann from matching /home/anna/x; for base "/" the index is 0.
    const size_t at = base.back() == '/' ? base.size() - 1 : base.size();
    if (at + 1 >= path.size() || path[at] != '/') return "";
    // For base /home/ann and path /home/ann/.cache/quendal/run this makes .cache, then quendal,
    // then run. In the last round slash is npos, so substr yields the whole path, which is made
    // before the loop returns.
    for (size_t slash = path.find('/', at + 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return Failed(folder, "made", errno);
        if (slash == std::string::npos) return "";
    }
}

// Empty when `folder` is a folder of our own: a real directory (not a link), owned by us, closed
// to others, so nobody else can plant a socket or hold our lock. Else what is wrong with it.
std::string FolderProblem(const std::string& folder) {
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0) return Failed(folder, "used", errno);
    if (S_ISLNK(st.st_mode)) return folder + " is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    if (st.st_uid != geteuid()) return folder + " belongs to another user";
    // Any permission bit for group or others disqualifies the folder: 0700 passes, 0750 leaves
    // 0050 and fails.
    if ((st.st_mode & 0077) != 0) return folder + " is open to other users";
    return "";
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool SendMessageTo(const std::string& socketPath, uint32_t message) {
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        // The newline tells Receive that the number is complete: 2037 travels as five bytes.
        const std::string text = std::to_string(message) + "\n";
        sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    close(fd);
    return sent;
}

}  // namespace

SingleInstance::~SingleInstance() {
    // The socket file goes while the lock is still held. With the lock released first, a new copy
    // could already have bound its own socket here, and this unlink would remove it.
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
    // Closing the lock file releases the lock.
    if (lockFd_ >= 0) close(lockFd_);
}

std::vector<SingleInstance::Candidate> SingleInstance::CandidateFolders(const std::string& tmp) {
    std::vector<Candidate> folders;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') folders.push_back({WithoutTrailingSlashes(runtime), ""});
    const std::string tmpBase = WithoutTrailingSlashes(tmp);
    folders.push_back({tmpBase + "/quendal-" + std::to_string(geteuid()), tmpBase});
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        const std::string homeBase = WithoutTrailingSlashes(home);
        folders.push_back({homeBase + "/.cache/quendal/run", homeBase});
    }
    return folders;
}

SingleInstance::Outcome SingleInstance::ClaimForUser(const std::string& tmp) {
    // A repeated claim must stop here: flock belongs to the open file, so opening the lock file
    // again would collide with our own lock and look like another copy.
    if (lockFd_ >= 0) return Outcome::First;
    problem_.clear();
    for (const Candidate& folder : CandidateFolders(tmp)) {
        std::string why;
        const Outcome outcome = ClaimIn(folder, why);
        // AnotherRunning ends the search too. Going on to the next folder could find a free lock
        // there and let two copies run.
        if (outcome != Outcome::Unavailable) return outcome;
        problem_ += (problem_.empty() ? "" : "; ") + why;
    }
    return Outcome::Unavailable;
}

SingleInstance::Outcome SingleInstance::Claim(const std::string& folder) {
    if (lockFd_ >= 0) return Outcome::First;
    problem_.clear();
    if (folder.empty()) {
        problem_ = "no folder named";
        return Outcome::Unavailable;
    }
    std::string path = WithoutTrailingSlashes(folder);
    // A bare name gets a parent this way: run becomes ./run with base ".", while /run gets base
    // "/".
    if (path.find('/') == std::string::npos) path = "./" + path;
    const size_t slash = path.rfind('/');
    return ClaimIn({path, path.substr(0, slash == 0 ? 1 : slash)}, problem_);
}

SingleInstance::Outcome SingleInstance::ClaimIn(const Candidate& candidate, std::string& why) {
    const std::string& folder = candidate.path;
    why = MakeBelow(candidate.base, folder);
    if (why.empty()) why = FolderProblem(folder);
    if (!why.empty()) return Outcome::Unavailable;
    const std::string lockPath = folder + "/" + kLockName;
    const std::string socketPath = folder + "/" + kSocketName;
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr)) {
        why = socketPath + " is too long a name for a socket";
        return Outcome::Unavailable;
    }

    // O_CLOEXEC matters for the lock: a started program that inherited this descriptor would keep
    // the lock held after we end.
    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        why = Failed(lockPath, "opened", errno);
        return Outcome::Unavailable;
    }
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        close(lockFd);
        if (error != EWOULDBLOCK) {
            why = Failed(lockPath, "locked", error);
            return Outcome::Unavailable;
        }
        // The running copy may still be starting and not listen yet: knock for a while. It runs
        // whether or not it hears us, so this copy ends either way.
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Forty tries 50 ms apart give the other copy about two seconds to begin listening.
            if (SendMessageTo(socketPath, message_)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Outcome::AnotherRunning;
    }

    // We hold the lock, so a socket file left there belongs to a copy that died.
    unlink(socketPath.c_str());
    // Non-blocking, so that accept4 in Receive returns at once when nobody is waiting.
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd < 0 ||
        bind(listenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd, 4) != 0) {
        if (listenFd >= 0) close(listenFd);
        // Still the only copy: keep the lock, just nobody can reach us.
        lockFd_ = lockFd;
        return Outcome::First;
    }
    // The members are set only after bind and listen succeeded, so the destructor unlinks only a
    // socket file this copy made.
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
    // One deadline covers all reads, so a peer sending byte by byte cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Read until the line ends, the peer closes, the buffer is full or time runs out.
    while (used < sizeof buffer) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // With a timeout of 0 the loop ends before the first read, and the connection is dropped.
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
    // The whole line must be the number: for message 2037, "2037" passes, while "2037x" stops
    // early and an empty line fails to parse.
    return ec == std::errc() && stop == end && value == message_;
}

StartDecision DecideStart(SingleInstance::Outcome outcome) {
    switch (outcome) {
        case SingleInstance::Outcome::First:
            return StartDecision::Run;
        case SingleInstance::Outcome::AnotherRunning:
            return StartDecision::Leave;
        case SingleInstance::Outcome::Unavailable:
            return StartDecision::Refuse;
    }
    // Reached only by a value outside the enum, which is treated like having no lock.
    return StartDecision::Refuse;
}

}  // namespace quendal::platform
