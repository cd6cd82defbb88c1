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
    if (!match.HumanCheckOrCall()) match.HumanFold();
}

// Steps a Card Room match until the flop has been bet into and an all-in is on show, so that
// the save holds action texts, chip piles, recorded actions and a board.
void PlayToMidHand(Match& match) {
    match.StartMatch(1);
    for (int tick = 0; tick < 5000; ++tick) {
        const uint32_t flags = match.Step();
        if (flags & Redraw::HumanTurn) AnswerHuman(match);
        if (flags & Redraw::DealButton) match.PressDeal();
        if (flags & Redraw::GameOver) match.StartMatch(1);
        bool allInShown = false;
        for (const SeatPanel& p : match.Panels()) allInShown |= p.ActionTextContains(L" All In!");
        if (match.Flow().state == FlowState::Betting && match.GetTable().Street() >= 1 &&
            allInShown && match.Counters()[kFlopsSeen] > 0) {
            return;
        }
    }
    FAIL() << "no mid-hand position found";
}

size_t SeatBytes(const Seat& s) {
    return 2 * 12 + 6 * 4 + static_cast<size_t>(s.actionCount) * 8 + 4;
}
size_t SeatOffset(const Table& t, int seat) {
    size_t offset = 4;
    for (int i = 0; i < seat; ++i) offset += SeatBytes(t.Seats()[i]);
    return offset;
}
// Start of the table's fields after the seats (the button).
size_t TableTail(const Table& t) {
    return SeatOffset(t, kSeatCount);
}
size_t DeckCountOffset(const Table& t) {
    return TableTail(t) + 464;
}
size_t StateOffset(const Table& t) {
    return DeckCountOffset(t) + 4 + static_cast<size_t>(t.GetDeck().count) * 12 + 4 +
           static_cast<size_t>(t.Board().count) * 12;
}
size_t TextBytes(const PanelText& text) {
    return 4 + (text ? text->size() * 2 : 0);
}
size_t PanelOffset(const Match& m, int seat) {
    size_t offset = StateOffset(m.GetTable()) + 360 + 4 + m.Flow().message.size() * 2;
    for (int i = 0; i < seat; ++i) {
        const SeatPanel& p = m.Panels()[i];
        offset += 12 + TextBytes(p.handText) + TextBytes(p.amountText) + 4 + 300 +
                  TextBytes(p.actionText);
    }
    return offset;
}

