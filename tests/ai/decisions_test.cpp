#include "ai/decisions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ai/seats.h"
#include "tests/engine/table_fixture.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::Call;
using testing::Check;
using testing::DealWith;
using testing::Fold;
using testing::MakeCard;
using testing::PostBlinds;
using testing::Raise;
using testing::ScriptedRandom;

// Ranks by their usual letters, suits c d h s; "Kh" is the King of hearts.
Card C(const char* text) {
    const std::string ranks = "AKQJT98765432";
    const std::string suits = "cdhs";
    return MakeCard(static_cast<int32_t>(ranks.find(text[0])),
                    static_cast<int32_t>(suits.find(text[1])));
}

OpponentProfile Profile(int32_t looseness, int32_t insight, int32_t bluffing) {
    return OpponentProfile{L"Test", 0, 0, looseness, insight, bluffing};
}

// Raw draws for PersonalityDraw (2 + draw mod 8): kHit reads 2, kMiss reads 9, so a value from
// 2 to 8 hits or misses as scripted.
constexpr int32_t kHit = 0;
constexpr int32_t kMiss = 7;

void SetHole(Table& t, int32_t seat, const char* a, const char* b) {
    t.SavedFields().seats[seat].holeCards[0] = C(a);
    t.SavedFields().seats[seat].holeCards[1] = C(b);
}

void SetBoard(Table& t, std::initializer_list<const char*> cards) {
    t.SavedFields().board.count = 0;
    for (const char* c : cards) t.SavedFields().board.cards[t.SavedFields().board.count++] = C(c);
}

// Six seats of 500, button on seat 0, blinds posted: seat 3 is to act and owes the big blind.
void Preflop(Table& t, std::initializer_list<int32_t> stacks = {500, 500, 500, 500, 500, 500}) {
    DealWith(t, stacks, 0);
    PostBlinds(t);
}

// Everyone calls and checks down to the river; seat 1 is then the first to act.
void ToRiver(Table& t) {
    Preflop(t);
    while (t.Street() < 3) {
        if (t.StreetComplete()) {
            t.NextStreet();
        } else if (t.CanCheck()) {
            Check(t);
        } else {
            Call(t);
        }
    }
}

struct Decision {
    bool allIn;
    Action action;
};

Decision Decide(const OpponentProfile& p, Table& t, int32_t bluffDraw, int32_t insightDraw) {
    ScriptedRandom draws({bluffDraw, insightDraw});
    Decision d{false, {}};
    d.allIn = ChooseAction(p, t, d.action);
    EXPECT_EQ(draws.used(), 2u) << "both draws are made on every decision";
    return d;
}

// ---- Scores ----

TEST(Decisions, PreflopMatrixCellByCell) {
    // Rows and columns A K Q ... 2; above the diagonal suited, below offsuit.
    constexpr int32_t kMatrix[13][13] = {
        {87, 84, 80, 79, 53, 52, 51, 50, 49, 48, 47, 46, 45},
        {83, 86, 78, 77, 71, 44, 43, 42, 41, 40, 15, 14, 13},
        {80, 73, 85, 76, 70, 39, 38, 37, 36, 35, 14, 13, 12},
        {74, 72, 21, 82, 75, 69, 34, 16, 15, 14, 13, 12, 11},
        {22, 21, 20, 19, 68, 17, 33, 15, 14, 13, 12, 11, 10},
        {21, 20, 19, 18, 17, 67, 59, 32, 13, 12, 11, 10, 9},
        {20, 19, 18, 17, 16, 15, 66, 58, 31, 11, 10, 9, 8},
        {19, 18, 17, 16, 15, 14, 13, 65, 57, 30, 9, 8, 7},
        {18, 17, 16, 15, 14, 13, 12, 11, 64, 56, 29, 7, 6},
        {17, 16, 15, 14, 13, 12, 11, 10, 9, 63, 55, 28, 5},
        {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 62, 54, 27},
        {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 61, 3},
        {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 60},
    };
    int32_t aboveRule = 0;
    for (int32_t r = 0; r < 13; ++r) {
        for (int32_t c = 0; c < 13; ++c) {
            // On the diagonal a pair, above it suited (row is the higher card), below offsuit.
            const Card first = MakeCard(r < c ? r : c, 0);
            const Card second = MakeCard(r < c ? c : r, r < c ? 0 : 1);
            EXPECT_EQ(PreflopStrength(first, second), kMatrix[r][c]) << r << "," << c;
            EXPECT_EQ(PreflopStrength(second, first), kMatrix[r][c]) << r << "," << c;
            aboveRule += kMatrix[r][c] != 26 - (r + c);
        }
    }
    // Every other hand follows the plain rule: exactly the 61 named hands depart from it.
    EXPECT_EQ(aboveRule, 61);
}

