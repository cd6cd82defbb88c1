#include "progress/save_game.h"

#include <algorithm>
#include <string>

#include "ai/roster.h"
#include "engine/hand_flow.h"
#include "progress/game_file.h"
#include "progress/match.h"
#include "progress/paths.h"

namespace quendal {

namespace {

constexpr int32_t kVersion = 1;

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
  public:
    explicit Writer(GameFile& file) : file_(file) {}
    bool ok = true;

    void Int(int32_t value) { file_.WriteInt32(value, &ok); }
    void Float(float value) { file_.WriteFloat(value, &ok); }
    // An absent text is written as the empty text.
    void Text(const PanelText& text) { file_.WriteText(text ? *text : std::wstring(), &ok); }
    void Text(const std::wstring& text) { file_.WriteText(text, &ok); }

    void CardRecord(const Card& card) {
        Int(card.suit);
        Int(card.rank);
        Int(card.faceUp);
    }
    void Cards(const Deck& deck) {
        Int(deck.count);
        for (int32_t i = 0; i < deck.count && i < kDeckSize; ++i) CardRecord(deck.cards[i]);
    }
    void Pile(const ChipPile& pile) {
        Int(pile.amount);
        Int(pile.layoutColumns);
        Int(pile.layoutHeight);
        for (int k = 0; k < ChipPile::kColumns; ++k) {
            Int(pile.columnCounts[k]);
            for (int e = 0; e < ChipPile::kEntriesPerColumn; ++e) Int(pile.columnEntries[k][e]);
        }
    }

  private:
    GameFile& file_;
};

void WriteTable(Writer& w, const Table& t) {
    for (const Seat& seat : t.seats) {
        w.CardRecord(seat.holeCards[0]);
        w.CardRecord(seat.holeCards[1]);
        w.Int(seat.committed);
        w.Int(seat.chips);
        w.Int(seat.folded);
        w.Int(seat.out);
        w.Int(seat.reserved);
        w.Int(seat.actionCount);
        for (int32_t a = 0; a < seat.actionCount && a < kActionsPerStreet; ++a) {
            w.Int(seat.actions[a].kind);
            w.Int(seat.actions[a].amount);
        }
        w.Int(seat.profileIndex);
    }
    w.Int(t.button);
    w.Int(t.potTotal);
    for (int32_t j = 0; j < kPotBands; ++j) {
        w.Int(t.potAmounts[j]);
        w.Int(t.potLevels[j]);
    }
    w.Int(t.potCount);
    w.Int(t.street);
    w.Int(t.currentSeat);
    w.Int(t.bigBlind);
    w.Int(t.blindCap);
    w.Int(t.blindIncrement);
    w.Int(t.handNumber);
    w.Int(t.betUnit);
    w.Int(t.startingChips);
    for (int32_t seat : t.finishOrder) w.Int(seat);
    w.Int(t.finishCount);
    w.Cards(t.deck);
    w.Cards(t.board);
}

void WriteState(Writer& w, const Match& m) {
    const HandFlowFields& f = m.flow.Fields();
    w.Int(m.gameSpeed);
    w.Int(m.soundOn);
    w.Int(f.counter);
    w.Int(f.cursor);
    w.Int(f.playersAtStart);
    w.Int(f.actorShown);
    w.Int(f.topCount);
    w.Int(f.spare);
    w.Int(f.orbitMarker);
    for (int i = 0; i < kSeatCount; ++i) {
        const HandValue& v = f.handValues[i];
        w.Int(v.category);
        for (int32_t value : v.values) w.Int(value);
        w.Int(v.pairCount);
        w.Int(f.order[i]);
        w.Int(f.winnings[i]);
    }
    w.Int(f.winnerStack);
    for (int32_t value : m.counters) w.Int(value);
    w.Int(m.spectating);
    w.Int(m.firstBlindsMessage);
    w.Int(m.started);
    for (int r = 0; r < kRecordCount; ++r) {
        w.Int(m.records.Entered[r]);
        w.Int(m.records.Won[r]);
        w.Float(m.records.Placement[r]);
    }
    w.Int(m.gameLevel);
    w.Int(m.tournament);
    w.Int(m.active);
    w.Int(f.state);
}

void WritePanel(Writer& w, const SeatPanel& p) {
    w.Int(p.revealCards);
    w.Int(p.isWinner);
    w.Int(p.resultShown);
    w.Text(p.handText);
    w.Text(p.amountText);
    w.Int(p.cardsShown);
    w.Pile(p.betPile);
    w.Text(p.actionText);
}

// ---------------------------------------------------------------------------------------------
// Reading: every value read checks its range; the first failure stops all further reading.

class Reader {
  public:
    explicit Reader(GameFile& file) : file_(file) {}
    bool ok = true;

