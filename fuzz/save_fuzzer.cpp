// The saved game's loader under libFuzzer. A file the loader takes must be a whole game: it saves
// again to bytes that load back and save the same, and it plays on for a thousand ticks with every
// chip accounted for, in step with its reloaded copy. A refused file leaves no match in progress.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/play.h"
#include "progress/match.h"
#include "progress/save_game.h"

namespace {

using namespace quendal;
using namespace quendal::fuzz;

constexpr int kPlayTicks = 1000;

// The input as a file the loader opens by name, without touching a disk.
class InputFile {
  public:
    InputFile() : fd_(::memfd_create("quendal-fuzz-save", MFD_CLOEXEC)) {
        if (fd_ < 0) Broken("memfd_create failed");
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    const std::string& Holding(const uint8_t* data, size_t size) {
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != ssize_t(size)) {
            Broken("cannot hold the input");
        }
        return path_;
    }

  private:
    int fd_;
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile input;
    const std::string& path = input.Holding(data, size);

    Match m(nullptr, Match::Storage::NoFiles);
    std::string problem;
    if (!LoadGame(m, path, &problem)) {
        if (problem.empty()) Broken("a refused file without a reason");
        if (m.Active()) Broken("a refused file left a match in progress (%s)", problem.c_str());
        return 0;
    }
    if (const char* why = WholeGameProblem(m)) Broken("a loaded game is not whole: %s", why);

    // Saved again, it loads back to a game that saves to the same bytes.
    const std::string saved = SavedBytes(m);
    const std::filesystem::path copyPath = ScratchDir() / "copy.sav";
    WriteFile(copyPath, reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    Match twin(nullptr, Match::Storage::NoFiles);
    if (!LoadGame(twin, copyPath, &problem)) {
        Broken("a loaded game saved to a file the loader refuses: %s", problem.c_str());
    }
    if (SavedBytes(twin) != saved) Broken("a loaded game saves to other bytes after a reload");

    PlayOn(m, &twin, HashOf(data, size), kPlayTicks);
    return 0;
}