TEST(Decisions, FiveCardBandsOverEveryHand) {
    // Lowest and highest score of each class, best class first.
    const int32_t kBands[8][2] = {{329, 338}, {302, 324}, {276, 298}, {224, 262},
                                  {199, 208}, {162, 192}, {75, 153},  {16, 54}};
    int32_t lo[8], hi[8];
    int32_t twoPairLo = 1000, twoPairHi = 0, onePairHi = 0;
    for (int32_t k = 0; k < 8; ++k) lo[k] = 1000, hi[k] = 0;
    Card five[5];
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const int ids[5] = {a, b, c, d, e};
                        for (int k = 0; k < 5; ++k) five[k] = MakeCard(ids[k] / 4, ids[k] % 4);
                        const HandValue v = EvaluateFiveFast(five);
                        const int32_t s = FiveCardStrength(five);
                        lo[v.category] = std::min(lo[v.category], s);
                        hi[v.category] = std::max(hi[v.category], s);
                        if (v.category == Pairs && v.pairCount == 2) {
                            twoPairLo = std::min(twoPairLo, s);
                            twoPairHi = std::max(twoPairHi, s);
                        } else if (v.category == Pairs) {
                            onePairHi = std::max(onePairHi, s);
                        }
                    }
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(lo[k], kBands[k][0]) << "class " << k;
        EXPECT_EQ(hi[k], kBands[k][1]) << "class " << k;
    }
    EXPECT_EQ(onePairHi, 111);
    EXPECT_EQ(twoPairLo, 123);
    EXPECT_EQ(twoPairHi, 153);
}

TEST(Decisions, FiveCardScoresOfNamedHands) {
    struct Case {
        const char* cards[5];
        int32_t score;
    } cases[] = {
        {{"As", "Ks", "Qs", "Js", "Ts"}, 338},
        {{"5d", "4d", "3d", "2d", "Ad"}, 329},  // the steel wheel counts its Five as top
        {{"5d", "4c", "3d", "2d", "Ad"}, 199},  // the wheel
        {{"Kc", "Kd", "Kh", "3s", "3d"}, 299 - 1 - 11},
        {{"Ac", "7c", "6c", "5c", "3c"}, 273 - (0 + 7 + 8 + 9 + 11)},
        {{"Kc", "Kd", "9h", "4s", "2d"}, 117 - (1 + 5 + 10 + 12)},
        {{"Jc", "Jd", "4h", "4s", "2d"}, 156 - (3 + 10 + 12)},
        {{"7c", "5d", "4h", "3s", "2d"}, 65 - (7 + 9 + 10 + 11 + 12)},
    };
    for (const Case& c : cases) {
        Card five[5];
        for (int k = 0; k < 5; ++k) five[k] = C(c.cards[k]);
        const Card copy[5] = {five[0], five[1], five[2], five[3], five[4]};
        EXPECT_EQ(FiveCardStrength(five), c.score) << c.cards[0];
        for (int k = 0; k < 5; ++k) EXPECT_EQ(five[k].rank, copy[k].rank);  // input untouched
    }
}

