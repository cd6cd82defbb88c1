/*
 * Checks that a match written by SaveGame comes back the same through LoadGame, and that a bad
 * file or a failed write changes nothing. The larger tests play a match to a busy position, save
 * it, take the file as a byte string, damage it and load it into a second match. The offset
 * helpers build on one another in file order: version, seats, table, deck, board, a fixed state
 * block, message and panels. They take their sizes from the live match, so they fit a file only
 * while that match still stands as it did when saved.
 */
#include "progress/save_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "progress/game_file.h"
#include "progress/match.h"
#include "progress/paths.h"
#include "tests/progress/temp_dir.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// The human's answer whenever the flow asks: call or check, else fold.
void AnswerHuman(Match& match) {
    // A refused check or call falls through to a fold, so the flow is not left waiting for the
    // human's answer.
    if (!match.HumanCheckOrCall()) match.HumanFold();
}

// Steps a Card Room match until the flop has been bet into and an all-in is on show, so that
// the save holds action texts, chip piles, recorded actions and a board.
void PlayToMidHand(Match& match) {
    match.StartMatch(1);
    // The tick limit turns a position that does not come up into a test failure instead of an
    // endless loop.
    for (int tick = 0; tick < 5000; ++tick) {
        const uint32_t flags = match.Step();
        if (flags & Redraw::HumanTurn) AnswerHuman(match);
        if (flags & Redraw::DealButton) match.PressDeal();
        // A match may end before the wanted position turns up; the search then goes on in a new
        // match with the ticks that are left.
        if (flags & Redraw::GameOver) match.StartMatch(1);
        bool allInShown = false;
        for (const SeatPanel& p : match.panels) allInShown |= p.ActionTextContains(L" All In!");
        // Asking for a non-zero flop counter as well means the saved counters are not all zero, so
        // a load that dropped them would show in ExpectSameGame.
        if (match.flow.state == FlowState::Betting && match.table.street >= 1 && allInShown &&
            match.counters[kFlopsSeen] > 0) {
            return;
        }
    }
    // FAIL returns from this helper alone and needs a void function; the calling test still runs
    // on after it.
    FAIL() << "no mid-hand position found";
}

// Two 12-byte cards, six 4-byte fields ending with the action count, 8 bytes for each recorded
// action, then the profile index. A seat without actions takes 24 + 24 + 4 = 52 bytes and one with
// three takes 76, so seats have no fixed stride.
size_t SeatBytes(const Seat& s) {
    return 2 * 12 + 6 * 4 + static_cast<size_t>(s.actionCount) * 8 + 4;
}
// Starts at 4 to pass the version, then adds the real size of each earlier seat. With two actions
// in seat 0, seat 1 begins at 4 + 68 = 72. Passing kSeatCount gives the end of the last seat.
size_t SeatOffset(const Table& t, int seat) {
    size_t offset = 4;
    for (int i = 0; i < seat; ++i) offset += SeatBytes(t.seats[i]);
    return offset;
}
// Start of the table's fields after the seats (the button).
size_t TableTail(const Table& t) {
    return SeatOffset(t, kSeatCount);
}
// The table fields from the button up to the deck count have a fixed size, so a constant will do;
// finishCount is the last of them, at 460.
size_t DeckCountOffset(const Table& t) {
    return TableTail(t) + 464;
}
// Deck and board are each a 4-byte count followed by only as many 12-byte cards as it says. With
// 40 cards in the deck and 3 on the board, the state block starts 4 + 480 + 4 + 36 = 524 bytes
// after the deck count's offset.
size_t StateOffset(const Table& t) {
    return DeckCountOffset(t) + 4 + static_cast<size_t>(t.deck.count) * 12 + 4 +
           static_cast<size_t>(t.board.count) * 12;
}
// A text is a 4-byte length and two bytes per character: L" All In!" has 8 characters and takes 20
// bytes. An absent text still takes its length field, so it counts 4.
size_t TextBytes(const PanelText& text) {
    return 4 + (text ? text->size() * 2 : 0);
}
// The message length follows the 360-byte state block, then come its characters and the panels. A
// panel is 12 bytes beginning with revealCards, the hand and amount texts, cardsShown, 300 fixed
// bytes and the action text. Passing kSeatCount gives the end of the last panel.
size_t PanelOffset(const Match& m, int seat) {
    size_t offset = StateOffset(m.table) + 360 + 4 + m.flow.message.size() * 2;
    for (int i = 0; i < seat; ++i) {
        const SeatPanel& p = m.panels[i];
        offset += 12 + TextBytes(p.handText) + TextBytes(p.amountText) + 4 + 300 +
                  TextBytes(p.actionText);
    }
    return offset;
}

