#include "progress/save_report.h"

#include <cstdio>

namespace quendal {

void SayOnStandardError(const std::string& text) {
    // Every line with the program's name, as the terminal or the session's log shows it.
    std::string said = "quendal: ";
    for (const char c : text) {
        said += c;
        if (c == '\n') said += "quendal: ";
    }
    std::fprintf(stderr, "%s\n", said.c_str());
}

}  // namespace quendal