// The literal rule: the highest score over every five-card set of the hole cards and board.
int32_t LiteralStrength(const Card* hole, const Card* board, int32_t n) {
    Card all[7] = {hole[0], hole[1]};
    for (int32_t k = 0; k < n; ++k) all[2 + k] = board[k];
    const int32_t total = 2 + n;
    int32_t best = -1;
    for (int32_t mask = 0; mask < (1 << total); ++mask) {
        if (__builtin_popcount(mask) != 5) continue;
        Card five[5];
        for (int32_t k = 0, m = 0; k < total; ++k) {
            if (mask & (1 << k)) five[m++] = all[k];
        }
        best = std::max(best, HandStrength(EvaluateFive(five)));
    }
    return best;
}

TEST(Decisions, SeatStrengthIsTheBestScoreOverEveryFiveCardSet) {
    std::mt19937 rng(20240601);
    int32_t flushes = 0, highCards = 0;
    for (int32_t deal = 0; deal < 100000; ++deal) {
        int32_t ids[52];
        for (int32_t k = 0; k < 52; ++k) ids[k] = k;
        for (int32_t k = 0; k < 7; ++k) std::swap(ids[k], ids[k + rng() % (52 - k)]);
        Card hole[2], board[5];
        for (int32_t k = 0; k < 2; ++k) hole[k] = MakeCard(ids[k] / 4, ids[k] % 4);
        for (int32_t k = 0; k < 5; ++k) board[k] = MakeCard(ids[2 + k] / 4, ids[2 + k] % 4);
        const int32_t boardCount = deal % 4 == 0 ? 3 : deal % 4 == 1 ? 4 : 5;
        const int32_t expected = LiteralStrength(hole, board, boardCount);
        ASSERT_EQ(SeatStrength(hole, board, boardCount), expected) << "deal " << deal;
        flushes += expected >= 224 && expected <= 262;
        highCards += expected <= 54;
    }
    EXPECT_GT(flushes, 500);  // the classes where set choice matters were well exercised
    EXPECT_GT(highCards, 500);
    Card hole[2] = {C("Ah"), C("Kh")};
    EXPECT_EQ(SeatStrength(hole, hole, 0), 84);
}

// ---- Decisions ----

TEST(Decisions, AcesRaiseOneUnitOrGoAllInWithABluff) {
    const OpponentProfile p = Profile(3, 5, 5);
    {
        Table t;
        Preflop(t);
        SetHole(t, 3, "Ac", "Ad");
        Decision d = Decide(p, t, kMiss, kMiss);  // 87: raise
        EXPECT_FALSE(d.allIn);
        EXPECT_EQ(d.action.kind, 2);
        EXPECT_EQ(d.action.amount, 20);  // the call of 10 plus one betUnit
        EXPECT_EQ(t.Seats()[3].committed, 20);
        EXPECT_EQ(t.CurrentSeat(), 4);
    }
    {
        Table t;
        Preflop(t);
        SetHole(t, 3, "Ac", "Ad");
        Decision d = Decide(p, t, kHit, kMiss);  // 97: all in
        EXPECT_TRUE(d.allIn);
        EXPECT_EQ(d.action.kind, 0);  // left as passed
        EXPECT_EQ(d.action.amount, 0);
        EXPECT_EQ(t.Seats()[3].chips, 0);
        EXPECT_EQ(t.Seats()[3].committed, 500);
    }
}

TEST(Decisions, SevenTwoOffsuitFoldsChecksOrCallsWithABluff) {
    const OpponentProfile p = Profile(10, 5, 5);
    struct Case {
        bool owesNothing;
        int32_t bluffDraw;
        Action expected;
    } cases[] = {
        {false, kMiss, {0, 0}},  // 14: fold
        {true, kMiss, {1, 0}},   // 14 with nothing to call: check
        {false, kHit, {1, 10}},  // 24: call
        {true, kHit, {1, 0}},    // 24 with nothing to call: a call of 0
    };
    for (const Case& c : cases) {
        Table t;
        Preflop(t);
        int32_t seat = 3;
        if (c.owesNothing) {
            for (int32_t k = 0; k < 5; ++k) Call(t);  // round to the big blind's option
            seat = 2;
        }
        ASSERT_EQ(t.CurrentSeat(), seat);
        SetHole(t, seat, "7c", "2d");
        Decision d = Decide(p, t, c.bluffDraw, kMiss);
        EXPECT_FALSE(d.allIn);
        EXPECT_EQ(d.action.kind, c.expected.kind) << c.owesNothing << c.bluffDraw;
        EXPECT_EQ(d.action.amount, c.expected.amount) << c.owesNothing << c.bluffDraw;
        EXPECT_EQ(t.Seats()[seat].folded, c.expected.kind == 0 ? 1 : 0);
    }
}

