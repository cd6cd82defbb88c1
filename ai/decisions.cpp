#include "ai/decisions.h"

namespace quendal {
namespace {

// ---- Pre-flop matrix ----

constexpr int32_t RankOfLetter(char letter) {
    constexpr const char* kLetters = "AKQJT98765432";
    for (int32_t r = 0; r < kRankCount; ++r) {
        if (kLetters[r] == letter) return r;
    }
    return -1;
}

struct NamedHand {
    const char* hand;  // "AA", "AKs" (suited) or "AKo" (offsuit), higher card first
    int32_t score;
};

// The hands that score above the plain rule; every other hand scores 26 minus its two ranks.
constexpr NamedHand kNamedHands[] = {
    {"AA", 87},  {"KK", 86},  {"QQ", 85},  {"AKs", 84}, {"AKo", 83}, {"JJ", 82},  {"AQs", 80},
    {"AQo", 80}, {"AJs", 79}, {"KQs", 78}, {"KJs", 77}, {"QJs", 76}, {"JTs", 75}, {"AJo", 74},
    {"KQo", 73}, {"KJo", 72}, {"KTs", 71}, {"QTs", 70}, {"J9s", 69}, {"TT", 68},  {"99", 67},
    {"88", 66},  {"77", 65},  {"66", 64},  {"55", 63},  {"44", 62},  {"33", 61},  {"22", 60},
    {"98s", 59}, {"87s", 58}, {"76s", 57}, {"65s", 56}, {"54s", 55}, {"43s", 54}, {"ATs", 53},
    {"A9s", 52}, {"A8s", 51}, {"A7s", 50}, {"A6s", 49}, {"A5s", 48}, {"A4s", 47}, {"A3s", 46},
    {"A2s", 45}, {"K9s", 44}, {"K8s", 43}, {"K7s", 42}, {"K6s", 41}, {"K5s", 40}, {"Q9s", 39},
    {"Q8s", 38}, {"Q7s", 37}, {"Q6s", 36}, {"Q5s", 35}, {"J8s", 34}, {"T8s", 33}, {"97s", 32},
    {"86s", 31}, {"75s", 30}, {"64s", 29}, {"53s", 28}, {"42s", 27},
};
static_assert(sizeof(kNamedHands) / sizeof(kNamedHands[0]) == 61);

// [higher][lower] holds the suited score, [lower][higher] the offsuit one, the diagonal pairs.
struct PreflopMatrix {
    int32_t cell[kRankCount][kRankCount];
};

constexpr PreflopMatrix BuildPreflopMatrix() {
    PreflopMatrix m{};
    for (int32_t r = 0; r < kRankCount; ++r) {
        for (int32_t c = 0; c < kRankCount; ++c) m.cell[r][c] = 26 - (r + c);
    }
    for (const NamedHand& named : kNamedHands) {
        const int32_t high = RankOfLetter(named.hand[0]);
        const int32_t low = RankOfLetter(named.hand[1]);
        if (high == low || named.hand[2] == 's') {
            m.cell[high][low] = named.score;
        } else {
            m.cell[low][high] = named.score;
        }
    }
    return m;
}

constexpr PreflopMatrix kPreflop = BuildPreflopMatrix();
static_assert(kPreflop.cell[0][0] == 87 && kPreflop.cell[12][12] == 60);
static_assert(kPreflop.cell[0][2] == 80 && kPreflop.cell[2][0] == 80);
static_assert(kPreflop.cell[12][7] == 7);  // 7-2 offsuit

// A rank outside 0 to 12 (only from damaged data) reads as a Two rather than off the table.
constexpr int32_t SafeRank(int32_t rank) {
    return rank >= 0 && rank < kRankCount ? rank : 12;
}

// ---- Round constants ----

constexpr RoundConstants kRounds[4] = {
    {1, 10, 0, 20, 15, 75, 95},
    {3, 43, 85, 43, 30, 150, 350},
    {3, 0, 169, 43, 30, 150, 350},
    {3, 0, 338, 43, 30, 150, 350},
};

// Applies an action and reports it in `action`; false when the Table refused it.
bool Apply(Table& table, Action chosen, Action& action) {
    if (!table.ApplyAction(chosen)) return false;
    action = chosen;
    return true;
}

void ActPassively(Table& table, Action& action) {
    Apply(table, table.CanCheck() ? Action{CallAction, 0} : Action{FoldAction, 0}, action);
}

// Call if the call leaves chips behind, else all in if allowed, else check or fold.
bool ActAsCall(Table& table, Action& action) {
    if (table.CanCall()) {
        Apply(table, Action{CallAction, table.AmountToCall()}, action);
        return false;
    }
    if (table.CanGoAllIn()) {
        table.GoAllIn();
        return true;
    }
    ActPassively(table, action);
    return false;
}

}  // namespace

int32_t PreflopStrength(const Card& first, const Card& second) {
    const int32_t a = SafeRank(first.rank);
    const int32_t b = SafeRank(second.rank);
    const int32_t high = a < b ? a : b;
    const int32_t low = a < b ? b : a;
    if (high == low) return kPreflop.cell[high][high];
    return first.suit == second.suit ? kPreflop.cell[high][low] : kPreflop.cell[low][high];
}

int32_t HandStrength(const HandValue& hand) {
    const int32_t* v = hand.values;
    switch (hand.category) {
        case StraightFlush:
            return 338 - v[0];
        case Quads:
            return 325 - v[0] - v[1];
        case FullHouse:
            return 299 - v[0] - v[1];
        case Flush:
            return 273 - (v[0] + v[1] + v[2] + v[3] + v[4]);
        case Straight:
            return 208 - v[0];
        case Trips:
            return 195 - v[0] - v[1] - v[2];
        case Pairs:
            if (hand.pairCount == 2) return 156 - v[0] - v[1] - v[2];
            return 117 - v[0] - v[1] - v[2] - v[3];
        default:
            return 65 - (v[0] + v[1] + v[2] + v[3] + v[4]);
    }
}

int32_t FiveCardStrength(const Card* five) {
    return HandStrength(EvaluateFiveFast(five));
}

int32_t SeatStrength(const Card* hole, const Card* board, int32_t boardCount) {
    if (boardCount < 3) return PreflopStrength(hole[0], hole[1]);
    if (boardCount == 3) {
        const Card five[5] = {hole[0], hole[1], board[0], board[1], board[2]};
        return FiveCardStrength(five);
    }
    // On the turn and the river the highest score over the five-card sets (6 and 21 of them)
    // equals the score of the best hand of the six or seven cards: the class bands are ordered
    // like the classes, and within the best class the hand that compares best also has the
    // smallest sum of deciding ranks (the flush cards and the kickers are the strongest
    // available, the pairs and trips leave no cheaper choice). The tests compare this with the
    // set-by-set maximum over many random deals.
    if (boardCount == 4) return HandStrength(BestOfSix(board, hole));
    return HandStrength(BestOfSeven(board, hole));
}

const RoundConstants& RoundConstantsFor(int32_t street) {
    return kRounds[street < 0 ? 0 : street > 3 ? 3 : street];
}

bool ChooseAction(const OpponentProfile& profile, Table& table, Action& action) {
    const int32_t me = table.CurrentSeat();
    if (me < 0 || me >= kSeatCount) return false;

    // The other seats' hands are scored only when the read succeeds, and only those in play.
    const int32_t myStrength = SeatStrength(table.Seats()[me].holeCards, table.Board());

    const bool bluffHit = PersonalityDraw(profile.bluffing);
    const bool insightHit = PersonalityDraw(profile.insight);

    // A successful read looks at every hand still in play, the human's included.
    bool best = false;
    bool beaten = false;
    if (insightHit) {
        best = true;
        int32_t seat = table.NextInHand(me);
        for (int32_t steps = 0; seat >= 0 && seat != me && steps < kSeatCount; ++steps) {
            if (SeatStrength(table.Seats()[seat].holeCards, table.Board()) > myStrength) {
                beaten = true;
                best = false;
                break;
            }
            seat = table.NextInHand(seat);
        }
    }

    const int32_t toCall = table.AmountToCall();
    const bool facingRaise = toCall > table.BetUnit();
    const RoundConstants& round = RoundConstantsFor(table.Street());
    int32_t score = myStrength + round.weight * (profile.looseness - 3);
    if (bluffHit) score += round.bluffBonus;
    if (best) score += round.readBonus;
    if (beaten) score -= round.readBonus;
    if (facingRaise) score -= round.raisePenalty;

    if (score < round.foldBelow) {
        ActPassively(table, action);
        return false;
    }
    if (score < round.raiseFrom) return ActAsCall(table, action);

    if (table.CanGoAllIn() && score >= round.allInFrom) {
        table.GoAllIn();
        return true;
    }
    if (table.CanRaise()) {
        Apply(table, Action{RaiseAction, table.MinimumRaise()}, action);
        return false;
    }
    return ActAsCall(table, action);
}

}  // namespace quendal
