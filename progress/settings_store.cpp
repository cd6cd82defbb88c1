#include "progress/settings_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "progress/atomic_file.h"
#include "progress/paths.h"

namespace quendal {
namespace {

constexpr std::string_view kKeyHeader = "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]";
// The file holds a handful of values; anything far larger is not ours to parse.
constexpr size_t kMaxFileSize = 1 << 20;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// Reads a quoted name with \\ and \" escapes from the front of s; s is left after the quote.
bool TakeQuoted(std::string_view& s, std::string& out) {
    if (s.empty() || s.front() != '"') return false;
    out.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            out.push_back(s[++i]);
        } else if (c == '"') {
            s.remove_prefix(i + 1);
            return true;
        } else {
            out.push_back(c);
        }
    }
    return false;
}

bool ParseDword(std::string_view digits, uint32_t& value) {
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return false;
        }
        v = v << 4 | static_cast<uint32_t>(d);
    }
    value = v;
    return true;
}

std::string QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string DwordLine(std::string_view name, int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<uint32_t>(value));
    return QuoteName(name) + "=dword:" + digits;
}

// A whole number for the store: truncated toward zero, kept within 32 bits.
int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    double v = std::trunc(static_cast<double>(value));
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

std::string IndexedName(const char* stem, int index) {
    return stem + std::to_string(index);
}

// A line that carries on a hex value: hex digit pairs and commas, perhaps ending in a backslash
// itself. A header, a value or a blank line never does, whatever the line before ends with.
bool IsHexContinuation(std::string_view line) {
    line = Trim(line);
    if (line.ends_with('\\')) line = Trim(line.substr(0, line.size() - 1));
    if (line.empty()) return false;
    for (char c : line) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ',' && c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

bool EndsInBackslash(std::string_view text) {
    const size_t lastLine = text.rfind('\n');
    return Trim(lastLine == std::string_view::npos ? text : text.substr(lastLine + 1))
        .ends_with('\\');
}

}  // namespace