TEST(Decisions, DrawsAreMadeBluffFirstThenInsight) {
    // Bluffing hits only on a draw of 2, insight 2 never reaches 9: 7-2 calls only when the
    // first draw is the bluff's.
    Table t;
    Preflop(t);
    SetHole(t, 3, "7c", "2d");
    Decision d = Decide(Profile(10, 2, 2), t, kHit, kMiss);
    EXPECT_EQ(d.action.kind, 1);
    EXPECT_EQ(d.action.amount, 10);
}

TEST(Decisions, FacingARaiseCostsThePenaltyOfTheRound) {
    // Pre-flop: aces (87) facing a raise score 67, a call.
    {
        Table t;
        Preflop(t);
        Raise(t, t.MinimumRaise());  // seat 3 puts in 20
        ASSERT_EQ(t.AmountToCall(), 20);
        SetHole(t, 4, "Ac", "Ad");
        Decision d = Decide(Profile(3, 5, 5), t, kMiss, kMiss);
        EXPECT_EQ(d.action.kind, 1);
        EXPECT_EQ(d.action.amount, 20);
    }
    // River, trips of Kings with a low kicker pair: 195 - 1 - 5 - 8 = 181 raises a single bet
    // of one betUnit but only calls (181 - 43 = 138) when the call is more than one betUnit.
    for (bool raised : {false, true}) {
        Table t;
        ToRiver(t);
        SetBoard(t, {"Kc", "Kd", "9h", "6s", "2d"});
        SetHole(t, 3, "Kh", "4c");
        for (int32_t s : {0, 1, 2, 4, 5}) SetHole(t, s, "3c", "3d");
        Raise(t, t.MinimumRaise());  // seat 1 bets 20
        if (raised) {
            Raise(t, t.MinimumRaise());  // seat 2 raises to 40
        } else {
            Call(t);
        }
        ASSERT_EQ(t.CurrentSeat(), 3);
        ASSERT_EQ(t.AmountToCall(), raised ? 40 : 20);
        Decision d = Decide(Profile(3, 5, 5), t, kMiss, kMiss);
        EXPECT_FALSE(d.allIn);
        EXPECT_EQ(d.action.kind, raised ? 1 : 2);
        EXPECT_EQ(d.action.amount, 40);  // a call of 40, or 20 to call plus one betUnit
    }
}

TEST(Decisions, RiverReadsDecideAgainstABetterHand) {
    // Seat 2 holds a pair of Queens (117 - 2 - 0 - 5 - 8 = 102, +6 for looseness 5), seat 4
    // two pair.
    struct Case {
        int32_t insightDraw;
        bool expectCall;
    } cases[] = {{kHit, false}, {kMiss, true}};
    for (const Case& c : cases) {
        Table t;
        ToRiver(t);
        SetBoard(t, {"Qc", "9d", "6h", "4s", "2d"});
        SetHole(t, 2, "Qh", "Ac");
        SetHole(t, 4, "9h", "6c");
        for (int32_t s : {0, 1, 3, 5}) SetHole(t, s, "3c", "7d");
        Raise(t, t.MinimumRaise());  // seat 1 bets one betUnit
        ASSERT_EQ(t.CurrentSeat(), 2);
        Decision d = Decide(Profile(5, 5, 5), t, kHit, c.insightDraw);  // bluff is worth 0
        EXPECT_FALSE(d.allIn);
        if (c.expectCall) {
            EXPECT_EQ(d.action.kind, 1);  // 108: a call
            EXPECT_EQ(d.action.amount, 20);
        } else {
            EXPECT_EQ(d.action.kind, 0);  // 108 - 338: a fold
        }
    }
}