// Overwrites four bytes in place, lowest byte first, so the file keeps its length: 36 becomes 24
// 00 00 00 in hex and -1 becomes FF FF FF FF. The function is void because ASSERT_LE needs that.
void PutInt(std::string& bytes, size_t offset, int32_t value) {
    ASSERT_LE(offset + 4, bytes.size());
    const uint32_t v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
// Each char goes through uint8_t first; where char is signed, a byte of 0xFF would otherwise widen
// to 0xFFFFFFFF and spoil the higher bytes.
int32_t GetInt(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + k])) << (8 * k);
    return static_cast<int32_t>(v);
}

void ExpectSameCard(const Card& a, const Card& b) {
    EXPECT_EQ(a.suit, b.suit);
    EXPECT_EQ(a.rank, b.rank);
    EXPECT_EQ(a.faceUp, b.faceUp);
}

// Compares field by field so that a failure names the field, and the trace adds the seat. A field
// added to the save should be added here too.
void ExpectSameGame(const Match& a, const Match& b) {
    const Table& x = a.table;
    const Table& y = b.table;
    for (int s = 0; s < kSeatCount; ++s) {
        SCOPED_TRACE(s);
        const Seat& p = x.seats[s];
        const Seat& q = y.seats[s];
        ExpectSameCard(p.holeCards[0], q.holeCards[0]);
        ExpectSameCard(p.holeCards[1], q.holeCards[1]);
        EXPECT_EQ(p.committed, q.committed);
        EXPECT_EQ(p.chips, q.chips);
        EXPECT_EQ(p.folded, q.folded);
        EXPECT_EQ(p.out, q.out);
        EXPECT_EQ(p.actionCount, q.actionCount);
        // Only recorded actions are in the file, so entries past the count may differ and are not
        // compared.
        for (int k = 0; k < p.actionCount; ++k) {
            EXPECT_EQ(p.actions[k].kind, q.actions[k].kind);
            EXPECT_EQ(p.actions[k].amount, q.actions[k].amount);
        }
        EXPECT_EQ(p.profileIndex, q.profileIndex);
        const SeatPanel& m = a.panels[s];
        const SeatPanel& n = b.panels[s];
        EXPECT_EQ(m.actionText, n.actionText);
        EXPECT_EQ(m.handText, n.handText);
        EXPECT_EQ(m.amountText, n.amountText);
        EXPECT_EQ(m.cardsShown, n.cardsShown);
        EXPECT_EQ(m.revealCards, n.revealCards);
        EXPECT_EQ(m.betPile.amount, n.betPile.amount);
        EXPECT_EQ(m.betPile.layoutColumns, n.betPile.layoutColumns);
    }
    EXPECT_EQ(x.button, y.button);
    EXPECT_EQ(x.potTotal, y.potTotal);
    EXPECT_EQ(x.potCount, y.potCount);
    for (int k = 0; k < kPotBands; ++k) {
        EXPECT_EQ(x.potAmounts[k], y.potAmounts[k]);
        EXPECT_EQ(x.potLevels[k], y.potLevels[k]);
    }
    EXPECT_EQ(x.street, y.street);
    EXPECT_EQ(x.currentSeat, y.currentSeat);
    EXPECT_EQ(x.bigBlind, y.bigBlind);
    EXPECT_EQ(x.blindCap, y.blindCap);
    EXPECT_EQ(x.blindIncrement, y.blindIncrement);
    EXPECT_EQ(x.handNumber, y.handNumber);
    EXPECT_EQ(x.betUnit, y.betUnit);
    EXPECT_EQ(x.startingChips, y.startingChips);
    EXPECT_EQ(x.finishCount, y.finishCount);
    // A differing count ends the comparison here, since matching up cards of two lists of unequal
    // length would only add noise to the report.
    ASSERT_EQ(x.deck.count, y.deck.count);
    for (int i = 0; i < x.deck.count; ++i) ExpectSameCard(x.deck.cards[i], y.deck.cards[i]);
    ASSERT_EQ(x.board.count, y.board.count);
    for (int i = 0; i < x.board.count; ++i) ExpectSameCard(x.board.cards[i], y.board.cards[i]);

    const HandFlowFields& f = a.flow.Fields();
    const HandFlowFields& g = b.flow.Fields();
    EXPECT_EQ(f.state, g.state);
    EXPECT_EQ(f.counter, g.counter);
    EXPECT_EQ(f.cursor, g.cursor);
    EXPECT_EQ(f.playersAtStart, g.playersAtStart);
    EXPECT_EQ(f.actorShown, g.actorShown);
    EXPECT_EQ(f.topCount, g.topCount);
    EXPECT_EQ(f.orbitMarker, g.orbitMarker);
    EXPECT_EQ(f.order, g.order);
    EXPECT_EQ(f.winnings, g.winnings);
    EXPECT_EQ(f.winnerStack, g.winnerStack);
    EXPECT_EQ(f.message, g.message);
    EXPECT_EQ(a.potPile.amount, b.potPile.amount);
    EXPECT_EQ(a.counters, b.counters);
    EXPECT_EQ(a.records.Entered, b.records.Entered);
    EXPECT_EQ(a.records.Won, b.records.Won);
    EXPECT_EQ(a.records.Placement, b.records.Placement);
    EXPECT_EQ(a.gameSpeed, b.gameSpeed);
    EXPECT_EQ(a.soundOn, b.soundOn);
    EXPECT_EQ(a.spectating, b.spectating);
    EXPECT_EQ(a.firstBlindsMessage, b.firstBlindsMessage);
    EXPECT_EQ(a.started, b.started);
    EXPECT_EQ(a.gameLevel, b.gameLevel);
    EXPECT_EQ(a.tournament, b.tournament);
    EXPECT_EQ(a.active, b.active);
}

