// What the fuzz targets and their corpus maker share: playing a match on the way the table screen
// does (one step per tick of a virtual clock, the human's moves chosen from a seeded stream), the
// game's invariants checked after every tick, and the files they go through.
//
// A broken invariant ends the process with the reason on standard error (abort), which libFuzzer
// takes for a crash: it keeps the input and prints how to replay it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "progress/match.h"

namespace quendal::fuzz {

[[noreturn]] void Broken(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A seeded stream of choices (splitmix64).
class Choices {
  public:
    explicit Choices(uint64_t seed) : state_(seed) {}
    uint64_t Next();

  private:
    uint64_t state_;
};

// FNV-1a of the bytes: the seed of an input's play, so that a replay plays the same.
uint64_t HashOf(const uint8_t* data, size_t size);

// The virtual clock the game reads while a Clock lives.
class Clock {
  public:
    explicit Clock(uint32_t start);
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    void Advance(uint32_t ms) { now_ += ms; }

  private:
    static uint32_t Now(void* self);
    uint32_t now_;
};

// One tick of play: the human's move when it is theirs (picked by `choice`), Deal when the table
// waits for it, else one step of the flow; the elimination question is answered by watching on.
// Answers the redraw flags. Breaks when the human is to act and no action is open.
uint32_t PlayTick(Match& m, uint64_t choice);

// Breaks unless the game is whole: every chip of the six starting stacks is in a stack or the pot
// (the pot of an uncontested hand is paid before the next deal empties it), the chip piles show
// the pot before the settlement, and the loader would take the game (WholeGameProblem).
void CheckGame(const Match& m, int tick);

// The most ticks one hand may take, from its start to the Deal button (or the end of the match);
// far above what a hand of six players needs.
inline constexpr int kHandTickLimit = 500;

struct PlayFigures {
    int ticks = 0;
    int hands = 0;
    int longestHand = 0;  // in ticks
    bool ended = false;   // the match ended (or none was in progress)
};

// Plays a match on tick by tick with CheckGame after each; owns the game's clock while it lives.
// With a twin (the same game, loaded from another file), both play in step from the same chances
// and choices and must answer the same flags.
class Player {
  public:
    explicit Player(uint64_t seed);
    // One tick; false once the match has ended (leaving its panels books it) or when none is in
    // progress.
    bool Tick(Match& m, Match* twin = nullptr);
    const PlayFigures& Figures() const { return figures_; }

  private:
    Choices choices_;
    Clock clock_;
    int handTicks_ = 0;
    PlayFigures figures_;
};

// Plays the match on for up to `ticks` ticks, stopping when it ends; a twin must reach the same
// saved bytes as well.
PlayFigures PlayOn(Match& m, Match* twin, uint64_t seed, int ticks);

// A folder of our own for the files a run writes (under /dev/shm when there is one), removed
// when the process ends.
const std::filesystem::path& ScratchDir();
// The saved game's bytes (through SaveGame to a scratch file); breaks when it cannot be saved.
std::string SavedBytes(const Match& m);
// Writes bytes to a file as they are; breaks on failure.
void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace quendal::fuzz