TEST(Decisions, RiverBestHandGoesAllInAndTiesCountAsBest) {
    // Every seat plays the board's royal flush: tied, so a successful read sets best.
    Table t;
    ToRiver(t);
    SetBoard(t, {"As", "Ks", "Qs", "Js", "Ts"});
    ASSERT_EQ(t.CurrentSeat(), 1);
    Decision d = Decide(Profile(3, 5, 5), t, kMiss, kHit);
    EXPECT_TRUE(d.allIn);
    EXPECT_EQ(t.Seats()[1].chips, 0);
}

TEST(Decisions, RiverReadSkipsFoldedSeatsAndABeatenHandOnlyChecks) {
    // Seat 1 holds Kings full of 9s (293, +21 for looseness 10); seat 3 holds quads of 9s.
    for (bool quadsFolded : {true, false}) {
        Table t;
        ToRiver(t);
        SetBoard(t, {"9c", "9d", "Kh", "4s", "2d"});
        SetHole(t, 1, "Kc", "Kd");
        SetHole(t, 3, "9h", "9s");
        SetHole(t, 0, "5c", "6c");
        SetHole(t, 2, "7h", "8h");
        SetHole(t, 4, "3h", "3s");
        SetHole(t, 5, "Ah", "Qs");
        t.SavedFields().seats[3].folded = quadsFolded ? 1 : 0;
        ASSERT_EQ(t.CurrentSeat(), 1);
        Decision d = Decide(Profile(10, 5, 5), t, kHit, kHit);
        if (quadsFolded) {
            EXPECT_TRUE(d.allIn);  // best among the seats still in: 314 + 338
        } else {
            EXPECT_FALSE(d.allIn);  // beaten: 314 - 338, a check with nothing to call
            EXPECT_EQ(d.action.kind, 1);
            EXPECT_EQ(d.action.amount, 0);
        }
    }
}

TEST(Decisions, InsightNeverChangesPreflopAndBluffNeverChangesTheRiver) {
    for (int32_t draw : {kHit, kMiss}) {
        Table t;
        Preflop(t);
        SetHole(t, 3, "Kc", "Qd");  // 73 + 2 = 75: a raise, read or not
        for (int32_t s : {0, 1, 2, 4, 5}) SetHole(t, s, "Ac", "Ad");
        Decision d = Decide(Profile(5, 5, 5), t, kMiss, draw);
        EXPECT_EQ(d.action.kind, 2) << draw;
    }
    for (int32_t draw : {kHit, kMiss}) {
        Table t;
        ToRiver(t);
        SetBoard(t, {"Qc", "9d", "6h", "4s", "2d"});
        SetHole(t, 1, "Kc", "Kd");  // 117 - 1 - 2 - 5 - 8 = 101, with or without a bluff
        Decision d = Decide(Profile(3, 5, 5), t, draw, kMiss);
        EXPECT_EQ(d.action.kind, 1) << draw;  // the call class with nothing to call: a check
        EXPECT_EQ(d.action.amount, 0);
    }
}