// The messages and stacks of the next steps, with the random draws and the clock pinned.
std::vector<std::wstring> PlayOn(Match& match, int ticks) {
    // Clock and random draws are pinned anew in each call, so two matches compared through PlayOn
    // get the same draws whichever call runs first.
    FixedClock clock(777);
    SeedRandom(31337);
    std::vector<std::wstring> seen;
    for (int tick = 0; tick < ticks; ++tick) {
        const uint32_t flags = match.Step();
        if (flags & Redraw::HumanTurn) AnswerHuman(match);
        if (flags & Redraw::DealButton) match.PressDeal();
        // Ending early makes the list shorter, so two matches that finish at different ticks also
        // compare unequal.
        if (flags & Redraw::GameOver) break;
        std::wstring line = match.flow.message;
        for (const Seat& s : match.table.seats) line += L" " + std::to_wstring(s.chips);
        seen.push_back(line);
    }
    return seen;
}

// Members are built in this order: the clock is fixed before the match is created, and dir must
// exist before file can be named inside it.
struct SaveFixture : ::testing::Test {
    FixedClock clock{2024};
    TempDir dir;
    Match match{nullptr, Match::Storage::NoFiles};
    std::filesystem::path file = dir / "Quendal.sav";
};

TEST_F(SaveFixture, AGameSavedMidHandLoadsTheSameAndSavesTheSameBytes) {
    PlayToMidHand(match);
    // A fraction tells this format from the settings store, which keeps whole placements only.
    match.records.Placement[1] = 2.5f;
    match.records.Entered[3] = -1;  // the settings store can hand over anything
    ASSERT_TRUE(SaveGame(match, file));
    const std::string bytes = ReadAll(file);
    EXPECT_EQ(GetInt(bytes, 0), 1);

    Match loaded(nullptr, Match::Storage::NoFiles);
    ASSERT_TRUE(LoadGame(loaded, file));
    ExpectSameGame(match, loaded);
    EXPECT_EQ(loaded.records.Placement[1], 2.5f) << "the fraction survives";

    // Comparing the bytes of a second save also covers saved values that ExpectSameGame does not
    // list, such as finishOrder.
    ASSERT_TRUE(SaveGame(loaded, dir / "again.sav"));
    EXPECT_EQ(ReadAll(dir / "again.sav"), bytes);

    // Both go on the same way.
    EXPECT_EQ(PlayOn(match, 400), PlayOn(loaded, 400));
}

