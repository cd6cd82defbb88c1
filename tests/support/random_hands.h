// Plays hands and whole matches through the Table alone, checking its invariants after every
// operation: chips are conserved, the ladder adds up to the pot, no stack goes negative, every
// decision was one the predicates offered, and settlement pays out exactly the pot.
//
// Who decides is a callback: it receives the table with a seat to act and must apply exactly one
// action for that seat (ApplyAction or GoAllIn). RandomDecider picks uniformly among the offered
// choices; an opponent-AI test can pass a callback that lets its decision code act for every seat.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "engine/seam.h"
#include "engine/table.h"

namespace quendal::testing {

using Decider = std::function<void(Table&)>;

struct PlayStats {
    int64_t hands = 0;
    int64_t decisions = 0;
    int64_t showdowns = 0;
    int64_t uncontested = 0;
    int64_t splitRuns = 0;     // showdowns whose best hand was shared
    int64_t sidePotHands = 0;  // showdowns settled with more than one band
    int64_t oddChipHands = 0;  // showdowns where a band did not divide evenly
    int64_t fullLadders = 0;   // hands that used all 49 bands
    int64_t allIns = 0;
    int64_t matches = 0;
    int32_t maxBands = 0;
};

// Installs, for its lifetime, a clock that moves on by a pseudo-random step at every reading,
// so that the per-hand reseeding of the shuffle gives different but reproducible decks.
class SteppingClock {
  public:
    explicit SteppingClock(uint32_t seed) : state_(seed * 2654435761u + 1u) {
        SetTickSource(&SteppingClock::Now, this);
    }
    ~SteppingClock() { SetTickSource(nullptr, nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

  private:
    static uint32_t Now(void* self) {
        auto* c = static_cast<SteppingClock*>(self);
        c->state_ = c->state_ * 1664525u + 1013904223u;
        c->now_ += 1 + (c->state_ >> 20);
        return c->now_;
    }
    uint32_t state_;
    uint32_t now_ = 0;
};

// Picks uniformly among the choices the predicates offer; a bet or raise takes a random amount
// between MinimumRaise and the whole stack, biased towards small amounts so hands run long.
inline Decider RandomDecider(std::mt19937& rng) {
    return [&rng](Table& t) {
        enum { kFold, kCheck, kCall, kRaise, kAllIn };
        int32_t offered[5];
        int32_t n = 0;
        if (rng() % 4 == 0) offered[n++] = kFold;  // folding is always allowed, offered less
        if (t.CanCheck()) offered[n++] = kCheck;
        if (t.CanCall() && !t.CanCheck()) offered[n++] = kCall;
        if (t.CanRaise()) offered[n++] = kRaise;
        if (t.CanGoAllIn() && rng() % 5 == 0) offered[n++] = kAllIn;
        if (n == 0) offered[n++] = kFold;
        switch (offered[rng() % static_cast<uint32_t>(n)]) {
            case kFold:
                t.ApplyAction(Action{0, 0});
                break;
            case kCheck:
                t.ApplyAction(Action{1, 0});
                break;
            case kCall:
                t.ApplyAction(Action{1, t.AmountToCall()});
                break;
            case kRaise: {
                const int32_t lo = t.MinimumRaise();
                const int32_t hi = t.CurrentSeatRecord().chips;
                int32_t span = hi - lo + 1;
                if (rng() % 2) span = span < 4 ? span : span / 4;
                t.ApplyAction(
                    Action{2, lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(span))});
                break;
            }
            default:
                t.GoAllIn();
                break;
        }
    };
}

namespace detail {

inline int64_t StackSum(const Table& t) {
    int64_t sum = 0;
    for (const Seat& s : t.Seats()) sum += s.chips;
    return sum;
}

// Invariants that hold after every operation of a hand; returns a description of the first one
// broken, or an empty text.
inline std::string CheckTable(const Table& t, int64_t total) {
    std::ostringstream err;
    int64_t committed = 0;
    for (int32_t i = 0; i < kSeatCount; ++i) {
        const Seat& s = t.Seats()[i];
        if (s.chips < 0) err << "seat " << i << " has a negative stack " << s.chips << "; ";
        if (s.actionCount < 0 || s.actionCount > kActionsPerStreet) err << "bad actionCount; ";
        committed += s.committed;
    }
    if (StackSum(t) + t.PotTotal() != total) {
        err << "chips not conserved: stacks " << StackSum(t) << " + pot " << t.PotTotal()
            << " != " << total << "; ";
    }
    if (committed != t.PotTotal()) err << "commitments " << committed << " != pot; ";
    if (t.PotCount() < 0 || t.PotCount() > kPotBands) err << "potCount " << t.PotCount() << "; ";
    int64_t bands = 0;
    for (int32_t k = 0; k < t.PotCount() && k < kPotBands; ++k) {
        bands += t.PotAmounts()[k];
        if (t.PotAmounts()[k] < 0) err << "band " << k << " negative; ";
        if (k > 0 && t.PotLevels()[k] <= t.PotLevels()[k - 1]) err << "levels not increasing; ";
    }
    if (bands != t.PotTotal()) err << "bands " << bands << " != pot " << t.PotTotal() << "; ";
    // While the ladder has room, every commitment sits exactly on a level.
    if (t.PotCount() < kPotBands) {
        for (const Seat& s : t.Seats()) {
            if (s.committed > 0 && t.FindLevel(s.committed) < 0) err << "commitment off-level; ";
        }
    }
    if (t.Board().count != (t.Street() == 0 ? 0 : t.Street() + 2)) err << "board size; ";
    return err.str();
}

// The seats and the ladder, for failure messages.
inline std::string Dump(const Table& t) {
    std::ostringstream out;
    out << " [button " << t.Button() << " street " << t.Street() << " pot " << t.PotTotal()
        << "; seats";
    for (int32_t i = 0; i < kSeatCount; ++i) {
        const Seat& s = t.Seats()[i];
        out << " " << i << ":" << s.committed << "/" << s.chips << (s.folded ? "f" : "")
            << (s.out ? "o" : "");
    }
    out << "; bands";
    for (int32_t k = 0; k < t.PotCount(); ++k)
        out << " " << t.PotAmounts()[k] << "@" << t.PotLevels()[k];
    out << "]";
    return out.str();
}

struct Offer {
    int32_t seat, toCall, minRaise, chips, committed, actionCount;
    bool canCheck, canCall, canRaise, canAllIn;
};

// Checks that what the decider did was one of the offered choices.
inline std::string CheckDecision(const Offer& o, const Table& t, PlayStats& stats) {
    const Seat& s = t.Seats()[o.seat];
    const int32_t put = s.committed - o.committed;
    if (s.actionCount == o.actionCount) {  // nothing recorded: must be an all in
        if (!o.canAllIn || s.chips != 0 || put != o.chips || put <= 0) {
            return "unrecorded action that is not an offered all in";
        }
        ++stats.allIns;
        return "";
    }
    if (s.actionCount != o.actionCount + 1) return "more than one action recorded";
    const Action& a = s.actions[s.actionCount - 1];
    if (a.amount != put) return "recorded amount differs from the chips put in";
    if (a.kind == 0) return a.amount == 0 && s.folded ? "" : "bad fold";
    if (a.kind == 1 && a.amount == 0) return o.canCheck ? "" : "check not offered";
    if (a.kind == 1) return o.canCall && !o.canCheck && a.amount == o.toCall ? "" : "bad call";
    if (a.kind == 2) {
        return o.canRaise && a.amount >= o.minRaise && a.amount <= o.chips ? ""
                                                                           : "bad bet or raise";
    }
    return "unknown action kind";
}

}  // namespace detail

// Plays the hand the table has just dealt to its end and settles it. Returns "" or the first
// broken invariant.
inline std::string PlayHand(Table& t, const Decider& decide, PlayStats& stats) {
    using namespace detail;
    const int64_t total = StackSum(t) + t.PotTotal();
    ++stats.hands;
    for (int32_t guard = 0; guard < 2000; ++guard) {
        std::string err = CheckTable(t, total);
        if (!err.empty()) return "before step " + std::to_string(guard) + ": " + err;
        if (t.PotCount() > stats.maxBands) stats.maxBands = t.PotCount();

        if (t.HandOver()) {
            if (t.PotCount() == kPotBands) ++stats.fullLadders;
            const int32_t pot = t.PotTotal();
            if (t.AllButOneFolded()) {
                int32_t seat = -1, amount = -1;
                t.AwardUncontested(&seat, &amount);
                ++stats.uncontested;
                if (seat < 0 || t.Seats()[seat].folded || amount != pot)
                    return "bad uncontested award";
                if (StackSum(t) != total) return "uncontested award lost chips";
                return "";
            }
            HandValue values[kSeatCount];
            int32_t order[kSeatCount] = {};
            int32_t winnings[kSeatCount] = {};
            int32_t top = 0;
            const int32_t count = t.RankContenders(values, order);
            if (count < 2) return "showdown with fewer than two contenders";
            for (int32_t p = 1; p < count; ++p) {
                if (CompareHands(values[order[p - 1]], values[order[p]]) < 0) return "bad order";
                if (CompareHands(values[order[p - 1]], values[order[p]]) == 0 &&
                    order[p - 1] > order[p]) {
                    return "ties not in seat order";
                }
            }
            const int32_t bands = t.PotCount();
            const std::string before = Dump(t);
            int32_t odd = 0;
            for (int32_t k = 0; k < bands; ++k) odd += t.PotAmounts()[k] % 2 != 0;
            t.SplitPots(values, order, count, winnings, &top);
            int64_t paid = 0;
            for (int32_t p = 0; p < count; ++p) {
                if (winnings[p] < 0) return "negative winnings";
                paid += winnings[p];
            }
            if (paid != pot) {
                return "paid " + std::to_string(paid) + " of a pot of " + std::to_string(pot) +
                       before;
            }
            if (t.PotTotal() != 0) return "potTotal left after SplitPots";
            if (top < 1 || top > count) return "bad top count";
            if (winnings[0] <= 0 && pot > 0) return "the best hand won nothing";
            t.PayWinnings(order, winnings, count);
            if (StackSum(t) != total) return "settlement lost or made chips";
            ++stats.showdowns;
            stats.splitRuns += top > 1;
            stats.sidePotHands += bands > 1;
            stats.oddChipHands += top > 1 && odd > 0;
            return "";
        }
        if (t.SmallBlindDue()) {
            t.PostSmallBlind(t.AmountToCall());
            continue;
        }
        if (t.BigBlindDue()) {
            t.PostBigBlind(t.AmountToCall());
            continue;
        }
        if (t.StreetComplete()) {
            t.NextStreet();
            continue;
        }
        if (t.CurrentSeat() < 0 || !t.MustAct()) return "a decision is due but no seat must act";
        const Seat& s = t.CurrentSeatRecord();
        Offer o{t.CurrentSeat(), t.AmountToCall(), t.MinimumRaise(), s.chips,      s.committed,
                s.actionCount,   t.CanCheck(),     t.CanCall(),      t.CanRaise(), t.CanGoAllIn()};
        if (o.toCall < 0 || o.minRaise < o.toCall + t.BetUnit()) return "bad amounts offered";
        if (!o.canCheck && !o.canCall && o.toCall < o.chips) return "call not offered";
        decide(t);
        ++stats.decisions;
        err = CheckDecision(o, t, stats);
        if (!err.empty()) return "seat " + std::to_string(o.seat) + ": " + err;
    }
    return "hand did not end";
}

// Plays one match from NewMatch until one seat holds every chip (or maxHands), then books the
// final eliminations and the winner and checks finishOrder.
inline std::string PlayMatch(Table& t, const Decider& decide, PlayStats& stats,
                             int32_t maxHands = 2000) {
    t.NewMatch();
    const int64_t total = static_cast<int64_t>(t.StartingChips()) * kSeatCount;
    for (int32_t hand = 0; hand < maxHands; ++hand) {
        std::string err = PlayHand(t, decide, stats);
        if (!err.empty()) return "hand " + std::to_string(t.HandNumber()) + ": " + err;
        if (detail::StackSum(t) != total) return "chips not conserved across hands";
        if (t.MatchOver()) {
            t.NextHand();
            const int32_t* finish = t.RecordWinner();
            ++stats.matches;
            if (t.FinishCount() != kSeatCount - 1)
                return "finishCount " + std::to_string(t.FinishCount());
            bool seen[kSeatCount] = {};
            for (int32_t i = 0; i < kSeatCount; ++i) {
                if (finish[i] < 0 || finish[i] >= kSeatCount || seen[finish[i]]) {
                    return "finishOrder is not a permutation of the seats";
                }
                seen[finish[i]] = true;
            }
            if (t.Seats()[finish[5]].chips != total) return "the winner does not hold every chip";
            return "";
        }
        t.NextHand();
    }
    return "";
}

}  // namespace quendal::testing
