/*
 * Reads and writes the values of a saved game as bytes in a fixed little-endian order. Reads go
 * through a C stream on a descriptor checked to be a regular file; writes go through an
 * AtomicFileWriter, which replaces the target only on Commit. The public calls wrap the raw ones
 * in Run, which carries the caller's success flag, while writeFailed_ separately remembers a
 * failed write until the file is committed or dropped. Floats and text counts travel as 32-bit
 * integers, so byte order is settled in one pair of methods.
 */
#include "progress/game_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace quendal {
namespace {

// Runs op unless the running flag already says failure, and folds the result into the flag.
template <typename Op>
bool Run(bool* ok, Op op) {
    if (ok && !*ok) return false;
    bool done = op();
    if (!ok) return done;
    if (!done) *ok = false;
    return *ok;
}

bool IsSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Wide characters to UTF-16 code units. A value that no UTF-16 text can hold (a surrogate on its
// own, or beyond U+10FFFF) becomes U+FFFD, so that every text written reads back.
std::vector<uint16_t> ToUtf16(std::wstring_view text) {
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (wchar_t ch : text) {
        uint32_t c = static_cast<uint32_t>(ch);
        // Each wide character counts as a whole code point, so even two surrogates that would form
        // a pair become two U+FFFD.
        if (IsSurrogate(c)) {
            units.push_back(0xFFFD);
        } else if (c <= 0xFFFF) {
            units.push_back(static_cast<uint16_t>(c));
        } else if (c <= 0x10FFFF) {
            // U+1F0A1 leaves 0xF0A1 here: its top ten bits, 0x3C, give 0xD83C and its low ten,
            // 0xA1, give 0xDCA1.
            c -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(0xFFFD);
        }
    }
    return units;
}

// False for a text that is not UTF-16: a surrogate that is not half of a pair.
bool FromUtf16(const std::vector<uint16_t>& units, std::wstring& text) {
    text.clear();
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Stepping past the low half keeps the loop from meeting it alone and refusing the
            // text. 0xD83C 0xDCA1 gives 0x10000 + 0xF000 + 0xA1 = 0x1F0A1.
            uint32_t low = units[++i];
            text.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        } else if (IsSurrogate(u)) {
            return false;
        } else {
            text.push_back(static_cast<wchar_t>(u));
        }
    }
    return true;
}

}  // namespace

GameFile::~GameFile() {
    Discard();
}

bool GameFile::OpenRead(const std::filesystem::path& path) {
    if (IsOpen() || path.empty()) return false;
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    std::FILE* file = nullptr;
    // The open descriptor is examined, not the path, so the file checked is the file read. fdopen
    // comes last because it takes the descriptor over; until it succeeds, closing it is up to us.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(file = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    reader_ = file;
    return true;
}

bool GameFile::OpenWrite(const std::filesystem::path& path) {
    if (IsOpen()) return false;
    writeFailed_ = false;
    problem_.clear();
    if (!writer_.Begin(path)) {
        problem_ = writer_.Problem();
        return false;
    }
    return true;
}

bool GameFile::Close() {
    // At most one of reader_ and writer_ is open, since both open methods refuse while IsOpen.
    if (reader_) {
        std::fclose(reader_);
        reader_ = nullptr;
        return true;
    }
    if (!writer_.IsOpen()) return true;
    return Commit();
}

bool GameFile::Commit() {
    if (!writer_.IsOpen()) return false;
    // The writer knows nothing of a text refused for its length, so without this flag it would put
    // a file lacking that text in place.
    if (writeFailed_) {
        if (problem_.empty()) problem_ = writer_.Problem();
        writer_.Discard();
        writeFailed_ = false;
        return false;
    }
    if (!writer_.Commit()) {
        problem_ = writer_.Problem();
        return false;
    }
    return true;
}

void GameFile::Discard() {
    if (reader_) {
        std::fclose(reader_);
        reader_ = nullptr;
    }
    writer_.Discard();
    writeFailed_ = false;
}