    int32_t Int() {
        int32_t value = 0;
        file_.ReadInt32(value, &ok);
        return value;
    }
    int32_t Int(int32_t lo, int32_t hi) {
        const int32_t value = Int();
        if (value < lo || value > hi) ok = false;
        return ok ? value : lo;
    }
    float Float() {
        float value = 0.0f;
        file_.ReadFloat(value, &ok);
        return value;
    }
    // The empty text reads back as no text, as the panels keep it.
    PanelText Text() {
        std::wstring text;
        if (!file_.ReadText(text, &ok) || text.empty()) return std::nullopt;
        return text;
    }
    std::wstring PlainText() {
        std::wstring text;
        file_.ReadText(text, &ok);
        return text;
    }
    int32_t Seat() { return Int(-1, kSeatCount - 1); }

    void CardRecord(Card& card) {
        card.suit = Int(0, kSuitCount - 1);
        card.rank = Int(0, kRankCount - 1);
        card.faceUp = Int();
    }
    void Cards(Deck& deck, int32_t maxCount) {
        const int32_t count = Int(0, maxCount);
        deck.count = 0;
        for (int32_t i = 0; i < count && ok; ++i) {
            CardRecord(deck.cards[i]);
            deck.count = i + 1;
        }
    }
    void Pile(ChipPile& pile) {
        pile.amount = Int();
        pile.layoutColumns = Int();
        pile.layoutHeight = Int();
        for (int k = 0; k < ChipPile::kColumns; ++k) {
            pile.columnCounts[k] = Int(0, ChipPile::kEntriesPerColumn);
            for (int e = 0; e < ChipPile::kEntriesPerColumn; ++e) pile.columnEntries[k][e] = Int();
        }
    }