TEST_F(SaveFixture, AMissingMessageIsOneZeroAndAnyVersionLoads) {
    match.StartMatch(0);
    ASSERT_FALSE(match.flow.HasMessage());
    ASSERT_TRUE(SaveGame(match, file));
    std::string bytes = ReadAll(file);
    const size_t message = StateOffset(match.table) + 360;
    EXPECT_EQ(GetInt(bytes, message), 0);
    EXPECT_EQ(GetInt(bytes, message + 4), 0) << "seat 0's revealCards follows directly";
    // One 300-byte block follows the last panel and ends the file.
    EXPECT_EQ(bytes.size(), PanelOffset(match, kSeatCount) + 300);

    // The file was written with version 1; only that number changes, and the load must still
    // succeed.
    PutInt(bytes, 0, 7);
    WriteAll(file, bytes);
    Match loaded(nullptr, Match::Storage::NoFiles);
    EXPECT_TRUE(LoadGame(loaded, file));
    EXPECT_EQ(loaded.active, 1);
}

TEST_F(SaveFixture, AFileCutShortAnywhereFailsAndChangesNothing) {
    PlayToMidHand(match);
    ASSERT_TRUE(SaveGame(match, file));
    const std::string bytes = ReadAll(file);

    Match victim(nullptr, Match::Storage::NoFiles);
    // The victim gets a state unlike the saved one, so anything a failed load left behind would
    // show. Its own saved bytes serve as the snapshot to compare.
    victim.StartMatch(2);
    victim.active = 0;  // a failed load leaves no active match; start from that
    victim.records.Placement[0] = 3.5f;
    ASSERT_TRUE(SaveGame(victim, dir / "before.sav"));
    const std::string before = ReadAll(dir / "before.sav");

    // Runs from an empty file to one that lacks only its last byte. The same victim takes every
    // failed load, so a single comparison afterwards covers them all.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        WriteAll(file, bytes.substr(0, cut));
        ASSERT_FALSE(LoadGame(victim, file)) << "cut at " << cut;
    }
    ASSERT_TRUE(SaveGame(victim, dir / "after.sav"));
    EXPECT_EQ(ReadAll(dir / "after.sav"), before);
}

TEST_F(SaveFixture, OutOfRangeValuesFailTheLoad) {
    PlayToMidHand(match);
    ASSERT_TRUE(SaveGame(match, file));
    const std::string good = ReadAll(file);
    const Table& t = match.table;
    const size_t tail = TableTail(t);
    const size_t deck = DeckCountOffset(t);
    const size_t state = StateOffset(t);
    const size_t seat1 = SeatOffset(t, 1);
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // Offsets come from the layout helpers or are counted by hand: seat 0 starts at 4, its cards
    // end at 28, so folded, the third field, is at 36 and the action count, the sixth, at 48. Many
    // values lie just past a limit, such as rank 13 and rank -1, to catch a check that is off by
    // one.
    const Case cases[] = {
        {"suit 4", 4, 4},
        {"rank 13", 8, 13},
        {"rank -1", 8, -1},
        {"folded 2", 36, 2},
        {"actionCount -1", 48, -1},
        {"profile 36", seat1 + SeatBytes(t.seats[1]) - 4, 36},
        {"button 6", tail, 6},
        {"button -2", tail, -2},
        {"potCount 50", tail + 400, 50},
        {"potCount -1", tail + 400, -1},
        {"street 4", tail + 404, 4},
        {"currentSeat 6", tail + 408, 6},
        {"finishOrder 6", tail + 436, 6},
        {"finishCount 7", tail + 460, 7},
        {"deck count 53", deck, 53},
        {"deck count -1", deck, -1},
        {"board count 6", deck + 4 + static_cast<size_t>(t.deck.count) * 12, 6},
        {"gameSpeed 4", state, 4},
        {"soundOn 2", state + 4, 2},
        {"cursor 6", state + 12, 6},
        {"actorShown -2", state + 20, -2},
        {"topCount 7", state + 24, 7},
        {"hand class 8", state + 36, 8},
        {"hand value 13", state + 40, 13},
        {"order 6", state + 64, 6},
        {"gameLevel 3", state + 344, 3},
        {"gameLevel -1", state + 344, -1},
        {"tournament 2", state + 348, 2},
        {"state 6", state + 356, 6},
        {"state 14", state + 356, 14},
        {"message count -1", state + 360, -1},
        {"message count 16385", state + 360, 16385},
        {"cardsShown 3",
         PanelOffset(match, 2) + 12 + TextBytes(match.panels[2].handText) +
             TextBytes(match.panels[2].amountText),
         3},
    };
    Match victim(nullptr, Match::Storage::NoFiles);
    victim.gameSpeed = 2;
    ASSERT_TRUE(SaveGame(victim, dir / "before.sav"));
    const std::string before = ReadAll(dir / "before.sav");
    for (const Case& c : cases) {
        // Each case starts again from the good bytes, so exactly one integer is wrong at a time.
        std::string bytes = good;
        PutInt(bytes, c.offset, c.value);
        WriteAll(file, bytes);
        EXPECT_FALSE(LoadGame(victim, file)) << c.what;
    }
    ASSERT_TRUE(SaveGame(victim, dir / "after.sav"));
    EXPECT_EQ(ReadAll(dir / "after.sav"), before);
    WriteAll(file, good);
    EXPECT_TRUE(LoadGame(victim, file)) << "the offsets above point at the right values";
}

