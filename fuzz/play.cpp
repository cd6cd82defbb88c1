/*
 * Plays a match one tick at a time and aborts the process at the first broken rule. PlayOn checks
 * the starting game, then loops over Player::Tick, which advances the virtual clock, draws one
 * choice, passes it to PlayTick and has CheckGame judge the result. The tick source, the random
 * state and the scratch folder are shared by the whole process, so the twin's turn must rewind the
 * random state, and SavedBytes reuses a single file name.
 */
#include "fuzz/play.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/hand_flow.h"
#include "engine/seam.h"
#include "progress/save_game.h"

namespace quendal::fuzz {
namespace {

// The human's move: fold, check or call, a bet or raise of a chosen size, or all in; when the
// chosen one is not open, the first open one of check or call, all in, fold.
uint32_t HumanMove(Match& m, uint64_t choice) {
    // Zero means that no action has been taken yet. Remainders 4 to 7 match no case and leave it
    // zero, so half of the choices go straight to check or call below.
    uint32_t flags = 0;
    switch (choice % 8) {
        case 0:
            flags = m.HumanFold();
            break;
        case 1:
            flags = m.HumanAllIn();
            break;
        case 2:
        case 3:
            if (m.table.CanRaise()) {
                const int32_t lo = m.table.MinimumRaise();
                const int32_t hi = m.table.seats[0].chips;
                if (hi >= lo) {
                    // Counts the amounts from lo to hi, both included, in 64 bits so that the
                    // subtraction cannot overflow. With lo 20 and hi 100 the span is 81, the
                    // remainder runs from 0 to 80 and the amount from 20 to 100. The shift keeps
                    // the size independent of the low bits that picked the action.
                    const uint64_t span = uint64_t(int64_t{hi} - lo) + 1;
                    flags = m.HumanBetOrRaise(lo + int32_t((choice >> 8) % span));
                }
            }
            break;
        default:
            break;
    }
    if (!flags) flags = m.HumanCheckOrCall();
    if (!flags) flags = m.HumanAllIn();
    if (!flags) flags = m.HumanFold();
    return flags;
}

// Set once the scratch folder exists.
bool gScratchMade = false;

// The flag must be tested before ScratchDir is called: Broken can run while that function is still
// making the folder, and calling it again then would re-enter the initialisation of its static.
// The error code keeps a failed removal from throwing during exit.
void RemoveScratch() {
    if (!gScratchMade) return;
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

void Broken(const char* format, ...) {
    std::fprintf(stderr, "\n== broken invariant: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    RemoveScratch();  // abort runs no exit handlers
    std::abort();
}

// The state moves by an odd constant and wraps, so it takes every 64-bit value before repeating,
// and any seed will do, zero included.
uint64_t Choices::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t HashOf(const uint8_t* data, size_t size) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return h;
}

// Registers this object's own address, so it must stay where it is until the destructor runs.
Clock::Clock(uint32_t start) : now_(start) {
    SetTickSource(&Clock::Now, this);
}

// Clears the source instead of restoring an earlier one, so the lifetimes of two Clocks, and hence
// of two Players, must not overlap.
Clock::~Clock() {
    SetTickSource(nullptr, nullptr);
}

uint32_t Clock::Now(void* self) {
    return static_cast<Clock*>(self)->now_;
}

uint32_t PlayTick(Match& m, uint64_t choice) {
    if (m.HumanToAct()) {
        const uint32_t flags = HumanMove(m, choice);
        if (!flags) Broken("the human is to act and no action is open");
        return flags;
    }
    if (m.active && m.flow.state == FlowState::AwaitDeal) return m.PressDeal() | m.Step();
    const uint32_t flags = m.Step();
    // The table screen asks whether to watch on; the answer is yes.
    if (flags & Redraw::Eliminated) m.StartSpectating();
    return flags;
}

// Sums are kept in 64 bits, since six stacks together may exceed what one 32-bit count holds. A
// game that is not active passes unchecked.
void CheckGame(const Match& m, int tick) {
    if (!m.active) return;
    const Table& t = m.table;
    int64_t stacks = 0;
    for (int32_t s = 0; s < kSeatCount; ++s) {
        // Tested seat by seat because the sum could hide it: stacks of -50 and 50 cancel out.
        if (t.seats[s].chips < 0)
            Broken("tick %d: seat %d has %d chips", tick, s, t.seats[s].chips);
        stacks += t.seats[s].chips;
    }
    const int32_t state = m.flow.state;
    // After an uncontested hand is settled, potTotal still shows chips the winner already has.
    // With six stacks of 1000 and a pot of 60, the stacks add up to 6000 again, and counting the
    // pot too would give 6060.
    const bool potPaidOut = !BeforeSettlement(state) && t.AllButOneFolded();
    const int64_t inPlay = stacks + (potPaidOut ? 0 : t.potTotal);
    const int64_t total = int64_t{kSeatCount} * t.startingChips;
    if (inPlay != total) {
        Broken("tick %d: chips not conserved: %lld in play of %lld (flow state %d)", tick,
               static_cast<long long>(inPlay), static_cast<long long>(total), state);
    }
    if (BeforeSettlement(state)) {
        int64_t piles = m.potPile.amount;
        for (const SeatPanel& panel : m.panels) piles += panel.betPile.amount;
        if (piles != t.potTotal) {
            Broken("tick %d: the chip piles hold %lld for a pot of %d", tick,
                   static_cast<long long>(piles), t.potTotal);
        }
    }
    if (const char* problem = WholeGameProblem(m)) {
        Broken("tick %d: play reached a game the loader refuses: %s (flow state %d)", tick, problem,
               state);
    }
}

// The clock starts at the upper half of the seed, while the choices use all of it; a seed of 7
// starts the clock at 0.
Player::Player(uint64_t seed) : choices_(seed), clock_(uint32_t(seed >> 32)) {}

bool Player::Tick(Match& m, Match* twin) {
    if (!m.active) {
        figures_.ended = true;
        return false;
    }
    const int tick = figures_.ticks + 1;
    const int32_t before = m.flow.state;
    // The period belongs to the state the tick starts in, so it is worked out before play changes
    // that state.
    const int32_t period = StepTimerPeriod(before, m.gameSpeed, m.soundOn);
    if (period <= 0) Broken("tick %d: a step timer of %d ms", tick, period);
    clock_.Advance(uint32_t(period));
    const uint64_t choice = choices_.Next();

    // Kept so that the twin can draw the same random numbers. Once both have played, the state
    // stands where the twin left it, which the comparison below proves is where m left it, so m's
    // next tick goes on undisturbed.
    uint64_t chances = 0;
    TakeRandomState(chances);
    const uint32_t flags = PlayTick(m, choice);
    if (twin) {
        uint64_t after = 0, twinAfter = 0;
        TakeRandomState(after);
        PutRandomState(chances);
        const uint32_t twinFlags = PlayTick(*twin, choice);
        TakeRandomState(twinAfter);
        if (twinFlags != flags || twinAfter != after) {
            Broken(
                "tick %d: the reloaded game played on differently from flow state %d "
                "(flags %#x against %#x)",
                tick, before, twinFlags, flags);
        }
    }
    figures_.ticks = tick;
    CheckGame(m, tick);

    ++handTicks_;
    const int32_t after = m.flow.state;
    // A hand's count closes on entering either state, not while staying in it. Only AwaitDeal adds
    // to hands, so passing on from there to HandStart does not count the same hand twice.
    if (after != before && (after == FlowState::AwaitDeal || after == FlowState::HandStart)) {
        if (handTicks_ > figures_.longestHand) figures_.longestHand = handTicks_;
        if (after == FlowState::AwaitDeal) ++figures_.hands;
        handTicks_ = 0;
    }
    if (handTicks_ > kHandTickLimit) {
        Broken("tick %d: a hand has gone on for %d ticks (flow state %d, seat %d to act)", tick,
               handTicks_, after, m.table.currentSeat);
    }
    // Comes after CheckGame, so the final position is checked while the match is still at the
    // table. The twin leaves too, or the saved bytes compared in PlayOn would differ.
    if (flags & Redraw::GameOver) {
        // Leaving the end-of-match panels books the match.
        m.LeaveTable();
        if (twin) twin->LeaveTable();
        figures_.ended = true;
        return false;
    }
    return true;
}

PlayFigures PlayOn(Match& m, Match* twin, uint64_t seed, int ticks) {
    Player player(seed);
    CheckGame(m, 0);
    while (player.Figures().ticks < ticks && player.Tick(m, twin)) {
    }
    // Where play led must be a game the loader takes back.
    const std::string saved = SavedBytes(m);
    // Loads the file SavedBytes has just written. This must come before the twin is saved, which
    // overwrites that file.
    Match reloaded(nullptr, Match::Storage::NoFiles);
    std::string problem;
    if (!LoadGame(reloaded, ScratchDir() / "saved.sav", &problem)) {
        Broken("the game played on for %d ticks saves to a file the loader refuses: %s",
               player.Figures().ticks, problem.c_str());
    }
    if (twin && SavedBytes(*twin) != saved) {
        Broken("the reloaded game played on to another game by tick %d", player.Figures().ticks);
    }
    return player.Figures();
}

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code failed;
        std::filesystem::path base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path(failed);
        std::string pattern = (base / "quendal-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Broken("cannot make a scratch folder in %s", base.c_str());
        return std::filesystem::path(pattern);
    }();
    // Registered after dir is built, so the handler runs before dir is destroyed and can still use
    // the path.
    static const bool removed = std::atexit(RemoveScratch) == 0;
    (void)removed;
    gScratchMade = true;
    return dir;
}

std::string SavedBytes(const Match& m) {
    const std::filesystem::path path = ScratchDir() / "saved.sav";
    std::string problem;
    if (!SaveGame(m, path, &problem)) Broken("the game could not be saved: %s", problem.c_str());
    return ReadFile(path);
}

// Truncates first, so a shorter input leaves no tail of an older one, and loops because write may
// take only part of the data.
void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Broken("cannot write %s", path.c_str());
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done <= 0) Broken("cannot write %s", path.c_str());
        data += done;
        size -= size_t(done);
    }
    ::close(fd);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quendal::fuzz