bool GameFile::AtEnd() {
    if (!reader_) return false;
    const int c = std::fgetc(reader_);
    // End of file shows only after a read has tried to pass it, hence the one-byte peek. A read
    // error also gives EOF, but feof then stays false, so it does not pass for the end.
    if (c == EOF) return std::feof(reader_) != 0;
    std::ungetc(c, reader_);
    return false;
}

bool GameFile::ReadBytes(void* data, size_t size) {
    if (!reader_) return false;
    // A short read is a failure, though the bytes it got are consumed. Size 0 succeeds, which an
    // empty text relies on.
    return std::fread(data, 1, size, reader_) == size;
}

bool GameFile::ReadInt32Raw(int32_t& value) {
    uint8_t b[4];
    if (!ReadBytes(b, sizeof b)) return false;
    // The bytes 10 27 00 00 (hex) give 0x2710, or 10000. Widening to unsigned first keeps a top
    // byte of 0x80 or more from shifting into the sign of an int.
    uint32_t u = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                 static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    value = static_cast<int32_t>(u);
    return true;
}

bool GameFile::WriteInt32Raw(int32_t value) {
    if (!writer_.IsOpen()) return false;
    uint32_t u = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                    static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    // The flag is only ever set here, so after one failure later writes report false too.
    if (!writer_.Write(b, sizeof b)) writeFailed_ = true;
    return !writeFailed_;
}

bool GameFile::ReadTextRaw(std::wstring& text) {
    int32_t count = 0;
    if (!ReadInt32Raw(count)) return false;
    // Checked before allocating: a negative count would turn into a huge size, and a damaged one
    // can ask for at most 32768 bytes.
    if (count < 0 || count > kMaxTextLength) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2);
    if (!ReadBytes(bytes.data(), bytes.size())) return false;
    std::vector<uint16_t> units(static_cast<size_t>(count));
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return FromUtf16(units, text);
}

bool GameFile::WriteTextRaw(std::wstring_view text) {
    if (!writer_.IsOpen()) return false;
    std::vector<uint16_t> units = ToUtf16(text);
    // A text the reader would refuse must not make it into the file.
    if (units.size() > static_cast<size_t>(kMaxTextLength)) {
        // Set even though nothing was written, so that Commit drops the file when the caller
        // ignores the result.
        writeFailed_ = true;
        if (problem_.empty()) problem_ = "a text is too long to be read back";
        return false;
    }
    if (!WriteInt32Raw(static_cast<int32_t>(units.size()))) return false;
    std::vector<uint8_t> bytes(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(units[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    // An empty text is just its zero count.
    if (!bytes.empty() && !writer_.Write(bytes.data(), bytes.size())) writeFailed_ = true;
    return !writeFailed_;
}

bool GameFile::ReadInt32(int32_t& value, bool* ok) {
    return Run(ok, [&] {
        int32_t staged = 0;
        if (!ReadInt32Raw(staged)) return false;
        value = staged;
        return true;
    });
}

bool GameFile::WriteInt32(int32_t value, bool* ok) {
    return Run(ok, [&] { return WriteInt32Raw(value); });
}

bool GameFile::ReadFloat(float& value, bool* ok) {
    return Run(ok, [&] {
        int32_t bits = 0;
        if (!ReadInt32Raw(bits)) return false;
        // memcpy rather than std::bit_cast, which the browser build's library lacks.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    });
}

bool GameFile::WriteFloat(float value, bool* ok) {
    int32_t bits = 0;
    // The bits are copied, not converted: 1.0f becomes 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return Run(ok, [&] { return WriteInt32Raw(bits); });
}

bool GameFile::ReadText(std::wstring& text, bool* ok) {
    return Run(ok, [&] {
        // FromUtf16 fills its output as it goes, so a bad surrogate midway would otherwise leave
        // the caller half a text.
        std::wstring staged;
        if (!ReadTextRaw(staged)) return false;
        text = std::move(staged);
        return true;
    });
}

bool GameFile::WriteText(std::wstring_view text, bool* ok) {
    return Run(ok, [&] { return WriteTextRaw(text); });
}

}  // namespace quendal