  private:
    GameFile& file_;
};

// What a load takes over in one go once everything was read.
struct Staged {
    Table table;
    HandFlowFields flow;
    SeatPanels panels;
    ChipPile potPile;
    int32_t gameSpeed = 1;
    int32_t soundOn = 0;
    GameCounters counters{};
    int32_t spectating = 0;
    int32_t firstBlindsMessage = 0;
    int32_t started = 0;
    VenueRecords records;
    int32_t gameLevel = 0;
    int32_t tournament = 0;
    int32_t active = 0;
};

void ReadTable(Reader& r, Table& t) {
    for (Seat& seat : t.seats) {
        r.CardRecord(seat.holeCards[0]);
        r.CardRecord(seat.holeCards[1]);
        seat.committed = r.Int();
        seat.chips = r.Int();
        seat.folded = r.Int(0, 1);
        seat.out = r.Int(0, 1);
        seat.reserved = r.Int();
        seat.actionCount = r.Int(0, kActionsPerStreet);
        for (int32_t a = 0; a < seat.actionCount && r.ok; ++a) {
            seat.actions[a].kind = r.Int(FoldAction, RaiseAction);
            seat.actions[a].amount = r.Int();
        }
        seat.profileIndex = r.Int(0, kRosterSize - 1);
    }
    t.button = r.Seat();
    t.potTotal = r.Int();
    for (int32_t j = 0; j < kPotBands; ++j) {
        t.potAmounts[j] = r.Int();
        t.potLevels[j] = r.Int();
    }
    t.potCount = r.Int(0, kPotBands);
    t.street = r.Int(0, 3);
    t.currentSeat = r.Seat();
    t.bigBlind = r.Int();
    t.blindCap = r.Int();
    t.blindIncrement = r.Int();
    t.handNumber = r.Int();
    t.betUnit = r.Int();
    t.startingChips = r.Int();
    for (int32_t& seat : t.finishOrder) seat = r.Seat();
    t.finishCount = r.Int(0, kSeatCount);
    r.Cards(t.deck, kDeckSize);
    // The board never holds more than the five community cards.
    r.Cards(t.board, 5);
}

void ReadState(Reader& r, Staged& s) {
    HandFlowFields& f = s.flow;
    s.gameSpeed = r.Int(0, 3);
    s.soundOn = r.Int(0, 1);
    f.counter = r.Int();
    f.cursor = r.Seat();
    f.playersAtStart = r.Int(0, kSeatCount);
    f.actorShown = r.Seat();
    f.topCount = r.Int(0, kSeatCount);
    f.spare = r.Int();
    f.orbitMarker = r.Int();
    for (int i = 0; i < kSeatCount; ++i) {
        HandValue& v = f.handValues[i];
        v.category = r.Int(StraightFlush, HighCard);
        for (int32_t& value : v.values) value = r.Int(0, kRankCount - 1);
        v.pairCount = r.Int(0, 2);
        f.order[i] = r.Seat();
        f.winnings[i] = r.Int();
    }
    f.winnerStack = r.Int();
    for (int32_t& value : s.counters) value = r.Int();
    s.spectating = r.Int(0, 1);
    s.firstBlindsMessage = r.Int(0, 1);
    s.started = r.Int(0, 1);
    // The records take any value: the settings store can hand the match negative counts or
    // placements, and a game saved with them must load again. Their display copes with them.
    for (int i = 0; i < kRecordCount; ++i) {
        s.records.Entered[i] = r.Int();
        s.records.Won[i] = r.Int();
        s.records.Placement[i] = r.Float();
    }
    s.gameLevel = r.Int(0, kVenueCount - 1);
    s.tournament = r.Int(0, 1);
    s.active = r.Int(0, 1);
    f.state = r.Int();
    if (!IsFlowState(f.state)) r.ok = false;
}

// ---------------------------------------------------------------------------------------------
// The game as a whole. Each value may be within its own range and the game still be one no play
// can reach (chips out of nowhere, a blind of -1, a dealing counter that never reaches its end);
// such a game would hang or overflow once played on, so the load refuses it.

struct GameView {
    const Table& table;
    const HandFlowFields& flow;
    const SeatPanels& panels;
    const ChipPile& potPile;
    int32_t active;
    int32_t gameLevel;
};

// The venue whose numbers the table holds, -1 for none.
int32_t VenueOfTable(const Table& t) {
    for (int32_t v = 0; v < kVenueCount; ++v) {
        const VenueParameters p = VenueParametersOf(v);
        if (t.blindCap == p.blindCap && t.blindIncrement == p.blindIncrement &&
            t.startingChips == p.startingChips) {
            return v;
        }
    }
    return -1;
}

int32_t SeatsNotFolded(const Table& t) {
    int32_t n = 0;
    for (const Seat& seat : t.seats) n += seat.folded ? 0 : 1;
    return n;
}

// The flow's counter counts cards dealt while dealing and seats left to reveal or announce
// after the settlement; it steers how many steps those states take.
bool CounterFitsState(const GameView& g) {
    const HandFlowFields& f = g.flow;
    const int32_t c = f.counter;
    switch (f.state) {
        case FlowState::DealHoleCards: {
            int32_t dealt = 0;
            for (const SeatPanel& panel : g.panels) dealt += panel.cardsShown;
            return c >= 0 && c == dealt && c < 2 * f.playersAtStart;
        }
        case FlowState::Betting:
        case FlowState::DealStreet:
            return c >= 0 && c <= 2 * f.playersAtStart;
        case FlowState::Showdown:
        case FlowState::RevealHands:
        case FlowState::AnnounceResults:
            return c >= 1 && c <= kSeatCount;
        default:
            return c >= 0 && c <= 2 * kSeatCount;
    }
}

const char* WholeGameProblemOf(const GameView& g) {
    const Table& t = g.table;
    for (const Seat& seat : t.seats) {
        if (seat.chips < 0 || seat.committed < 0) return "a seat holds a negative stack or stake";
        for (int32_t a = 0; a < seat.actionCount; ++a) {
            if (seat.actions[a].amount < 0 || seat.actions[a].amount > seat.committed) {
                return "a recorded action does not fit the seat's stake";
            }
        }
    }
    if (t.potTotal < 0) return "the pot is negative";
    int64_t bands = 0;
    for (int32_t k = 0; k < kPotBands; ++k) {
        if (k >= t.potCount) {
            if (t.potAmounts[k] != 0 || t.potLevels[k] != 0)
                return "an unused pot band holds chips";
            continue;
        }
        if (t.potAmounts[k] < 0) return "a pot band is negative";
        if (t.potLevels[k] <= (k > 0 ? t.potLevels[k - 1] : 0)) return "the pot bands do not rise";
        bands += t.potAmounts[k];
    }
    if (bands != t.potTotal) return "the pot bands do not add up to the pot";

    const int32_t venue = VenueOfTable(t);
    if (venue < 0) return "the table's blind schedule and starting chips are no venue's";
    if (t.handNumber < 0) return "the hand number is negative";
    if (t.bigBlind != ScheduledBigBlind(venue, t.handNumber)) {
        return "the big blind is not the venue's at this hand";
    }
    if (t.betUnit != (t.street >= 2 ? 2 : 1) * t.bigBlind) {
        return "the betting unit does not match the big blind and the street";
    }
    if (g.active && venue != g.gameLevel) return "the table is not at the venue being played";
    // A match starts with its first hand and leaves the flow idle only when it ends; a match in
    // progress with an idle flow would stand still for good.
    if (g.active && g.flow.state == FlowState::Idle) return "a match in progress has no hand";

    const int64_t total = int64_t{kSeatCount} * t.startingChips;
    int64_t stacks = 0;
    for (const Seat& seat : t.seats) stacks += seat.chips;
    if (t.handNumber == 0) {
        // No hand was ever dealt (the first deal of a match is hand 1): the empty table.
        if (stacks != 0 || t.potTotal != 0 || g.active) return "a table never dealt holds chips";
    } else if (BeforeSettlement(g.flow.state)) {
        if (stacks + t.potTotal != total) return "the chips do not add up to six starting stacks";
    } else {
        // Settled: every chip is in a stack. Only an uncontested pot stays where it was, paid
        // but not emptied (the next deal does that, and would throw away any other).
        if (stacks != total || (t.potTotal != 0 && SeatsNotFolded(t) != 1)) {
            return "the chips do not add up to six starting stacks";
        }
    }

    for (const Seat& seat : t.seats) {
        if (seat.out && (!seat.folded || seat.chips != 0 || seat.committed != 0)) {
            return "a seat out of the match still takes part";
        }
    }
    if (t.currentSeat >= 0 &&
        (t.seats[t.currentSeat].folded || t.seats[t.currentSeat].chips <= 0)) {
        return "the seat to act has folded or has no chips";
    }
    static constexpr int32_t kBoardOfStreet[4] = {0, 3, 4, 5};
    if (t.board.count != kBoardOfStreet[t.street]) return "the board does not match the street";

    int64_t piles = g.potPile.amount;
    bool negativePile = g.potPile.amount < 0;
    for (const SeatPanel& panel : g.panels) {
        piles += panel.betPile.amount;
        negativePile |= panel.betPile.amount < 0;
    }
    if (negativePile || piles > total) return "the chip piles do not match the chips in play";
    if (t.handNumber > 0 && BeforeSettlement(g.flow.state) && piles != t.potTotal) {
        return "the chip piles do not match the chips in play";
    }
    // The last showdown's figures stay until the next one, also into a match at a smaller venue.
    int64_t mostChips = 0;
    for (int32_t v = 0; v < kVenueCount; ++v) {
        mostChips =
            std::max<int64_t>(mostChips, int64_t{kSeatCount} * VenueParametersOf(v).startingChips);
    }
    for (int32_t won : g.flow.winnings) {
        if (won < 0 || won > mostChips) return "a winning is more than the chips of any match";
    }
    if (g.flow.winnerStack < 0 || g.flow.winnerStack > mostChips) {
        return "the winner's stack is more than the chips of any match";
    }

    if (!CounterFitsState(g)) return "the hand flow's counter does not fit its state";
    if (g.flow.state == FlowState::HandStart || g.flow.state == FlowState::StageIntro) {
        // The deal turns the cards up one by one; before it none is.
        for (const SeatPanel& panel : g.panels) {
            if (panel.cardsShown != 0) return "cards are shown before the deal";
        }
    }
    return nullptr;
}

void ReadPanel(Reader& r, SeatPanel& p) {
    p.revealCards = r.Int(0, 1);
    p.isWinner = r.Int(0, 1);
    p.resultShown = r.Int(0, 1);
    p.handText = r.Text();
    p.amountText = r.Text();
    p.cardsShown = r.Int(0, 2);
    r.Pile(p.betPile);
    p.actionText = r.Text();
}

}  // namespace

