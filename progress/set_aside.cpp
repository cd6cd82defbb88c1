#include "progress/set_aside.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace quendal {

namespace fs = std::filesystem;

namespace {

std::string Stamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The refused copies of `name` in `folder`, oldest first (their names sort by time).
std::vector<fs::path> RefusedCopies(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> copies;
    const std::string prefix = name + ".refused-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind(prefix, 0) == 0) copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end(), [&](const fs::path& a, const fs::path& b) {
        // "-2" after the plain name of the same second: compare the stamp, then the length.
        const std::string x = a.filename().string(), y = b.filename().string();
        const std::string sx = x.substr(prefix.size(), 15), sy = y.substr(prefix.size(), 15);
        return sx != sy ? sx < sy : x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    return copies;
}

}  // namespace

fs::path SetAside(const fs::path& file, std::time_t now, std::string& error) {
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        target = fs::canonical(file, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    const std::string base = name + ".refused-" + Stamp(now);
    // Numbered after the highest copy of the same second, never into a gap an older copy left:
    // the names sort in the order the copies were made.
    int highest = 0;
    for (const fs::path& copy : RefusedCopies(folder, name)) {
        const std::string entry = copy.filename().string();
        if (entry.rfind(base, 0) != 0) continue;
        const std::string rest = entry.substr(base.size());
        highest = std::max(highest, rest.empty()     ? 1
                                    : rest[0] == '-' ? std::atoi(rest.c_str() + 1)
                                                     : 0);
    }
    const fs::path kept = folder / (highest == 0 ? base : base + "-" + std::to_string(highest + 1));
    if (fs::exists(fs::symlink_status(kept, ec))) {
        error = "'" + kept.string() + "' is in the way";
        return {};
    }
    // A plain rename: never over a name that exists (checked just above, and the folder is the
    // player's own).
    if (std::rename(target.c_str(), kept.c_str()) != 0) {
        error = std::strerror(errno);
        return {};
    }
    std::vector<fs::path> copies = RefusedCopies(folder, name);
    while (copies.size() > size_t(kRefusedCopiesKept)) {
        if (copies.front() != kept) fs::remove(copies.front(), ec);
        copies.erase(copies.begin());
    }
    return kept;
}

}  // namespace quendal
