/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so that
 * a save which stops halfway leaves the old file as it was. A save runs Begin, any number of
 * Writes, then Commit or Discard; the first failure is kept in `problem_` and makes the later
 * steps refuse or skip their work. Begin resolves symbolic links first, so a link stays a link and
 * the file behind it is replaced. The steps of a save pass through two process-wide hooks, with
 * which a test can make a step fail or see that it was made. A separate function reads a whole
 * regular file up to a size limit.
 */
#include "progress/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

namespace quendal {
namespace {

// Smaller writes are collected up to this many bytes before they reach the system.
constexpr size_t kBufferSize = 8192;
// How many symbolic links a target may go through, as the system allows for a path.
constexpr int kMaxLinks = 40;
// mkostemp's six random characters.
constexpr size_t kTempSuffixLength = 6;

FileFaultHook gFaultHook = nullptr;
void* gFaultContext = nullptr;

FileCallMadeHook gMadeHook = nullptr;
void* gMadeContext = nullptr;

// The error a test wants the call to fail with, or 0.
int Injected(FileCall call) {
    return gFaultHook ? gFaultHook(call, gFaultContext) : 0;
}

// Wraps a call as it is made: answers its result (errno as the call left it), and tells a test
// it was made.
template <typename Result>
Result Made(FileCall call, Result result) {
    // The system call has already run here, as the argument `result`. The hook may change errno,
    // which the callers read straight after, so it is saved around the hook.
    if (gMadeHook) {
        const int error = errno;
        gMadeHook(call, gMadeContext);
        errno = error;
    }
    return result;
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    // A bare name such as "a.dat" has an empty parent path, which opendir and open would refuse;
    // "." stands for the same folder.
    const std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// One write may take only part of the bytes, so the loop moves on by what was taken until none are
// left. On false, errno holds the reason.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        if (const int fault = Injected(FileCall::Write)) {
            errno = fault;
            return false;
        }
        ssize_t done = Made(FileCall::Write, ::write(fd, data, size));
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of 0 bytes sets no errno and would repeat for ever; it is turned into an
        // input/output error.
        if (done == 0) {
            errno = EIO;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

std::string TempPrefix(const std::filesystem::path& target) {
    // For "a.dat" this gives ".a.dat.tmp-", to which mkostemp adds its six characters. Begin and
    // RemoveStaleTemps must both use this form, or leftovers would not be found.
    return "." + target.filename().string() + ".tmp-";
}

// Removes the temporary files of this target that a save killed before its rename left behind.
// Only names of our own pattern, only regular files, and only those nobody holds: a save in
// progress keeps a lock on its temporary file.
void RemoveStaleTemps(const std::filesystem::path& target) {
    DIR* dir = ::opendir(FolderOf(target).c_str());
    // Clearing leftovers is a courtesy: when it cannot be done, the save goes on and meets any
    // real trouble itself.
    if (!dir) return;
    const std::string prefix = TempPrefix(target);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) {
            continue;
        }
        bool ours = true;
        for (char c : name.substr(prefix.size())) {
            ours = ours && std::isalnum(static_cast<unsigned char>(c));
        }
        if (!ours) continue;
        // Opened relative to the folder being read; a link is refused, and a named pipe cannot
        // hang the open.
        const int fd = ::openat(::dirfd(dir), entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // A lock that cannot be had at once means another save still writes the file, so it stays.
        // The lock taken here ends with the close below.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Follows symbolic links from `target` to the file a save replaces. `exists` says whether that
// file exists (then `info` describes it). False with `error` set when a link cannot be followed.
bool FinalTarget(const std::filesystem::path& target, std::filesystem::path& final,
                 struct stat& info, bool& exists, int& error) {
    std::filesystem::path path = target;
    // One look more than the links allowed: 40 links may be followed, and the 41st look finds the
    // file itself.
    for (int links = 0; links <= kMaxLinks; ++links) {
        final = path;
        if (const int fault = Injected(FileCall::Inspect)) {
            error = fault;
            return false;
        }
        if (Made(FileCall::Inspect, ::lstat(path.c_str(), &info)) != 0) {
            // A link to a missing file ends here too: `final` then names the place the link points
            // to, and the save creates the file there.
            if (errno == ENOENT) {
                exists = false;
                return true;
            }
            error = errno;
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return true;
        }
        std::error_code failed;
        const std::filesystem::path link = std::filesystem::read_symlink(path, failed);
        if (failed) {
            error = failed.value();
            return false;
        }
        // A relative link counts from the folder that holds the link: "saves/a" pointing to "b"
        // leads to "saves/b".
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    error = ELOOP;
    // After a loop the message names the path the caller gave, not whichever link the count ended
    // on.
    final = target;
    return false;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook, void* context) {
    gFaultHook = hook;
    gFaultContext = context;
}

void SetFileCallMadeHook(FileCallMadeHook hook, void* context) {
    gMadeHook = hook;
    gMadeContext = context;
}

// `call` matters only for the permission errors, where looking into a folder and writing in it
// need different words.
std::string DescribeFileError(int error, FileCall call, const std::filesystem::path& path) {
    const std::string folder = Quoted(FolderOf(path));
    switch (error) {
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EFBIG:
            return "the file would be larger than this disk or user may write";
        case EIO:
            return "the disk reported an input/output error";
        case EROFS:
            return "the folder " + folder + " is on a read-only file system";
        case EACCES:
        case EPERM:
            if (call == FileCall::Inspect || call == FileCall::OpenFolder) {
                return "no permission to look into the folder " + folder;
            }
            return "the folder " + folder + " is read-only (no permission to write in it)";
        case ENOENT:
        case ENOTDIR:
            return "the folder " + folder + " does not exist";
        case EISDIR:
            return Quoted(path) + " is a folder";
        case ELOOP:
            return Quoted(path) + " is a loop of symbolic links";
        case ENAMETOOLONG:
            return "the name " + Quoted(path) + " is too long";
        default:
            return std::string(std::strerror(error)) + " (" + Quoted(path) + ")";
    }
}

bool AtomicFileWriter::Fail(int error, FileCall call, const std::filesystem::path& path) {
    // Later errors are often consequences of the first, so only the first is described.
    if (problem_.empty()) problem_ = DescribeFileError(error, call, path);
    failed_ = true;
    return false;
}

bool AtomicFileWriter::Begin(const std::filesystem::path& target) {
    // Refused before anything is cleared, so a save in progress keeps its state.
    if (IsOpen()) return false;
    problem_.clear();
    failed_ = false;
    if (target.empty() || !target.has_filename()) {
        problem_ = "no file name was given";
        return false;
    }
    std::filesystem::path final;
    struct stat old {};
    bool exists = false;
    int error = 0;
    if (!FinalTarget(target, final, old, exists, error)) {
        return Fail(error, FileCall::Inspect, final);
    }
    if (exists) {
        // A rename cannot put a file in a folder's place, so this is told now rather than after
        // all the data has been written.
        if (S_ISDIR(old.st_mode)) return Fail(EISDIR, FileCall::Inspect, final);
        if (!S_ISREG(old.st_mode)) {
            problem_ = Quoted(final) + " is not a regular file";
            return false;
        }
        // Made read-only by its owner, or not ours to write: not replaced behind its back.
        if ((old.st_mode & S_IWUSR) == 0 || ::access(final.c_str(), W_OK) != 0) {
            problem_ = "the file " + Quoted(final) + " is read-only";
            return false;
        }
    }
    // Uses the resolved path, since the temporary files lie beside the real file and not beside a
    // link to it.
    RemoveStaleTemps(final);

    // The same folder as the target, because rename works only within one file system. mkostemp
    // replaces the X's in `pattern`, which from then on is the temporary file's name.
    std::string pattern = (FolderOf(final) / TempPrefix(final)).string() + "XXXXXX";
    int fd = -1;
    if (const int fault = Injected(FileCall::CreateTemp)) {
        errno = fault;
    } else {
        fd = Made(FileCall::CreateTemp, ::mkostemp(pattern.data(), O_CLOEXEC));
    }
    if (fd < 0) return Fail(errno, FileCall::CreateTemp, final);
    // Marks the file as a save in progress, so that no other save takes it for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (exists) {
        // Keep the permissions (and, for the superuser, the owner) of the file being replaced.
        const int fault = Injected(FileCall::CopyMode);
        // mkostemp makes the file readable and writable by its owner alone; without this,
        // replacing a file of mode 0644 would shut other users out.
        if (fault || Made(FileCall::CopyMode, ::fchmod(fd, old.st_mode & 07777)) != 0) {
            // The error is kept before close and unlink can overwrite errno.
            const int failed = fault ? fault : errno;
            ::close(fd);
            ::unlink(pattern.c_str());
            return Fail(failed, FileCall::CopyMode, final);
        }
        if (::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0)) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        }
    }
    // The members are set only after each step that can fail the save, so a failed Begin leaves no
    // open descriptor behind.
    fd_ = fd;
    tempPath_ = pattern;
    targetPath_ = final.string();
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (!IsOpen() || failed_) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // With 8000 bytes waiting, a write of 500 sends the 8000 first and then starts the buffer
    // anew. A piece above 8192 bytes goes straight to the file, after the flush so that the order
    // of the bytes holds.
    if (buffer_.size() + size > kBufferSize) {
        if (!Flush()) return false;
        if (size > kBufferSize) {
            if (!WriteAll(fd_, bytes, size)) return Fail(errno, FileCall::Write, targetPath_);
            return true;
        }
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool AtomicFileWriter::Flush() {
    if (failed_) return false;
    if (!buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) {
        // What could not be written is dropped, as the save is already lost; `failed_` stops later
        // writes from leaving a gap in the file.
        buffer_.clear();
        return Fail(errno, FileCall::Write, targetPath_);
    }
    buffer_.clear();
    return true;
}

// The order matters: the content is synced before the rename, or a power cut could leave the
// target's name on a file whose data never reached the disk. Whatever the outcome, the writer is
// closed afterwards and ready for another Begin.
bool AtomicFileWriter::Commit() {
    if (!IsOpen()) return false;
    const std::filesystem::path target = targetPath_;
    bool ok = Flush();
    if (ok) {
        const int fault = Injected(FileCall::Sync);
        if (fault || Made(FileCall::Sync, ::fsync(fd_)) != 0) {
            ok = Fail(fault ? fault : errno, FileCall::Sync, target);
        }
    }
    const int closeFault = Injected(FileCall::Close);
    // Closed even when an earlier step failed or a test injects a fault, so the descriptor does
    // not leak. A close error counts, since some file systems report a failed write only here.
    const int closed = Made(FileCall::Close, ::close(fd_));
    const int closeError = closeFault ? closeFault : (closed != 0 ? errno : 0);
    fd_ = -1;
    if (ok && closeError) ok = Fail(closeError, FileCall::Close, target);
    if (ok) {
        const int fault = Injected(FileCall::Rename);
        if (fault ||
            Made(FileCall::Rename, ::rename(tempPath_.c_str(), targetPath_.c_str())) != 0) {
            ok = Fail(fault ? fault : errno, FileCall::Rename, target);
        }
    }
    if (ok) {
        // Makes the rename itself durable. A file system that cannot sync a folder at all
        // (EINVAL) is taken at its word; any other failure is one, a folder that cannot be
        // opened included.
        const int openFault = Injected(FileCall::OpenFolder);
        const int dir =
            openFault ? -1
                      : Made(FileCall::OpenFolder,
                             ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // The rename has already happened, so the target holds the new content even if Commit
        // answers false from here on; only its survival of a power cut is in doubt.
        if (dir < 0) {
            ok = Fail(openFault ? openFault : errno, FileCall::OpenFolder, target);
        } else {
            const int fault = Injected(FileCall::SyncFolder);
            const int error =
                fault ? fault : (Made(FileCall::SyncFolder, ::fsync(dir)) != 0 ? errno : 0);
            ::close(dir);
            if (error != 0 && error != EINVAL && error != ENOTSUP) {
                ok = Fail(error, FileCall::SyncFolder, target);
            }
        }
    } else {
        ::unlink(tempPath_.c_str());
    }
    tempPath_.clear();
    targetPath_.clear();
    buffer_.clear();
    // `problem_` is left alone, so the reason can still be read after a failed Commit; the next
    // Begin clears it.
    failed_ = false;
    return ok;
}

// Gives the save up before the rename, so the target is never touched.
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

// Missing is answered only when the path does not exist, and then without a problem text, so a
// caller can tell a first start from a real failure. After Failed, `content` may hold the part
// read so far.
ReadOutcome ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                            std::string& content, std::string& problem) {
    content.clear();
    problem.clear();
    // Non-blocking, so that a named pipe cannot hang the open before the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        problem = errno == EACCES ? "no permission to read " + Quoted(path)
                                  : DescribeFileError(errno, FileCall::Inspect, path);
        return ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? Quoted(path) + " is a folder"
                                        : Quoted(path) + " is not a regular file";
        ::close(fd);
        return ReadOutcome::Failed;
    }
    // Closes the descriptor as well, so its callers return at once. A limit of 65536 is reported
    // as 64 KB.
    const auto tooLarge = [&] {
        problem = Quoted(path) + " is larger than " + std::to_string(maxBytes / 1024) + " KB";
        ::close(fd);
        return ReadOutcome::Failed;
    };
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            problem = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Failed;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
        // Checked again while reading, because the file may have grown since its size was taken.
        // The content passes the limit by at most one buffer before the read stops.
        if (content.size() > maxBytes) return tooLarge();
    }
    ::close(fd);
    return ReadOutcome::Read;
}

}  // namespace quendal
