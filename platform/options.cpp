/*
 * Defines the platform's command-line options and builds a HeadlessBackend from their values.
 * AddPlatformOptions adds table entries whose callbacks write into the caller's PlatformOptions
 * during parsing. CheckPlatformOptions then tests the one rule that spans two options, which works
 * whatever their order on the command line. CreateHeadlessBackend reads and parses the script and
 * loads it into the backend. Failures are handed back as an error text, and nothing is printed
 * here.
 */
#include "platform/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/excerpt.h"
#include "platform/headless.h"

namespace quendal::platform {
namespace {

// A script of a few thousand lines is a few hundred kilobytes; anything far larger (or endless,
// like /dev/zero) is no script.
constexpr size_t kMaxScriptBytes = 4u << 20;

// Reads the whole script; a named pipe is waited on (a script may come from another program),
// a folder or anything over the limit is refused.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    const std::string name = Excerpt(path, kNameExcerptLength);
    // O_NOCTTY keeps a terminal given as the script from becoming the controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read script '" + name + "': " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Opening a folder for reading succeeds and only read would fail, so it is caught here with a
    // clearer message. A failed fstat is passed over; the reads then decide.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = "script '" + name + "' is a folder";
        return false;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal arriving before any data did is no error; the read is tried again.
            if (errno == EINTR) continue;
            error = "cannot read script '" + name + "': " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(buffer, size_t(got));
        // Testing after each chunk stops an endless source early: text holds at most the limit
        // plus one 8192-byte buffer.
        if (text.size() > kMaxScriptBytes) {
            error = "script '" + name + "' is larger than " +
                    std::to_string(kMaxScriptBytes >> 20) + " MB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// out keeps its value on failure, so a rejected --scale leaves the option as it was.
bool ParseInt(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

void AddPlatformOptions(std::vector<CommandOption>& table, PlatformOptions& options) {
    table.push_back({"headless", 0, "", "run without a window (virtual time, no sound)",
                     SetFlag(options.headless)});
    table.push_back({"script", 0, "FILE",
                     "with --headless: play the script FILE (tap, down or up X Y; key,\n"
                     "keydown or keyup CODE; wait MS; shot FILE.png; close)",
                     KeepName(options.scriptPath, "the file name is empty")});
    table.push_back({"scale", 0, "N",
                     "magnify the screen N times (1 to 16; default: the largest that\n"
                     "fits the desktop)",
                     [&options](const std::string& value, std::string& problem) {
                         if (!ParseInt(value, 1, 16, options.scale)) {
                             problem =
                                 "'" + Excerpt(value) + "' is not a whole number from 1 to 16";
                             return false;
                         }
                         return true;
                     }});
    table.push_back({"screen", 0, "WxH", "pretend the device screen is W x H",
                     [&options](const std::string& value, std::string& problem) {
                         const std::string_view v = value;
                         const size_t x = v.find('x');
                         int w = 0, h = 0;
                         // "240x320" splits at index 3 into "240" and "320". ParseInt must use up
                         // each part, so "240x320x2" fails, as does a capital X.
                         if (x == std::string_view::npos || !ParseInt(v.substr(0, x), 1, 4096, w) ||
                             !ParseInt(v.substr(x + 1), 1, 4096, h)) {
                             problem =
                                 "'" + Excerpt(value) + "' is not WIDTHxHEIGHT (e.g. 240x320)";
                             return false;
                         }
                         // Set only once both numbers hold, so a rejected value leaves the earlier
                         // size in place.
                         options.screen = {w, h};
                         return true;
                     }});
}

bool CheckPlatformOptions(const PlatformOptions& options, std::string& error) {
    if (!options.scriptPath.empty() && !options.headless) {
        error = "--script: only with --headless";
        return false;
    }
    return true;
}

std::unique_ptr<Backend> CreateHeadlessBackend(const PlatformOptions& options, std::string& error) {
    const Size screen =
        options.screen.width > 0 && options.screen.height > 0 ? options.screen : Size{240, 320};
    auto backend = std::make_unique<HeadlessBackend>(screen);
    if (!options.scriptPath.empty()) {
        std::string text;
        // On either failure the backend made above is freed by its unique_ptr, and error already
        // holds the message.
        if (!ReadScript(options.scriptPath, text, error)) return nullptr;
        std::vector<ScriptCommand> commands;
        if (!ParseScript(text, options.scriptPath, commands, error)) return nullptr;
        backend->AddCommands(commands);
    }
    return backend;
}

}  // namespace quendal::platform