TEST(Decisions, FlopAndTurnConstantsDecideAtTheirThresholds) {
    // The second seat to act faces one bet of one betUnit (no raise penalty) unless `raised`,
    // when a raise puts it one betUnit more behind. Other seats hold a Three and a Two, or
    // aces in seat 5 when `acesBehind`.
    enum Outcome { kFold, kCall, kRaise, kAllIn };
    struct Case {
        int32_t street;
        std::initializer_list<const char*> board;
        const char* a;
        const char* b;
        int32_t looseness;
        int32_t bluffDraw, insightDraw;
        bool acesBehind, raised;
        Outcome expected;
    } cases[] = {
        // Flop: Kings on Q-9-6 score 101; weight 3, bluff 43, read 85, call from 30, raise
        // from 150, all in from 350.
        {1, {"Qc", "9d", "6h"}, "Kc", "Kd", 3, kMiss, kMiss, false, false, kCall},  // 101
        {1, {"Qc", "9d", "6h"}, "Kc", "Kd", 4, kHit, kMiss, false, false, kCall},   // 147
        {1, {"Qc", "9d", "6h"}, "Kc", "Kd", 5, kHit, kMiss, false, false, kRaise},  // 150
        {1, {"Qc", "9d", "6h"}, "Kc", "Kd", 3, kMiss, kHit, false, false, kRaise},  // 186
        {1, {"Qc", "9d", "6h"}, "Kc", "Kd", 3, kMiss, kHit, true, false, kFold},    // 16
        // Ace-King-Queen-Jack-8 scores 53: with looseness 7 a read lifts it to exactly 150.
        {1, {"Qc", "Jd", "8h"}, "Ac", "Kd", 7, kMiss, kHit, false, false, kRaise},
        {1, {"Qs", "Js", "Ts"}, "As", "Ks", 6, kMiss, kMiss, false, false, kRaise},  // 347
        {1, {"Qs", "Js", "Ts"}, "As", "Ks", 7, kMiss, kMiss, false, false, kAllIn},  // 350
        {1, {"Qs", "Js", "Ts"}, "As", "Ks", 7, kMiss, kMiss, false, true, kRaise},   // 307
        // Turn: the bluff is worth nothing, the read 169.
        {2, {"Qc", "9d", "6h", "4s"}, "Kc", "Kd", 5, kHit, kMiss, false, false, kCall},   // 107
        {2, {"Qc", "9d", "6h", "4s"}, "Kc", "Kd", 3, kMiss, kHit, false, false, kRaise},  // 270
        {2, {"Qc", "9d", "6h", "4s"}, "Kc", "Kd", 10, kMiss, kHit, true, false, kFold},   // -47
        // Trips of Kings score 181; a read lifts them to exactly 350.
        {2, {"Kh", "9d", "6h", "4s"}, "Kc", "Kd", 3, kMiss, kHit, false, false, kAllIn},
        // Queen high (Q 9 6 4 3) scores 29: below 30 folds, one looseness point calls.
        {2, {"Qc", "9d", "6h", "4s"}, "3c", "2s", 3, kHit, kMiss, false, false, kFold},
        {2, {"Qc", "9d", "6h", "4s"}, "3c", "2s", 4, kHit, kMiss, false, false, kCall},
    };
    for (const Case& c : cases) {
        Table t;
        Preflop(t);
        while (t.Street() < c.street) {
            if (t.StreetComplete()) {
                t.NextStreet();
            } else if (t.CanCheck()) {
                Check(t);
            } else {
                Call(t);
            }
        }
        SetBoard(t, c.board);
        for (int32_t s = 0; s < kSeatCount; ++s) SetHole(t, s, "3d", "2c");
        if (c.acesBehind) SetHole(t, 5, "Ac", "Ad");
        Raise(t, t.MinimumRaise());  // seat 1 bets one betUnit
        if (c.raised) Raise(t, t.MinimumRaise());
        const int32_t me = t.CurrentSeat();
        ASSERT_EQ(me, c.raised ? 3 : 2);
        SetHole(t, me, c.a, c.b);
        const int32_t toCall = t.AmountToCall();
        ASSERT_EQ(toCall, t.BetUnit() * (c.raised ? 2 : 1));
        const int32_t unit = t.BetUnit();
        Decision d = Decide(Profile(c.looseness, 5, 5), t, c.bluffDraw, c.insightDraw);
        const std::string label =
            std::to_string(c.street) + " " + c.a + c.b + " L" + std::to_string(c.looseness);
        EXPECT_EQ(d.allIn, c.expected == kAllIn) << label;
        if (c.expected == kAllIn) continue;
        const Action want = c.expected == kFold   ? Action{0, 0}
                            : c.expected == kCall ? Action{1, toCall}
                                                  : Action{2, toCall + unit};
        EXPECT_EQ(d.action.kind, want.kind) << label;
        EXPECT_EQ(d.action.amount, want.amount) << label;
    }
}

