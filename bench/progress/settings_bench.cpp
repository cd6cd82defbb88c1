// Reading the settings file at its largest (1 MB, the most the store reads): the time must grow
// with the file's size alone, whatever fills it. Byte order marks at the start are all dropped,
// and used to be dropped one at a time, each with a copy of the rest of the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "progress/settings_store.h"

namespace quendal {
namespace {

constexpr size_t kFileSize = 1 << 20;
constexpr char kValues[] =
    "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"
    "\"gameSpeed\"=dword:00000003\n";

enum Filling { kByteOrderMarks, kValueLines, kBlankLines };

// The values at the end, after what fills the rest of the megabyte.
std::string SettingsFile(Filling filling) {
    const size_t room = kFileSize - (sizeof kValues - 1);
    std::string text;
    switch (filling) {
        case kByteOrderMarks:
            while (text.size() + 3 <= room) text += "\xEF\xBB\xBF";
            break;
        case kValueLines: {
            // The lines of a file that had many values written into it (by hand, or by another
            // program keeping its own there).
            const std::string header = "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n";
            text = header;
            char line[64];
            for (int n = 0;; ++n) {
                const int length = std::snprintf(line, sizeof line, "\"note%d\"=dword:%08x\n", n,
                                                 static_cast<unsigned>(n));
                if (text.size() + static_cast<size_t>(length) > room) break;
                text += line;
            }
            break;
        }
        case kBlankLines:
            break;
    }
    text.resize(room, '\n');
    return text + kValues;
}

void BM_LoadLargestSettingsFile(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("quendal-bench-settings-" + std::to_string(getpid()));
    const std::string content = SettingsFile(static_cast<Filling>(state.range(0)));
    std::ofstream(path, std::ios::binary) << content;
    for (auto _ : state) {
        StoredSettings settings;
        LoadSettings(settings, path);
        if (settings.gameSpeed != 3) state.SkipWithError("the value after the filling was lost");
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(content.size()));
}
BENCHMARK(BM_LoadLargestSettingsFile)
    ->ArgName("filling")
    ->Arg(kByteOrderMarks)
    ->Arg(kValueLines)
    ->Arg(kBlankLines)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quendal
