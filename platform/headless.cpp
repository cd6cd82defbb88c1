/*
 * Parses script text into commands and plays them back as window input on a virtual clock.
 * ParseScript turns lines into ScriptCommand values, AddCommands appends them to script_, and
 * WaitEvent runs them one at a time, queuing the input they stand for in pending_, from which
 * PollEvent hands it out. WaitEvent and PlayWave alone move now_, and only forwards. Present keeps
 * a copy of the newest frame, which a shot command writes as a PNG.
 */
#include "platform/headless.h"

#include <errno.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <string>

#include "common/excerpt.h"
#include "platform/png_writer.h"

namespace quendal::platform {
namespace {

// A carriage return is dropped at the end too, so a script saved with CRLF line ends parses like
// one with plain newlines, and its blank lines still come out empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The words are views into the text behind s, not copies, so they must not outlive it.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A word or a line of the script as an error message quotes it.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += Excerpt(text);
    quoted += '\'';
    return quoted;
}

// from_chars must use up the whole word, so "12x", "+5" and an empty word all fail; out is written
// only on success.
bool ParseNumber(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseScript(std::string_view text, std::string_view name, std::vector<ScriptCommand>& out,
                 std::string& error) {
    // Commands are gathered here and appended to out only after the last line has parsed, so a bad
    // line leaves out as it was.
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        // A trimmed, non-empty line starts with something other than a blank, so Words returns at
        // least one word here.
        const std::string_view verb = words[0];
        const std::string where =
            Excerpt(name, kNameExcerptLength) + ":" + std::to_string(lineNumber) + ": ";
        auto fail = [&](const std::string& what) {
            error = where + what;
            return false;
        };
        ScriptCommand c;
        c.line = lineNumber;
        if (verb == "down" || verb == "up" || verb == "tap") {
            c.kind = verb == "down" ? ScriptCommand::Kind::Down
                     : verb == "up" ? ScriptCommand::Kind::Up
                                    : ScriptCommand::Kind::Tap;
            int64_t x = 0, y = 0;
            if (words.size() != 3 || !ParseNumber(words[1], 0, 65535, x) ||
                !ParseNumber(words[2], 0, 65535, y)) {
                return fail(Quoted(verb) + " needs X and Y (0 to 65535): " + Quoted(line));
            }
            c.x = int(x);
            c.y = int(y);
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            c.kind = verb == "key"       ? ScriptCommand::Kind::Key
                     : verb == "keydown" ? ScriptCommand::Kind::KeyDown
                                         : ScriptCommand::Kind::KeyUp;
            // With a wrong word count code stays empty and the check below reports it. "key
            // alt+13" gives alt true and code "13", so ParseNumber sees digits alone.
            std::string_view code = words.size() == 2 ? words[1] : std::string_view();
            if (code.substr(0, 4) == "alt+") {
                c.alt = true;
                code.remove_prefix(4);
            }
            int64_t key = 0;
            if (words.size() != 2 || !ParseNumber(code, 1, 255, key)) {
                return fail(Quoted(verb) +
                            " needs a key code (1 to 255, or alt+CODE): " + Quoted(line));
            }
            c.key = int(key);
        } else if (verb == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            int64_t ms = 0;
            if (words.size() != 2 || !ParseNumber(words[1], 0, 86400000, ms)) {
                return fail("'wait' needs milliseconds (0 to 86400000): " + Quoted(line));
            }
            c.ms = uint32_t(ms);
        } else if (verb == "shot") {
            c.kind = ScriptCommand::Kind::Shot;
            // The file name is the rest of the line rather than words[1], so it may contain
            // spaces: "shot my page.png" gives "my page.png".
            const std::string_view file = Trim(line.substr(4));
            if (file.empty()) return fail("'shot' needs a file name");
            c.file = std::string(file);
        } else if (verb == "close") {
            c.kind = ScriptCommand::Kind::Close;
            if (words.size() != 1) return fail("'close' takes nothing after it");
        } else if (verb == "kill") {
            c.kind = ScriptCommand::Kind::Kill;
            if (words.size() != 1) return fail("'kill' takes nothing after it");
        } else if (verb == "signal") {
            c.kind = ScriptCommand::Kind::Signal;
            int64_t sig = 0;
            if (words.size() != 2 || !ParseNumber(words[1], 1, 31, sig)) {
                return fail("'signal' needs a signal number (1 to 31): " + Quoted(line));
            }
            c.key = int(sig);
        } else {
            return fail("unknown command " + Quoted(verb));
        }
        commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    out.insert(out.end(), commands.begin(), commands.end());
    return true;
}

HeadlessBackend::HeadlessBackend(Size screen, uint64_t startTime)
    : screenSize_(screen), now_(startTime) {}

void HeadlessBackend::AddCommands(const std::vector<ScriptCommand>& commands) {
    script_.insert(script_.end(), commands.begin(), commands.end());
}

bool HeadlessBackend::AddScript(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> commands;
    if (!ParseScript(text, "script", commands, error)) return false;
    AddCommands(commands);
    return true;
}

bool HeadlessBackend::OpenWindow(Size, std::wstring_view) {
    windowOpen_ = true;
    return true;
}

void HeadlessBackend::CloseWindow() {
    windowOpen_ = false;
}

void HeadlessBackend::Present(const Image& framebuffer) {
    screen_ = framebuffer;
    ++presents_;
}

bool HeadlessBackend::PollEvent(InputEvent& out) {
    // A close signal goes ahead of input already queued; that input stays in pending_ for later
    // calls.
    if (endOnSignals_ && TakeCloseSignal() != 0) {
        out = InputEvent{};
        out.kind = InputEvent::Kind::Close;
        return true;
    }
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

// Returns true with an event, or false with the clock at or past the deadline. Queued events come
// first, then a running wait, and only when neither is left is the next command taken, so
// everything a command queued has been handed out before the next one runs. Outside a wait the
// deadline plays no part: the script goes on without the clock moving.
bool HeadlessBackend::WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) {
    for (;;) {
        if (PollEvent(out)) return true;
        // With now_ at 1000, "wait 500" sets waitUntil_ to 1500. A deadline of 1200 then moves
        // now_ to 1200 and returns false with waiting_ still true, so the next call carries on the
        // same wait. With no deadline up to 1500, now_ becomes 1500 and the script continues.
        if (waiting_) {
            // A timer due before (or just when) the wait ends fires first.
            if (hasDeadline && deadline <= waitUntil_) {
                if (deadline > now_) now_ = deadline;
                return false;
            }
            // PlayWave may have carried now_ past the end of the wait between two calls; the clock
            // is then left where it is.
            if (waitUntil_ > now_) now_ = waitUntil_;
            waiting_ = false;
            continue;
        }
        if (next_ >= script_.size()) {
            out = InputEvent{};
            out.kind = InputEvent::Kind::EndOfInput;
            out.exitCode = errors_.empty() ? 0 : 2;
            return true;
        }
        const ScriptCommand& c = script_[next_++];
        InputEvent ev;
        switch (c.kind) {
            case ScriptCommand::Kind::Down:
            case ScriptCommand::Kind::Up:
            case ScriptCommand::Kind::Tap:
                ev.x = c.x;
                ev.y = c.y;
                // Tap passes both tests and queues PenDown, then PenUp at the same spot; push_back
                // copies ev, so it can be changed and reused.
                if (c.kind != ScriptCommand::Kind::Up) {
                    ev.kind = InputEvent::Kind::PenDown;
                    pending_.push_back(ev);
                }
                if (c.kind != ScriptCommand::Kind::Down) {
                    ev.kind = InputEvent::Kind::PenUp;
                    pending_.push_back(ev);
                }
                break;
            case ScriptCommand::Kind::Key:
            case ScriptCommand::Kind::KeyDown:
            case ScriptCommand::Kind::KeyUp:
                ev.key = c.key;
                ev.alt = c.alt;
                if (c.kind != ScriptCommand::Kind::KeyUp) {
                    ev.kind = InputEvent::Kind::KeyDown;
                    ev.character = CharacterOfKey(c.key);
                    pending_.push_back(ev);
                }
                if (c.kind != ScriptCommand::Kind::KeyDown) {
                    ev.kind = InputEvent::Kind::KeyUp;
                    ev.character = 0;
                    pending_.push_back(ev);
                }
                break;
            case ScriptCommand::Kind::Wait:
                waiting_ = true;
                waitUntil_ = now_ + c.ms;
                break;
            case ScriptCommand::Kind::Shot:
                if (!WritePng(screen_, c.file)) {
                    const std::string message = "line " + std::to_string(c.line) +
                                                ": cannot write screenshot '" +
                                                Excerpt(c.file, kNameExcerptLength) + "'";
                    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                                 message.c_str());
                    errors_.push_back(message);
                    // The run is spoilt: end it at once rather than go on without the picture.
                    next_ = script_.size();
                }
                break;
            case ScriptCommand::Kind::Close:
                ev.kind = InputEvent::Kind::Close;
                pending_.push_back(ev);
                break;
            case ScriptCommand::Kind::Kill:
                std::raise(SIGKILL);
                break;
            case ScriptCommand::Kind::Signal:
                // raise returns only after a handler has run, so with endOnSignals_ set a close
                // signal can be picked up by PollEvent on the next turn of the loop.
                std::raise(c.key);
                break;
        }
    }
}

void HeadlessBackend::PlayWave(int resourceId, const WaveInfo& wave, bool wait) {
    // The entry holds the start time, so it is logged before the clock moves: a waiting sound of
    // 300 ms at time 1000 is logged at 1000 and leaves now_ at 1300.
    sounds_.push_back({now_, resourceId, wait, wave.durationMs});
    if (wait) now_ += wave.durationMs;
}

void HeadlessBackend::ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                                     MessageBoxIcon) {
    messageBoxes_.push_back(std::wstring(caption) + L": " + std::wstring(text));
}

}  // namespace quendal::platform