TEST(Decisions, ACallThatTakesEveryChipBecomesAnAllIn) {
    // Seat 3 has 15 chips and faces 20: fold below 15, all in from there, whatever the class.
    struct Case {
        const char* a;
        const char* b;
        bool allIn;
    } cases[] = {
        {"7c", "2d", false},  // 7 - 20 (facing a raise): passive, folds
        {"Kc", "Qd", true},   // 73 - 20 = 53: call class
        {"Ac", "Ad", true},   // raise class, cannot raise
    };
    for (const Case& c : cases) {
        Table t;
        Preflop(t, {500, 500, 500, 500, 15, 500});
        Raise(t, t.MinimumRaise());  // seat 3 puts in 20
        ASSERT_EQ(t.CurrentSeat(), 4);
        SetHole(t, 4, c.a, c.b);
        Decision d = Decide(Profile(3, 5, 5), t, kHit, kMiss);  // +10
        EXPECT_EQ(d.allIn, c.allIn) << c.a << c.b;
        EXPECT_EQ(t.Seats()[4].chips, c.allIn ? 0 : 15);
        EXPECT_EQ(t.Seats()[4].folded, c.allIn ? 0 : 1);
    }
}

TEST(Decisions, ThirdActionOfARoundCanOnlyCheckCallOrFold) {
    // Seats 3 and 4 raise each other twice; seat 3's third action with aces and a bluff (97)
    // may neither raise nor go all in, so it calls.
    Table t;
    Preflop(t);
    Raise(t, t.MinimumRaise());               // 3
    Raise(t, t.MinimumRaise());               // 4
    for (int32_t k = 0; k < 4; ++k) Fold(t);  // 5, 0, 1, 2
    Raise(t, t.MinimumRaise());               // 3: second action
    Raise(t, t.MinimumRaise());               // 4: second action
    ASSERT_EQ(t.CurrentSeat(), 3);
    ASSERT_EQ(t.Seats()[3].actionCount, 2);
    SetHole(t, 3, "Ac", "Ad");
    const int32_t toCall = t.AmountToCall();
    Decision d = Decide(Profile(3, 5, 5), t, kHit, kMiss);
    EXPECT_FALSE(d.allIn);
    EXPECT_EQ(d.action.kind, 1);
    EXPECT_EQ(d.action.amount, toCall);
    EXPECT_FALSE(t.MustAct());
}

TEST(Decisions, NoSeatToActChangesNothing) {
    Table t;
    Preflop(t);
    t.SavedFields().currentSeat = -1;
    Action a;
    ScriptedRandom draws({kHit});
    EXPECT_FALSE(ChooseAction(Profile(3, 5, 5), t, a));
    EXPECT_EQ(t.PotTotal(), 15);
}

// ---- Seats ----

TEST(Seats, NamesAndGendersThroughTheProfileIndex) {
    Table t;
    t.SavedFields().seats[1].profileIndex = 2;   // Annie
    t.SavedFields().seats[2].profileIndex = 16;  // Carlos
    EXPECT_EQ(SeatName(t, 0), L"You");
    EXPECT_EQ(SeatGender(t, 0), 0);
    EXPECT_EQ(SeatName(t, 1), L"Annie");
    EXPECT_EQ(SeatGender(t, 1), 1);
    EXPECT_EQ(SeatName(t, 2), L"Carlos");
    EXPECT_EQ(&SeatProfile(t, 2), &ProfileAt(16));
}

TEST(Seats, ADamagedProfileIndexAnswersTheFallback) {
    Table t;
    for (int32_t bad : {-1, 36, 1000000}) {
        t.SavedFields().seats[3].profileIndex = bad;
        EXPECT_FALSE(SeatHasValidProfile(t, 3));
        EXPECT_EQ(SeatName(t, 3), L"Player");
        EXPECT_EQ(SeatGender(t, 3), 0);
        EXPECT_EQ(&SeatProfile(t, 3), &kFallbackProfile);
    }
    EXPECT_EQ(SeatName(t, 6), L"Player");
    EXPECT_EQ(SeatName(t, -1), L"Player");
    EXPECT_FALSE(SeatHasValidProfile(t, 0));  // the human has no profile
}

}  // namespace
}  // namespace quendal