bool SaveGame(const Match& match, const std::filesystem::path& path, std::string* problem) {
    GameFile file;
    const auto failed = [&] {
        // A folder that could not be made says why, not that it does not exist.
        const std::string folder = FolderProblem(path);
        if (problem) *problem = folder.empty() ? file.Problem() : folder;
        return false;
    };
    if (!file.OpenWrite(path)) return failed();
    Writer w(file);
    w.Int(kVersion);
    WriteTable(w, match.table);
    WriteState(w, match);
    w.Text(match.flow.message);
    for (const SeatPanel& panel : match.panels) WritePanel(w, panel);
    w.Pile(match.potPile);
    if (!w.ok) {
        file.Commit();  // drops the new file and keeps the reason
        return failed();
    }
    return file.Close() || failed();
}

const char* WholeGameProblem(const Match& match) {
    return WholeGameProblemOf(GameView{match.table, match.flow.Fields(), match.panels,
                                       match.potPile, match.active, match.gameLevel});
}

bool LoadGame(Match& match, const std::filesystem::path& path, std::string* problem) {
    GameFile file;
    if (!file.OpenRead(path)) {
        if (problem) *problem = "the file cannot be opened";
        return false;
    }

    // The copies start from the match as it is, so that what the file does not hold (the
    // recorded actions beyond each seat's count, the seat announced last) stays as it was.
    Staged s;
    s.table = match.table;
    s.flow = match.flow.Fields();
    s.panels = match.panels;
    s.potPile = match.potPile;

    Reader r(file);
    r.Int();  // the version: always 1 when we write it, and not examined
    ReadTable(r, s.table);
    ReadState(r, s);
    const std::wstring message = r.PlainText();
    for (SeatPanel& panel : s.panels) ReadPanel(r, panel);
    r.Pile(s.potPile);
    const char* why = r.ok ? nullptr : "the file is cut short or a value is out of range";
    if (!why && !file.AtEnd()) why = "there is more in the file after the last value";
    file.Close();
    if (!why) {
        why = WholeGameProblemOf(
            GameView{s.table, s.flow, s.panels, s.potPile, s.active, s.gameLevel});
    }
    if (why) {
        if (problem) *problem = why;
        match.active = 0;
        return false;
    }
    match.table = s.table;
    s.flow.message = message;
    match.flow.Fields() = s.flow;
    match.panels = s.panels;
    match.potPile = s.potPile;
    match.gameSpeed = s.gameSpeed;
    match.soundOn = s.soundOn;
    match.counters = s.counters;
    match.spectating = s.spectating;
    match.firstBlindsMessage = s.firstBlindsMessage;
    match.started = s.started;
    match.records = s.records;
    match.gameLevel = s.gameLevel;
    match.tournament = s.tournament;
    match.active = s.active;
    return true;
}

}  // namespace quendal