TEST_F(SaveFixture, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
    match.StartMatch(0);
    ASSERT_TRUE(SaveGame(match, file));
    const std::string before = ReadAll(file);
    // One character over the text limit makes the save fail while the match itself is otherwise
    // unchanged.
    match.flow.SetMessage(std::wstring(GameFile::kMaxTextLength + 1, L'x'));
    EXPECT_FALSE(SaveGame(match, file));
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quendal.sav"}) << "no temporary left";
    EXPECT_FALSE(SaveGame(match, dir / "no-such-folder" / "Quendal.sav"));
}

TEST(SaveGameFiles, ABrokenSaveLeavesTheSettingsStoreInForce) {
    FixedClock clock(55);
    TempDir dir;
    const Session session = SessionIn(dir.path());
    const std::string settings =
        "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"
        "\"gameSpeed\"=dword:00000003\n\"soundOn\"=dword:00000001\n\"gameLevel\"=dword:00000002\n"
        "\"Entered1\"=dword:00000006\n\"Placement1\"=dword:00000004\n";
    std::string bytes;
    {
        // This match uses no files of its own, so the explicit SaveGame is what puts the save into
        // the session's folder.
        Match match(nullptr, Match::Storage::NoFiles);
        PlayToMidHand(match);
        ASSERT_TRUE(SaveGame(match, Match::SaveFilePath(session.data)));
        bytes = ReadAll(Match::SaveFilePath(session.data));
    }
    // The cuts leave the version alone, a part of the file, half of it, and all but the last byte.
    std::vector<size_t> cuts = {4, 600, bytes.size() / 2, bytes.size() - 1};
    for (size_t cut : cuts) {
        // Both files are written again in each round, so whatever the previous match did in the
        // folder does not matter.
        WriteAll(SettingsFilePath(session.data), settings);
        WriteAll(Match::SaveFilePath(session.data), bytes.substr(0, cut));
        Match match(nullptr, Match::Storage::Files, session);
        EXPECT_EQ(match.gameSpeed, 3) << cut;
        EXPECT_EQ(match.soundOn, 1);
        // The settings say level 2 while the cut save comes from a match started with 1, so this
        // shows which file was used.
        EXPECT_EQ(match.gameLevel, 2);
        EXPECT_EQ(match.records.Entered[1], 6);
        EXPECT_EQ(match.records.Placement[1], 4.0f);
        EXPECT_EQ(match.active, 0) << "Continue Game is not offered";
        EXPECT_EQ(match.flow.state, FlowState::Idle);
    }
}

}  // namespace
}  // namespace quendal