void PutInt(std::string& bytes, size_t offset, int32_t value) {
    ASSERT_LE(offset + 4, bytes.size());
    const uint32_t v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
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

void ExpectSameGame(const Match& a, const Match& b) {
    const Table& x = a.GetTable();
    const Table& y = b.GetTable();
    for (int s = 0; s < kSeatCount; ++s) {
        SCOPED_TRACE(s);
        const Seat& p = x.Seats()[s];
        const Seat& q = y.Seats()[s];
        ExpectSameCard(p.holeCards[0], q.holeCards[0]);
        ExpectSameCard(p.holeCards[1], q.holeCards[1]);
        EXPECT_EQ(p.committed, q.committed);
        EXPECT_EQ(p.chips, q.chips);
        EXPECT_EQ(p.folded, q.folded);
        EXPECT_EQ(p.out, q.out);
        EXPECT_EQ(p.actionCount, q.actionCount);
        for (int k = 0; k < p.actionCount; ++k) {
            EXPECT_EQ(p.actions[k].kind, q.actions[k].kind);
            EXPECT_EQ(p.actions[k].amount, q.actions[k].amount);
        }
        EXPECT_EQ(p.profileIndex, q.profileIndex);
        const SeatPanel& m = a.Panels()[s];
        const SeatPanel& n = b.Panels()[s];
        EXPECT_EQ(m.actionText, n.actionText);
        EXPECT_EQ(m.handText, n.handText);
        EXPECT_EQ(m.amountText, n.amountText);
        EXPECT_EQ(m.cardsShown, n.cardsShown);
        EXPECT_EQ(m.revealCards, n.revealCards);
        EXPECT_EQ(m.betPile.amount, n.betPile.amount);
        EXPECT_EQ(m.betPile.layoutColumns, n.betPile.layoutColumns);
    }
    EXPECT_EQ(x.Button(), y.Button());
    EXPECT_EQ(x.PotTotal(), y.PotTotal());
    EXPECT_EQ(x.PotCount(), y.PotCount());
    for (int k = 0; k < kPotBands; ++k) {
        EXPECT_EQ(x.PotAmounts()[k], y.PotAmounts()[k]);
        EXPECT_EQ(x.PotLevels()[k], y.PotLevels()[k]);
    }
    EXPECT_EQ(x.Street(), y.Street());
    EXPECT_EQ(x.CurrentSeat(), y.CurrentSeat());
    EXPECT_EQ(x.BigBlind(), y.BigBlind());
    EXPECT_EQ(x.BlindCap(), y.BlindCap());
    EXPECT_EQ(x.BlindIncrement(), y.BlindIncrement());
    EXPECT_EQ(x.HandNumber(), y.HandNumber());
    EXPECT_EQ(x.BetUnit(), y.BetUnit());
    EXPECT_EQ(x.StartingChips(), y.StartingChips());
    EXPECT_EQ(x.FinishCount(), y.FinishCount());
    ASSERT_EQ(x.GetDeck().count, y.GetDeck().count);
    for (int i = 0; i < x.GetDeck().count; ++i)
        ExpectSameCard(x.GetDeck().cards[i], y.GetDeck().cards[i]);
    ASSERT_EQ(x.Board().count, y.Board().count);
    for (int i = 0; i < x.Board().count; ++i)
        ExpectSameCard(x.Board().cards[i], y.Board().cards[i]);

    const HandFlowFields& f = a.Flow().Fields();
    const HandFlowFields& g = b.Flow().Fields();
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
    EXPECT_EQ(a.PotPile().amount, b.PotPile().amount);
    EXPECT_EQ(a.Counters(), b.Counters());
    EXPECT_EQ(a.Records().Entered, b.Records().Entered);
    EXPECT_EQ(a.Records().Won, b.Records().Won);
    EXPECT_EQ(a.Records().Placement, b.Records().Placement);
    EXPECT_EQ(a.GameSpeed(), b.GameSpeed());
    EXPECT_EQ(a.SoundOn(), b.SoundOn());
    EXPECT_EQ(a.SpectatingFlag(), b.SpectatingFlag());
    EXPECT_EQ(a.FirstBlindsMessage(), b.FirstBlindsMessage());
    EXPECT_EQ(a.Started(), b.Started());
    EXPECT_EQ(a.GameLevel(), b.GameLevel());
    EXPECT_EQ(a.Tournament(), b.Tournament());
    EXPECT_EQ(a.Active(), b.Active());
}

// The messages and stacks of the next steps, with the random draws and the clock pinned.
std::vector<std::wstring> PlayOn(Match& match, int ticks) {
    FixedClock clock(777);
    SeedRandom(31337);
    std::vector<std::wstring> seen;
    for (int tick = 0; tick < ticks; ++tick) {
        const uint32_t flags = match.Step();
        if (flags & Redraw::HumanTurn) AnswerHuman(match);
        if (flags & Redraw::DealButton) match.PressDeal();
        if (flags & Redraw::GameOver) break;
        std::wstring line = match.Flow().message;
        for (const Seat& s : match.GetTable().Seats()) line += L" " + std::to_wstring(s.chips);
        seen.push_back(line);
    }
    return seen;
}

struct SaveFixture : ::testing::Test {
    FixedClock clock{2024};
    TempDir dir;
    Match match{nullptr, Match::Storage::NoFiles};
    std::filesystem::path file = dir / "Quendal.sav";
};

TEST_F(SaveFixture, AGameSavedMidHandLoadsTheSameAndSavesTheSameBytes) {
    PlayToMidHand(match);
    match.SavedFields().records.Placement[1] = 2.5f;
    match.SavedFields().records.Entered[3] = -1;  // the settings store can hand over anything
    ASSERT_TRUE(SaveGame(match, file));
    const std::string bytes = ReadAll(file);
    EXPECT_EQ(GetInt(bytes, 0), 1);

    Match loaded(nullptr, Match::Storage::NoFiles);
    ASSERT_TRUE(LoadGame(loaded, file));
    ExpectSameGame(match, loaded);
    EXPECT_EQ(loaded.Records().Placement[1], 2.5f) << "the fraction survives";

    ASSERT_TRUE(SaveGame(loaded, dir / "again.sav"));
    EXPECT_EQ(ReadAll(dir / "again.sav"), bytes);

    // Both go on the same way.
    EXPECT_EQ(PlayOn(match, 400), PlayOn(loaded, 400));
}

TEST_F(SaveFixture, AMissingMessageIsOneZeroAndAnyVersionLoads) {
    match.StartMatch(0);
    ASSERT_FALSE(match.Flow().HasMessage());
    ASSERT_TRUE(SaveGame(match, file));
    std::string bytes = ReadAll(file);
    const size_t message = StateOffset(match.GetTable()) + 360;
    EXPECT_EQ(GetInt(bytes, message), 0);
    EXPECT_EQ(GetInt(bytes, message + 4), 0) << "seat 0's revealCards follows directly";
    EXPECT_EQ(bytes.size(), PanelOffset(match, kSeatCount) + 300);

    PutInt(bytes, 0, 7);
    WriteAll(file, bytes);
    Match loaded(nullptr, Match::Storage::NoFiles);
    EXPECT_TRUE(LoadGame(loaded, file));
    EXPECT_EQ(loaded.Active(), 1);
}

TEST_F(SaveFixture, AFileCutShortAnywhereFailsAndChangesNothing) {
    PlayToMidHand(match);
    ASSERT_TRUE(SaveGame(match, file));
    const std::string bytes = ReadAll(file);

    Match victim(nullptr, Match::Storage::NoFiles);
    victim.StartMatch(2);
    victim.SavedFields().active = 0;  // a failed load leaves no active match; start from that
    victim.SavedFields().records.Placement[0] = 3.5f;
    ASSERT_TRUE(SaveGame(victim, dir / "before.sav"));
    const std::string before = ReadAll(dir / "before.sav");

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
    const Table& t = match.GetTable();
    const size_t tail = TableTail(t);
    const size_t deck = DeckCountOffset(t);
    const size_t state = StateOffset(t);
    const size_t seat1 = SeatOffset(t, 1);
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        {"suit 4", 4, 4},
        {"rank 13", 8, 13},
        {"rank -1", 8, -1},
        {"folded 2", 36, 2},
        {"actionCount -1", 48, -1},
        {"profile 36", seat1 + SeatBytes(t.Seats()[1]) - 4, 36},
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
        {"board count 6", deck + 4 + static_cast<size_t>(t.GetDeck().count) * 12, 6},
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
         PanelOffset(match, 2) + 12 + TextBytes(match.Panels()[2].handText) +
             TextBytes(match.Panels()[2].amountText),
         3},
    };
    Match victim(nullptr, Match::Storage::NoFiles);
    victim.SavedFields().gameSpeed = 2;
    ASSERT_TRUE(SaveGame(victim, dir / "before.sav"));
    const std::string before = ReadAll(dir / "before.sav");
    for (const Case& c : cases) {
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
    match.SavedFields().flow.SetMessage(std::wstring(GameFile::kMaxTextLength + 1, L'x'));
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
        Match match(nullptr, Match::Storage::NoFiles);
        PlayToMidHand(match);
        ASSERT_TRUE(SaveGame(match, Match::SaveFilePath(session.data)));
        bytes = ReadAll(Match::SaveFilePath(session.data));
    }
    std::vector<size_t> cuts = {4, 600, bytes.size() / 2, bytes.size() - 1};
    for (size_t cut : cuts) {
        WriteAll(SettingsFilePath(session.data), settings);
        WriteAll(Match::SaveFilePath(session.data), bytes.substr(0, cut));
        Match match(nullptr, Match::Storage::Files, session);
        EXPECT_EQ(match.GameSpeed(), 3) << cut;
        EXPECT_EQ(match.SoundOn(), 1);
        EXPECT_EQ(match.GameLevel(), 2);
        EXPECT_EQ(match.Records().Entered[1], 6);
        EXPECT_EQ(match.Records().Placement[1], 4.0f);
        EXPECT_EQ(match.Active(), 0) << "Continue Game is not offered";
        EXPECT_EQ(match.Flow().state, FlowState::Idle);
    }
}

}  // namespace
}  // namespace quendal