bool SettingsStore::Load(const std::filesystem::path& path, bool& exists) {
    lines_.clear();
    exists = false;
    std::string content;
    std::string problem;
    switch (ReadRegularFile(path, kMaxFileSize, content, problem)) {
        case ReadOutcome::Missing:
            return true;
        case ReadOutcome::Failed: {
            exists = true;
            // A folder that could not be made says why, not that it does not exist.
            const std::string folder = FolderProblem(path);
            problem_ = folder.empty() ? problem : folder;
            return false;
        }
        case ReadOutcome::Read:
            break;
    }
    exists = true;
    // Byte order marks (an editor may add one to a file that had one): none is written back, so
    // every one is dropped, or each store would drop one more and read the file otherwise. All
    // at once: erasing them one by one copies the rest of the file each time.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t marks = 0;
    while (content.compare(marks, kByteOrderMark.size(), kByteOrderMark) == 0) {
        marks += kByteOrderMark.size();
    }
    content.erase(0, marks);

    // The lines as getline gives them: split at each '\n', none after a final one.
    std::vector<std::string_view> raw;
    for (size_t start = 0; start < content.size();) {
        const size_t end = std::min(content.find('\n', start), content.size());
        raw.push_back(std::string_view(content).substr(start, end - start));
        start = end + 1;
    }

    lines_.reserve(raw.size());
    bool inKey = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        Line line;
        line.text = raw[i];
        std::string joined(Trim(raw[i]));
        // A long hex value may go on over several lines, each but the last ending in a
        // backslash.
        const bool hexValue = joined.starts_with('"') && joined.find("=hex") != std::string::npos;
        while (hexValue && joined.ends_with('\\') && i + 1 < raw.size() &&
               IsHexContinuation(raw[i + 1])) {
            joined.pop_back();
            line.text += '\n';
            line.text += raw[++i];
            joined += Trim(raw[i]);
        }
        std::string_view t = joined;
        if (t.starts_with('[') && t.ends_with(']')) {
            inKey = EqualsIgnoringCase(t, kKeyHeader);
            line.inKey = inKey;
            lines_.push_back(std::move(line));
            continue;
        }
        line.inKey = inKey;
        std::string name;
        if (inKey && TakeQuoted(t, name)) {
            t = Trim(t);
            if (t.starts_with('=')) {
                t = Trim(t.substr(1));
                uint32_t value = 0;
                if (StartsWithIgnoringCase(t, "dword:")) {
                    if (ParseDword(t.substr(6), value)) {
                        line.type = ValueType::Dword;
                        line.dword = value;
                    }
                } else if (t.starts_with('"')) {
                    std::string text;
                    if (TakeQuoted(t, text) && Trim(t).empty()) {
                        line.type = ValueType::Text;
                        line.textValue = std::move(text);
                    }
                } else if (StartsWithIgnoringCase(t, "hex")) {
                    line.type = ValueType::Other;
                }
                if (line.type != ValueType::Missing) line.name = std::move(name);
            }
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

bool SettingsStore::Open(Mode mode) {
    Close();
    problem_.clear();
    openPath_ = file_.empty() ? SettingsFilePath(folder_) : file_;
    if (openPath_.empty()) {
        problem_ = "no folder for the settings was found (no home folder)";
        return false;
    }
    bool exists = false;
    bool loaded = Load(openPath_, exists);
    if (!loaded || (mode == Mode::Read && !exists)) {
        lines_.clear();
        return false;
    }
    open_ = true;
    writing_ = mode == Mode::Write;
    dirty_ = false;
    return true;
}

bool SettingsStore::Close() {
    if (!open_) return true;
    bool ok = true;
    if (writing_ && dirty_) {
        std::string content;
        for (size_t i = 0; i < lines_.size(); ++i) {
            content += lines_[i].text;
            content += '\n';
            // A line left ending in a backslash (a hex value cut short) gets a blank line after
            // it, so that no reader carries it on into the next value or section header.
            if (EndsInBackslash(lines_[i].text) && i + 1 < lines_.size() &&
                !Trim(lines_[i + 1].text).empty()) {
                content += '\n';
            }
        }
        AtomicFileWriter writer;
        ok = writer.Begin(openPath_) && writer.Write(content.data(), content.size()) &&
             writer.Commit();
        if (!ok) {
            const std::string folder = FolderProblem(openPath_);
            problem_ = folder.empty() ? writer.Problem() : folder;
        }
    }
    open_ = false;
    writing_ = false;
    dirty_ = false;
    lines_.clear();
    return ok;
}

const SettingsStore::Line* SettingsStore::Find(std::string_view name) const {
    // The last entry of a name is the one in force, as when such a file is imported.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->inKey && it->type != ValueType::Missing && it->name == name) return &*it;
    }
    return nullptr;
}

SettingsStore::ValueType SettingsStore::TypeOf(std::string_view name) const {
    if (!open_) return ValueType::Missing;
    const Line* line = Find(name);
    return line ? line->type : ValueType::Missing;
}

int32_t SettingsStore::ReadValue(std::string_view name, int32_t defaultValue) const {
    if (!open_) return defaultValue;
    const Line* line = Find(name);
    if (!line || line->type != ValueType::Dword) return defaultValue;
    return static_cast<int32_t>(line->dword);
}

std::string SettingsStore::ReadText(std::string_view name, std::string_view defaultValue) const {
    const Line* line = open_ ? Find(name) : nullptr;
    if (!line || line->type != ValueType::Text) return std::string(defaultValue);
    return line->textValue;
}

bool SettingsStore::WriteValue(std::string_view name, int32_t value) {
    if (!open_ || !writing_) return false;
    Line entry;
    entry.text = DwordLine(name, value);
    entry.inKey = true;
    entry.name = std::string(name);
    entry.type = ValueType::Dword;
    entry.dword = static_cast<uint32_t>(value);
    dirty_ = true;
    if (const Line* found = Find(name)) {
        lines_[static_cast<size_t>(found - lines_.data())] = std::move(entry);
        return true;
    }
    // A new value goes at the end of the key's section, before any blank lines closing it.
    size_t insertAt = lines_.size();
    bool haveSection = false;
    for (size_t i = lines_.size(); i-- > 0;) {
        if (lines_[i].inKey && !Trim(lines_[i].text).empty()) {
            insertAt = i + 1;
            haveSection = true;
            break;
        }
    }
    if (!haveSection) {
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
        Line header;
        header.text = std::string(kKeyHeader);
        header.inKey = true;
        lines_.push_back(std::move(header));
        insertAt = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
    return true;
}

void LoadSettings(StoredSettings& settings, const std::filesystem::path& file,
                  std::string* unreadable) {
    settings.active = 0;
    SettingsStore store(file);
    // Without a file every read gives its default.
    if (!store.Open(SettingsStore::Mode::Read) && unreadable) *unreadable = store.Problem();
    store.ReadValue("verNum", 1);
    settings.gameSpeed = store.ReadValue("gameSpeed", 1);
    if (settings.gameSpeed < 0 || settings.gameSpeed > 3) settings.gameSpeed = 1;
    settings.soundOn = store.ReadValue("soundOn", 0) != 0 ? 1 : 0;
    settings.gameLevel = store.ReadValue("gameLevel", 0);
    if (settings.gameLevel < 0 || settings.gameLevel > 2) settings.gameLevel = 0;
    settings.tournament = store.ReadValue("tournament", 0) != 0 ? 1 : 0;
    for (int i = 0; i < kRecordCount; ++i) {
        settings.records.Entered[i] = store.ReadValue(IndexedName("Entered", i), 0);
        settings.records.Won[i] = store.ReadValue(IndexedName("Won", i), 0);
        settings.records.Placement[i] =
            static_cast<float>(store.ReadValue(IndexedName("Placement", i), 0));
    }
    settings.handHistory = store.ReadText("handHistory", "");
    settings.handHistoryHeader = store.ReadText("handHistoryHeader", "");
    settings.quickFold = store.ReadValue("quickFold", 0) != 0 ? 1 : 0;
    store.Close();
}

void LoadSettings(StoredSettings& settings, const DataFolder& folder, std::string* unreadable) {
    LoadSettings(settings, SettingsFilePath(folder), unreadable);
}

bool SaveSettings(const StoredSettings& settings, const std::filesystem::path& file,
                  std::string* problem) {
    SettingsStore store(file);
    if (!store.Open(SettingsStore::Mode::Write)) {
        if (problem) *problem = store.Problem();
        return false;
    }
    store.WriteValue("verNum", 1);
    store.WriteValue("gameSpeed", settings.gameSpeed);
    store.WriteValue("soundOn", settings.soundOn);
    // The stage of a tournament in progress lives in the saved game only.
    store.WriteValue("gameLevel", settings.tournament == 1 ? 0 : settings.gameLevel);
    store.WriteValue("tournament", settings.tournament);
    for (int i = 0; i < kRecordCount; ++i) {
        store.WriteValue(IndexedName("Entered", i), settings.records.Entered[i]);
        store.WriteValue(IndexedName("Won", i), settings.records.Won[i]);
        store.WriteValue(IndexedName("Placement", i),
                         TruncateToInt32(settings.records.Placement[i]));
    }
    if (settings.quickFold != 0 || store.TypeOf("quickFold") != SettingsStore::ValueType::Missing) {
        store.WriteValue("quickFold", settings.quickFold != 0 ? 1 : 0);
    }
    if (store.Close()) return true;
    if (problem) *problem = store.Problem();
    return false;
}

bool SaveSettings(const StoredSettings& settings, const DataFolder& folder, std::string* problem) {
    return SaveSettings(settings, SettingsFilePath(folder), problem);
}

}  // namespace quendal
