// Plays whole matches headless, the way the table screen runs them: one HandFlow step per tick of
// a virtual clock that advances by the step timer's period, the human's decisions taken by a
// policy and applied through the Match's human actions, the end-of-match and elimination
// questions answered like a player who keeps watching, and a won tournament stage moved on to
// the next. While it plays it checks the game's invariants and counts every violation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "progress/match.h"

namespace quendal {

enum class HumanPolicy {
    Call,   // checks or calls anything; all in when a call would take the whole stack
    Fold,   // checks when it costs nothing, else folds
    AllIn,  // all in whenever allowed, else checks or calls
    Ai,     // decides like a computer opponent of middling personality
};

// "call", "fold", "allin", "ai"; false for any other word.
bool ParseHumanPolicy(const std::string& word, HumanPolicy& policy);

struct MatchOutcome {
    int32_t venue = 0;    // gameLevel of the match
    int32_t stage = 0;    // 1 to 3 for a tournament stage, 0 for a single game
    int32_t hands = 0;    // hands dealt in the match
    int32_t winner = -1;  // the seat holding every chip at the end
    std::wstring winnerName;
    int32_t place = 0;      // the human's place, 1 to 6
    bool stageWon = false;  // a tournament stage won before the final one
    bool finished = false;  // false when the match was cut off (counted as a violation)
};

class MatchRunner {
  public:
    // The runner owns the tick counter while it lives; `seed` is its first value.
    MatchRunner(Match& match, HumanPolicy policy, uint32_t seed);
    ~MatchRunner();
    MatchRunner(const MatchRunner&) = delete;
    MatchRunner& operator=(const MatchRunner&) = delete;

    // One line per call: the hand history (hand number, blinds and button; every message line as
    // the player reads it; the board, the revealed hands and the stacks after the hand).
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

    // Plays a single game at venue 0 to 2, or a whole tournament for venue 3 (stage after stage
    // while the human wins them). One outcome per match played.
    std::vector<MatchOutcome> Play(int32_t venue);

    int64_t Violations() const { return violations_; }
    // The first few violations, described.
    const std::vector<std::string>& ViolationNotes() const { return notes_; }
    int64_t HandsPlayed() const { return hands_; }
    uint32_t Now() const { return now_; }

    // A match that has not ended after this many hands is cut off and counted as a violation.
    static constexpr int32_t kHandLimit = 20000;

  private:
    static uint32_t TickOf(void* self);
    MatchOutcome PlayMatch(int32_t kind);
    uint32_t StepOnce();
    uint32_t HumanDecides();
    void Violation(const std::string& what);
    void CheckChips();
    void CheckHandStart();
    void TraceMessage(uint32_t flags);
    void TraceHandEnd();

    Match& match_;
    HumanPolicy policy_;
    uint32_t now_;
    std::function<void(const std::string&)> trace_;
    int64_t violations_ = 0;
    int64_t hands_ = 0;
    int32_t totalChips_ = 0;
    std::vector<std::string> notes_;
};

}  // namespace quendal
