/*
 * Turns the two plain-text source lists into vectors of records. Both readers work line by line:
 * Clean drops the comment and the outer blanks, an empty result is skipped, and the rest is split
 * into words and checked. A set of the numbers met so far refuses duplicates. The first fault ends
 * the reading with a path:line message, and records read before it stay in the caller's vector.
 * Order matters in the bitmap list, since a base must stand above the line that uses it.
 */
#include "lists.h"

#include <fstream>
#include <set>
#include <sstream>

namespace rescomp {
namespace {

// Accepts at most nine characters, sign included, so the largest value is 999999999 and the sum
// cannot overflow an int. A lone "-" and a leading "+" are refused; *out is written only on
// success.
bool ParseInt(const std::string& s, int* out) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = s[0] == '-' ? -v : v;
    return true;
}

// Six hex digits exactly, in either case and without a prefix: "FF8000" becomes 255, 128, 0.
bool ParseColour(const std::string& s, Rgb* out) {
    if (s.size() != 6) return false;
    unsigned v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + unsigned(d);
    }
    *out = Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return true;
}

// Strips a comment (a # at the start or after a blank: note names such as F#4 keep theirs)
// and surrounding blanks.
std::string Clean(const std::string& raw) {
    // Left at npos when there is no comment, which makes substr keep the whole line.
    size_t cut = std::string::npos;
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
            cut = i;
            break;
        }
    std::string s = raw.substr(0, cut);
    // The \r is stripped too, so a list with Windows line ends reads the same.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Where(const std::string& path, int line) {
    return path + ":" + std::to_string(line);
}

}  // namespace

bool ReadBitmapList(const std::string& path, std::vector<BitmapLine>* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    // Serves two checks: a number may appear once, and base= may name only a number already in
    // here.
    std::set<int> seen;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Clean(raw);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string id, w, h;
        BitmapLine item;
        item.line = lineNo;
        if (!(words >> id >> w >> h >> item.source) || !ParseInt(id, &item.id) ||
            !ParseInt(w, &item.width) || !ParseInt(h, &item.height)) {
            *error = Where(path, lineNo) + ": expected <id> <width> <height> <source> [options]";
            return false;
        }
        if (item.id <= 0 || item.width <= 0 || item.height <= 0 || item.width > 4096 ||
            item.height > 4096) {
            *error = Where(path, lineNo) + ": number and size must be positive (at most 4096)";
            return false;
        }
        if (!seen.insert(item.id).second) {
            *error = Where(path, lineNo) + ": resource " + id + " is listed twice";
            return false;
        }
        std::string opt;
        while (words >> opt) {
            // rfind with position 0 tests for a prefix. A colour that does not parse falls through
            // the chain and is reported as an unknown option. The branch for behind= is empty
            // because ParseColour has already stored the value.
            if (opt.rfind("key=", 0) == 0 && ParseColour(opt.substr(4), &item.key)) {
                item.hasKey = true;
            } else if (opt.rfind("behind=", 0) == 0 && ParseColour(opt.substr(7), &item.behind)) {
            } else if (opt.rfind("base=", 0) == 0) {
                // "112@10,20" gives base 112 at x 10, y 20. Negative offsets parse here;
                // RenderSource checks the rectangle once the base's size is known.
                std::string v = opt.substr(5);
                size_t at = v.find('@'), comma = v.find(',');
                if (at == std::string::npos || comma == std::string::npos || comma < at ||
                    !ParseInt(v.substr(0, at), &item.baseId) ||
                    !ParseInt(v.substr(at + 1, comma - at - 1), &item.baseX) ||
                    !ParseInt(v.substr(comma + 1), &item.baseY)) {
                    *error = Where(path, lineNo) + ": bad option " + opt;
                    return false;
                }
                // The line's own number went into seen before its options were read, so naming
                // itself needs the second test.
                if (!seen.count(item.baseId) || item.baseId == item.id) {
                    *error = Where(path, lineNo) + ": base " + std::to_string(item.baseId) +
                             " must be listed earlier";
                    return false;
                }
                item.hasBase = true;
            } else if (opt == "icon") {
                item.icon = true;
            } else {
                *error = Where(path, lineNo) + ": unknown option " + opt;
                return false;
            }
        }
        // Checked after the loop because options may come in any order.
        if (item.source == "@crop" && !item.hasBase) {
            *error = Where(path, lineNo) + ": @crop needs base=";
            return false;
        }
        out->push_back(item);
    }
    return true;
}

bool ReadWaveList(const std::string& path, std::vector<WaveLine>* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::set<int> seen;
    std::string raw;
    int lineNo = 0;
    WaveLine* open = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Clean(raw);
        if (line.empty()) continue;
        // A line starting with blanks continues the recipe above it.
        if ((raw[0] == ' ' || raw[0] == '\t') && open) {
            // Continuations are joined with one blank. An indented line before the first entry has
            // nothing to continue and is read as an entry itself.
            open->recipe += " " + line;
            continue;
        }
        std::istringstream words(line);
        std::string id;
        WaveLine item;
        item.line = lineNo;
        words >> id;
        if (!ParseInt(id, &item.id) || item.id <= 0) {
            *error = Where(path, lineNo) + ": expected <id> <recipe>";
            return false;
        }
        if (!seen.insert(item.id).second) {
            *error = Where(path, lineNo) + ": wave " + id + " is listed twice";
            return false;
        }
        // Takes the rest of the line, with the blank after the number; a recipe may be empty at
        // this point.
        std::getline(words, item.recipe);
        out->push_back(item);
        // push_back may move the elements, so the pointer is taken anew after each one.
        open = &out->back();
    }
    return true;
}

}  // namespace rescomp
