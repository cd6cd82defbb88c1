// The command line of every program: a declarative table of options, parsed by the C library's
// getopt_long (glibc and musl both have it) with the usual syntax: --name VALUE and --name=VALUE
// alike, a unique beginning of a name for the whole name, -- ends the options, operands may stand
// between options. The usage text is made from the same table, so it lists exactly what is
// accepted. Header only and on the standard library and the C library alone, like the other
// helpers here.
//
// getopt_long keeps its place in process-wide variables (optind, optarg): one parse at a time.
#pragma once

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/excerpt.h"

namespace quendal {

// Takes an option's value (empty for an option without one). False with the reason, said after
// the option's name ("--scale: '0' is not ...").
using TakeValue = std::function<bool(const std::string& value, std::string& problem)>;

// One option of a program.
struct CommandOption {
    std::string name;   // the long name, without "--"
    char letter = 0;    // a one-letter alias ("-h"), 0 for none
    std::string value;  // how the usage names its value ("FILE"); empty: the option takes none
    // The usage's words for it; each '\n' starts another line under the first.
    std::string help;
    TakeValue take;  // nullptr: nothing to take
};

// A `take` for an option without a value: sets the flag.
inline TakeValue SetFlag(bool& flag) {
    return [&flag](const std::string&, std::string&) {
        flag = true;
        return true;
    };
}

// A `take` that keeps the value (a name: a std::string or a path), refusing an empty one with
// `whenEmpty` ("the file name is empty").
template <class Text>
TakeValue KeepName(Text& name, std::string whenEmpty) {
    return [&name, whenEmpty](const std::string& value, std::string& problem) {
        if (value.empty()) {
            problem = whenEmpty;
            return false;
        }
        name = value;
        return true;
    };
}

// A program's whole command line: what its usage says around the table of options.
struct CommandLine {
    std::string program;                   // as messages name it ("quendal-sim")
    std::string synopsis = "[OPTION]...";  // after "Usage: PROGRAM "
    std::string about;                     // lines after the usage line, before the options
    std::vector<CommandOption> options;
    std::string epilogue;  // lines after the options
    // Operands (arguments that are not options) the program takes, at most; more is an error.
    size_t maxOperands = 0;
};

struct CommandLineResult {
    bool help = false;  // --help or -h was given (every table has them)
    std::string error;  // the first problem ("--scale: a value is missing"); empty: none
    std::vector<std::string> operands;
};

namespace command_line_detail {

// Help is in every table, last.
inline std::vector<CommandOption> WithHelp(const std::vector<CommandOption>& options) {
    std::vector<CommandOption> all = options;
    all.push_back({"help", 'h', "", "show this help and exit", nullptr});
    return all;
}

inline std::string Spelling(const CommandOption& o) {
    std::string text = o.letter ? std::string("-") + o.letter + ", --" : "--";
    text += o.name;
    if (!o.value.empty()) text += " " + o.value;
    return text;
}

// Getopt's number for option i: its letter, or a number above every char.
inline int Code(const CommandOption& o, size_t i) {
    return o.letter ? static_cast<unsigned char>(o.letter) : 256 + static_cast<int>(i);
}

}  // namespace command_line_detail

// "Usage: PROGRAM SYNOPSIS", the about lines, one entry per option (help included), the
// epilogue.
inline std::string Usage(const CommandLine& line) {
    using namespace command_line_detail;
    // Descriptions start in one column; an option too long for it has its words on the next
    // line.
    constexpr size_t kColumn = 23;
    std::string text = "Usage: " + line.program + " " + line.synopsis + "\n";
    if (!line.about.empty()) text += line.about + "\n";
    for (const CommandOption& o : WithHelp(line.options)) {
        std::string entry = "  " + Spelling(o);
        if (entry.size() + 2 > kColumn) {
            entry += "\n";
            entry.append(kColumn, ' ');
        } else {
            entry.append(kColumn - entry.size(), ' ');
        }
        for (const char c : o.help) {
            entry += c;
            if (c == '\n') entry.append(kColumn, ' ');
        }
        text += entry + "\n";
    }
    if (!line.epilogue.empty()) text += "\n" + line.epilogue;
    return text;
}

// Reads argv[1..] by the table, calling each option's `take` in the order given. Every option is
// read even after a problem (the first one is kept), so that --help anywhere is seen.
inline CommandLineResult ParseCommandLine(const CommandLine& line, int argc,
                                          const char* const* argv) {
    using namespace command_line_detail;
    CommandLineResult result;
    const std::vector<CommandOption> options = WithHelp(line.options);
    std::vector<option> table;
    std::string letters = ":";  // ':' first: a missing value is told apart from an unknown option
    for (size_t i = 0; i < options.size(); ++i) {
        const CommandOption& o = options[i];
        const int hasValue = o.value.empty() ? no_argument : required_argument;
        table.push_back({o.name.c_str(), hasValue, nullptr, Code(o, i)});
        if (o.letter) {
            letters += o.letter;
            if (hasValue == required_argument) letters += ':';
        }
    }
    table.push_back({nullptr, 0, nullptr, 0});
    // getopt_long reorders what it is given (options first): a copy, the caller's stays as it is.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i] ? argv[i] : ""));
    if (args.empty()) args.push_back(const_cast<char*>("program"));
    args.push_back(nullptr);
    const int count = static_cast<int>(args.size()) - 1;

    const auto problem = [&result](std::string text) {
        if (result.error.empty()) result.error = std::move(text);
    };
    const auto named = [&options](int code) -> const CommandOption* {
        for (size_t i = 0; i < options.size(); ++i) {
            if (Code(options[i], i) == code) return &options[i];
        }
        return nullptr;
    };
    opterr = 0;  // the messages are ours
    optind = 0;  // 0, not 1: glibc and musl start afresh, forgetting any earlier parse
    for (;;) {
        const int code = getopt_long(count, args.data(), letters.c_str(), table.data(), nullptr);
        if (code == -1) break;
        if (code == ':') {
            const CommandOption* o = named(optopt);
            problem((o ? "--" + o->name : std::string("-") + char(optopt)) +
                    ": a value is missing");
            continue;
        }
        if (code == '?') {
            if (const CommandOption* o = optopt ? named(optopt) : nullptr) {
                problem("--" + o->name + " takes no value");
                continue;
            }
            if (optopt) {
                problem("unknown option '-" + Excerpt(std::string(1, char(optopt))) + "'");
                continue;
            }
            // A long option: the one getopt_long just stepped over.
            std::string_view given = optind > 0 && optind <= count ? args[optind - 1] : "";
            given = given.substr(0, given.find('='));
            std::vector<std::string> candidates;
            for (const CommandOption& o : options) {
                if (given.size() > 2 && std::string_view("--" + o.name).starts_with(given)) {
                    candidates.push_back("--" + o.name);
                }
            }
            if (candidates.size() > 1) {
                std::string list;
                for (const std::string& c : candidates) list += (list.empty() ? "" : ", ") + c;
                problem("option '" + Excerpt(given) + "' is ambiguous (" + list + ")");
            } else {
                problem("unknown option '" + Excerpt(given) + "'");
            }
            continue;
        }
        const CommandOption* o = named(code);
        if (!o) continue;
        if (o->name == "help") {
            result.help = true;
            continue;
        }
        std::string why;
        if (o->take && !o->take(optarg ? optarg : "", why)) problem("--" + o->name + ": " + why);
    }
    for (int i = std::max(optind, 1); i < count; ++i) result.operands.emplace_back(args[i]);
    if (result.operands.size() > line.maxOperands) {
        problem("unexpected argument '" + Excerpt(result.operands[line.maxOperands]) + "'");
    }
    return result;
}

// The usual end of a parse, for a program's main: help printed on standard output (0), a
// problem said as "PROGRAM: problem" with the usage on standard error (2); -1 when the program
// goes on.
inline int FinishCommandLine(const CommandLine& line, const CommandLineResult& result) {
    if (result.help) {
        std::fputs(Usage(line).c_str(), stdout);
        return 0;
    }
    if (!result.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", line.program.c_str(), result.error.c_str(),
                     Usage(line).c_str());
        return 2;
    }
    return -1;
}

}  // namespace quendal
