/*
 * Drives Match directly and checks what its calls leave in the table, the flow, the records, the
 * sounds and the returned redraw flags. Most tests use an in-memory match with a fixed clock and a
 * recording player. They reach a position either by writing it into SavedFields or by stepping the
 * flow until it arises. A match goes from StartMatch through Step and the human's actions to
 * MatchEnd, which books the result, and records add up when one test plays several matches. The
 * file tests instead destroy a Match and build another on the same directory to see what was kept.
 */
#include "progress/match.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/roster.h"
#include "engine/messages.h"
#include "progress/paths.h"
#include "tests/progress/temp_dir.h"
#include "tests/support/recording_player.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::PlayedSound;
using testing::RecordingPlayer;
using testing::TempDir;

// Both a venue's match and a tournament return these flags at the start. The venue's match adds
// RestartTimer; the tournament does not, since it first stops at the stage panel.
constexpr uint32_t kNewMatchFlags = Redraw::RepaintAll | Redraw::Pot | Redraw::AllLabels |
                                    Redraw::AllCards | Redraw::AllChips | Redraw::ButtonsOff;

// The match holds a pointer to the player, so the player is declared first: members are destroyed
// in reverse order, and the player outlives the match.
struct MatchFixture : ::testing::Test {
    FixedClock clock{4242};
    RecordingPlayer player;
    Match match{&player, Match::Storage::NoFiles};

    void SetUp() override { match.SavedFields().soundOn = 1; }

    // Everyone but the given seats loses every chip, and the match is booked.
    void BustInOrder(const std::vector<std::vector<int32_t>>& handsOfBusts) {
        // Each inner list stands for one hand: its seats drop to zero chips and NextHand then
        // books them as out. {{1, 2}, {3, 4}, {5}} takes three hands and leaves seat 0 alone at
        // the table. Calling MatchEnd is left to the test.
        for (const auto& busts : handsOfBusts) {
            for (int32_t seat : busts)
                match.SavedFields().table.SavedFields().seats[seat].chips = 0;
            match.SavedFields().table.NextHand();
        }
    }
};

TEST_F(MatchFixture, EachVenueGivesItsBlindsChipsAndOpponents) {
    struct Case {
        // The profile rows are inclusive bounds. The three ranges do not overlap, so an opponent
        // drawn for the wrong venue fails the check.
        int32_t kind, bigBlind, cap, increment, chips, firstRow, lastRow, sound;
    };
    const Case cases[] = {
        {0, 10, 200, 10, 500, 0, 10, 159},
        {1, 20, 400, 20, 1000, 11, 21, 160},
        {2, 100, 5000, 200, 10000, 22, 35, 161},
    };
    for (const Case& c : cases) {
        player.played.clear();
        // The previous venue's match is still active here from the second case on, so this also
        // shows that a start replaces a running match.
        EXPECT_EQ(match.StartMatch(c.kind), kNewMatchFlags | Redraw::RestartTimer);
        const Table& t = match.GetTable();
        EXPECT_EQ(match.Flow().state, FlowState::HandStart);
        EXPECT_EQ(match.GameLevel(), c.kind);
        EXPECT_EQ(match.Tournament(), 0);
        EXPECT_EQ(match.Active(), 1);
        EXPECT_EQ(match.Started(), 1);
        EXPECT_EQ(match.FirstBlindsMessage(), 1);
        EXPECT_EQ(t.BigBlind(), c.bigBlind);
        EXPECT_EQ(t.BlindCap(), c.cap);
        EXPECT_EQ(t.BlindIncrement(), c.increment);
        EXPECT_EQ(t.HandNumber(), 1);
        for (int32_t s = 0; s < kSeatCount; ++s) {
            // Chips already put in as a blind count as committed, so the sum is compared rather
            // than the stack alone.
            EXPECT_EQ(t.Seats()[s].chips + t.Seats()[s].committed, c.chips);
        }
        // Seat 0 is the human and is left out, as the profile ranges apply to the opponents.
        for (int32_t s = 1; s < kSeatCount; ++s) {
            EXPECT_GE(t.Seats()[s].profileIndex, c.firstRow);
            EXPECT_LE(t.Seats()[s].profileIndex, c.lastRow);
        }
        EXPECT_EQ(match.Records().Entered[c.kind], 1);
        EXPECT_EQ(player.played, (std::vector<PlayedSound>{{c.sound, true}}));
        // The first hand announces the venue's opening blinds.
        match.Step();
        std::wstring notice;
        BlindsNotice(notice, true, c.bigBlind);
        EXPECT_EQ(match.Flow().message, notice);
    }
}

TEST(MatchSchedule, BlindsRiseEverySixHandsUntilTheCap) {
    struct Case {
        int32_t venue, hand, bigBlind;
    };
    // One increment is added at hand 7 and again every six hands: hand 115 at venue 0 is 19 steps,
    // 10 + 19 * 10 = 200. The cap stops further rises but does not clip the last one. At venue 2,
    // hand 145 gives 100 + 24 * 200 = 4900, still below 5000, so hand 151 rises once more to 5100
    // and the blind stays there.
    const Case cases[] = {
        {0, 1, 10},     {0, 6, 10},     {0, 7, 20},     {0, 13, 30}, {0, 115, 200},
        {0, 500, 200},  {1, 7, 40},     {1, 500, 400},  {2, 6, 100}, {2, 7, 300},
        {2, 145, 4900}, {2, 151, 5100}, {2, 999, 5100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScheduledBigBlind(c.venue, c.hand), c.bigBlind) << c.venue << "/" << c.hand;
    }
}

TEST_F(MatchFixture, TheTableFollowsTheScheduleHandByHand) {
    for (int32_t venue = 0; venue < kVenueCount; ++venue) {
        match.StartMatch(venue);
        for (int32_t hand = 1; hand <= 200; ++hand) {
            ASSERT_EQ(match.GetTable().HandNumber(), hand);
            // The table raises its blind hand by hand while ScheduledBigBlind computes it from the
            // hand number, so the two must agree at each of the 200 hands. ASSERT stops at the
            // first difference, which later hands would only repeat.
            ASSERT_EQ(match.GetTable().BigBlind(), ScheduledBigBlind(venue, hand)) << venue;
            match.SavedFields().table.NextHand();
        }
    }
}

TEST_F(MatchFixture, MatchEndBooksPlacesAndTheRunningAverage) {
    // 1st: everyone else goes out.
    match.StartMatch(1);
    BustInOrder({{1, 2}, {3, 4}, {5}});
    match.MatchEnd();
    EXPECT_EQ(match.LastPlace(), 1);
    EXPECT_EQ(match.Active(), 0);
    EXPECT_EQ(match.Flow().state, FlowState::Idle);
    EXPECT_EQ(match.Records().Won[1], 1);
    EXPECT_EQ(match.Records().Placement[1], 1.0f);
    // The first call has cleared Active, which is what keeps the result from being booked twice.
    match.MatchEnd();  // a second call books nothing
    EXPECT_EQ(match.Records().Won[1], 1);

    // 3rd: going out in the same hand as a higher seat books the human first.
    match.StartMatch(1);
    BustInOrder({{1, 2, 3}});
    // These two seats are emptied without a NextHand, so MatchEnd itself has to book them. Seats 1
    // to 3 already hold entries 0 to 2 of the finish order; seats 0 and 4 follow, and the
    // survivor, seat 5, comes last.
    for (int32_t seat : {0, 4}) match.SavedFields().table.SavedFields().seats[seat].chips = 0;
    match.MatchEnd();
    EXPECT_EQ(match.GetTable().FinishOrder()[3], 0);
    EXPECT_EQ(match.GetTable().FinishOrder()[4], 4);
    EXPECT_EQ(match.GetTable().FinishOrder()[5], 5);
    // The place is six minus the index in the finish order: the human stands at index 3, which
    // gives 3rd.
    EXPECT_EQ(match.LastPlace(), 3);
    EXPECT_EQ(match.Records().Placement[1], 2.0f);

    // 6th: out first.
    match.StartMatch(1);
    BustInOrder({{0}});
    match.MatchEnd();
    EXPECT_EQ(match.LastPlace(), 6);
    // The new figure is halfway between the old one and the latest place: (1 + 3) / 2 = 2.0, then
    // (2 + 6) / 2 = 4.0. It is not the mean of the three places, which would be about 3.33. The
    // first match simply set it to 1.0.
    EXPECT_EQ(match.Records().Placement[1], 4.0f);
    EXPECT_EQ(match.Records().Entered[1], 3);
    EXPECT_EQ(match.Records().Won[1], 1);
}

TEST_F(MatchFixture, ATournamentMovesFromStageToStageAndCountsOneEntry) {
    player.played.clear();
    EXPECT_EQ(match.StartMatch(kStartTournament), kNewMatchFlags);
    EXPECT_EQ(match.Flow().state, FlowState::StageIntro);
    // The tournament's opening sound is played without waiting, unlike the sound at the start of a
    // venue's match.
    EXPECT_EQ(player.played, (std::vector<PlayedSound>{{159, false}}));
    const int32_t expectedChips[] = {500, 1000, 10000};
    for (int32_t stage = 0; stage < 3; ++stage) {
        EXPECT_EQ(match.GameLevel(), stage);
        EXPECT_EQ(match.Tournament(), 1);
        EXPECT_EQ(match.GetTable().StartingChips(), expectedChips[stage]);
        EXPECT_EQ(match.GetTable().Seats()[0].chips + match.GetTable().Seats()[0].committed,
                  expectedChips[stage]);
        EXPECT_EQ(match.Step(), Redraw::RestartTimer);  // the stage panel's Play
        EXPECT_EQ(match.Flow().state, FlowState::HandStart);
        BustInOrder({{1, 2, 3, 4, 5}});
        // HumanWon looks at flow.order[0] and not at the finish order. The busts were written in
        // by hand and no pot was played, so this has to be set as well.
        match.SavedFields().flow.order[0] = 0;  // the human took the last pot
        match.MatchEnd();
        EXPECT_EQ(match.LastPlace(), 1);
        // Winning stages 0 and 1 leads on to another stage. Winning stage 2 ends the tournament,
        // so StageWon is false there and the win is booked in the tournament's record.
        EXPECT_EQ(match.StageWon(), stage < 2);
        EXPECT_EQ(match.Records().Won[kTournamentRecord], stage == 2 ? 1 : 0);
        if (match.StageWon()) match.StartMatch(kStartNextStage);
    }
    EXPECT_EQ(match.Records().Entered[kTournamentRecord], 1);
    // Each stage also counts as an entry at its own venue, but the win goes to the tournament's
    // record alone, so the venues' wins below add up to 0.
    EXPECT_EQ(match.Records().Entered[0], 1);
    EXPECT_EQ(match.Records().Entered[2], 1);
    EXPECT_EQ(match.Records().Placement[kTournamentRecord], 1.0f);
    EXPECT_EQ(match.Records().Won[0] + match.Records().Won[1] + match.Records().Won[2], 0);
    EXPECT_EQ(FormatPercentWon(match.Records().Won[3], match.Records().Entered[3]), L"100.0");
}

TEST_F(MatchFixture, LosingAStageEndsTheTournamentWithoutAWin) {
    match.StartMatch(kStartTournament);
    // The next stage is started without the first one having been finished. The tournament must
    // still count as a single entry.
    match.StartMatch(kStartNextStage);  // stage 2
    BustInOrder({{0}});
    match.SavedFields().flow.order[0] = 3;
    match.MatchEnd();
    EXPECT_EQ(match.LastPlace(), 6);
    EXPECT_FALSE(match.StageWon());
    EXPECT_EQ(match.Records().Won[kTournamentRecord], 0);
    EXPECT_EQ(match.Records().Entered[kTournamentRecord], 1);
}

TEST(MatchStageWon, OnlyAHumanWinBeforeTheFinalStage) {
    struct Case {
        int32_t tournament, gameLevel, firstWinner;
        bool won, tournamentWon;
    };
    const Case cases[] = {{1, 0, 0, true, false},  {1, 1, 0, true, false},  {1, 2, 0, false, true},
                          {1, 0, 2, false, false}, {1, 2, 3, false, false}, {0, 0, 0, false, false},
                          {0, 1, 0, false, false}, {0, 2, 0, false, false}};
    Match match(nullptr, Match::Storage::NoFiles);
    // The answers follow from these three fields, so one match can be reused without playing.
    // HumanWon depends on the first winner only; StageWon also needs a tournament and a level
    // below 2, TournamentWon a tournament at level 2.
    for (const Case& c : cases) {
        match.SavedFields().tournament = c.tournament;
        match.SavedFields().gameLevel = c.gameLevel;
        match.SavedFields().flow.order[0] = c.firstWinner;
        EXPECT_EQ(match.HumanWon(), c.firstWinner == 0);
        EXPECT_EQ(match.StageWon(), c.won);
        EXPECT_EQ(match.TournamentWon(), c.tournamentWon);
    }
}

TEST_F(MatchFixture, TheSoundsThatEndAMatchAreTheHumansVictoryOnly) {
    // The events as the venue's sound table plays them (an event without a wave is silent).
    const auto sounds = [&](std::vector<std::pair<int32_t, bool>> events) {
        std::vector<PlayedSound> out;
        for (const auto& [event, wait] : events) {
            // A resource of 0 marks a silent event. It is dropped from the expected list because
            // the player is not called for it.
            const int32_t resource = match.Sounds().Table()[0][size_t(event)];
            if (resource != 0) out.push_back({resource, wait});
        }
        return out;
    };
    match.SavedFields().flow.order[0] = 3;
    match.PlayGameOverSounds();
    EXPECT_TRUE(player.played.empty()) << "an opponent's win plays nothing";

    match.SavedFields().flow.order[0] = 0;
    match.PlayGameOverSounds();
    EXPECT_EQ(player.played, sounds({{SoundEvent::HumanWonGame, true},
                                     {SoundEvent::HumanWonGameAfter, true},
                                     {SoundEvent::HumanWinsMatch, true},
                                     {SoundEvent::HumanWinsMatchAfter, false}}));
    // The expected list comes from the same table the match uses, so the size is checked
    // separately. Four events give three sounds; the two events played again below both have a
    // wave, so the silent one is among the first two.
    EXPECT_EQ(player.played.size(), 3u);
    player.played.clear();
    match.PlayTournamentWonSounds();
    EXPECT_EQ(player.played, sounds({{SoundEvent::HumanWinsMatch, true},
                                     {SoundEvent::HumanWinsMatchAfter, false}}));
    EXPECT_EQ(player.played.size(), 2u);
}

TEST_F(MatchFixture, AnUnknownStartKindChangesNothing) {
    // A return of 0 means that nothing was done, so there is nothing to redraw and no timer to
    // restart.
    EXPECT_EQ(match.StartMatch(5), 0u);
    EXPECT_EQ(match.StartMatch(-1), 0u);
    EXPECT_EQ(match.Active(), 0);
    EXPECT_EQ(match.Flow().state, FlowState::Idle);
}

// A Card Room hand (blinds 10/20) brought to the human's turn with the button on `button`;
// every opponent between the big blind and the human folds, the small blind calls when
// `smallBlindCalls` (so the human, on the big blind, may check).
void BringToHumanTurn(Match& match, int32_t button, bool smallBlindCalls) {
    match.StartMatch(1);
    Table& t = match.SavedFields().table;
    // The button is moved after StartMatch has set up the hand, so FirstToAct has to work out the
    // acting seat again. Button 0 puts the blinds on seats 1 and 2; button 4 puts them on seats 5
    // and 0.
    t.SavedFields().button = button;
    t.FirstToAct();
    while (!match.HumanToAct()) {
        // Blinds that are still due are left to Step, which posts them. Acting for a seat before
        // its blind is in would change the hand being set up.
        if (match.Flow().state == FlowState::Betting && !t.SmallBlindDue() && !t.BigBlindDue()) {
            // Opponents are moved by hand here, so the test does not depend on their choices.
            if (t.CurrentSeat() == t.SmallBlindSeat() && smallBlindCalls) {
                t.ApplyAction(Action{CallAction, t.AmountToCall()});
                // ApplyAction works on the table alone, so the pile shown on the panel is raised
                // here. The small blind has posted 10 and adds 10 to reach 20.
                match.SavedFields().panels[t.SmallBlindSeat()].betPile.amount += 10;
            } else {
                t.ApplyAction(Action{FoldAction, 0});
            }
            // Going back to the loop condition without a Step keeps the flow from choosing an
            // action for the next opponent.
            continue;
        }
        match.Step();
    }
}

TEST_F(MatchFixture, TheHumansActionsTellTheTableTheTextsAndTheSounds) {
    struct Case {
        const char* name;
        int32_t button;
        bool smallBlindCalls;
        int action;  // 0 fold, 1 check or call, 2 bet or raise 60 / 40, 3 all in
        const wchar_t* message;
        const wchar_t* panel;
        int32_t pile;
        std::vector<PlayedSound> sounds;
        Action recorded;  // kind -1: nothing recorded
    };
    // The amount passed to HumanBetOrRaise is what leaves the stack: a raise of 60 is the call of
    // 20 plus 40 on top, and the text names the 40. On the big blind 20 is already in, so a bet of
    // 40 also makes a pile of 60. A check is recorded as a call of 0.
    const Case cases[] = {
        {"fold", 0, false, 0, L"You fold", L" Fold", 0, {{153, true}}, {FoldAction, 0}},
        {"call", 0, false, 1, L"You call $20", L" Call $20", 20, {{154, true}}, {1, 20}},
        {"raise", 0, false, 2, L"You raise $40", L" Raise $40", 60, {{154, true}}, {2, 60}},
        {"all in",
         0,
         false,
         3,
         L"You go All In!",
         L" All In!",
         1000,
         {{154, true}, {163, true}},
         {-1, 0}},
        {"check", 4, true, 1, L"You check", L" Check", 20, {{155, true}}, {1, 0}},
        {"bet", 4, true, 2, L"You bet $40", L" Bet $40", 60, {{154, true}}, {2, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BringToHumanTurn(match, c.button, c.smallBlindCalls);
        ASSERT_TRUE(match.HumanToAct());
        Table& t = match.SavedFields().table;
        const int32_t pileBefore = match.Panels()[0].betPile.amount;
        const int32_t potBefore = t.PotTotal();
        const int32_t countBefore = t.Seats()[0].actionCount;
        player.played.clear();
        uint32_t flags = 0;
        switch (c.action) {
            case 0:
                flags = match.HumanFold();
                break;
            case 1:
                flags = match.HumanCheckOrCall();
                break;
            case 2:
                flags = match.HumanBetOrRaise(t.CanCheck() ? 40 : 60);
                break;
            case 3:
                flags = match.HumanAllIn();
                break;
        }
        const uint32_t base = Redraw::Message | Redraw::SeatLabel | Redraw::SeatChips |
                              Redraw::Pot | Redraw::ButtonsOff | Redraw::RestartTimer;
        EXPECT_EQ(flags, c.action == 0 ? base | Redraw::SeatCards : base);
        EXPECT_EQ(match.Flow().message, c.message);
        EXPECT_EQ(match.Panels()[0].GetActionText(), c.panel);
        // The action's sound may be held until the screen has been drawn, so the list of played
        // sounds is compared after the flush.
        match.PlaySoundSlot(kSoundFlush, SoundMode::Wait);  // the screen's flush after drawing
        EXPECT_EQ(player.played, c.sounds);
        EXPECT_NE(t.CurrentSeat(), 0) << "the turn has passed";
        if (c.action == 0) {
            EXPECT_EQ(t.Seats()[0].folded, 1);
            EXPECT_EQ(match.Panels()[0].betPile.amount, 0);
        } else {
            // Pile and pot must grow by the same sum: 20 for the call, 60 for the raise, 1000 for
            // all in, 0 for the check and 40 for the bet.
            EXPECT_EQ(match.Panels()[0].betPile.amount - pileBefore, t.PotTotal() - potBefore);
            EXPECT_EQ(match.Panels()[0].betPile.amount, c.pile);
        }
        if (c.recorded.kind >= 0) {
            // This has to be an ASSERT, since the next lines read the entry at countBefore.
            ASSERT_EQ(t.Seats()[0].actionCount, countBefore + 1);
            EXPECT_EQ(t.Seats()[0].actions[countBefore].kind, c.recorded.kind);
            EXPECT_EQ(t.Seats()[0].actions[countBefore].amount, c.recorded.amount);
        } else {
            // Going all in adds no entry to the seat's action list; it shows in the empty stack
            // instead.
            EXPECT_EQ(t.Seats()[0].actionCount, countBefore);
            EXPECT_EQ(t.Seats()[0].chips, 0);
        }
    }
}

TEST_F(MatchFixture, ActionsThatAreNotOpenChangeNothing) {
    // The human's own blind is posted by the flow, not by the human.
    match.StartMatch(1);
    match.SavedFields().table.SavedFields().button = 4;
    match.SavedFields().table.FirstToAct();
    while (!match.GetTable().BigBlindDue()) match.Step();
    // The current seat being 0 is not enough for HumanToAct: while the big blind is due, the move
    // belongs to the flow.
    EXPECT_EQ(match.GetTable().CurrentSeat(), 0);
    EXPECT_FALSE(match.HumanToAct());
    EXPECT_EQ(match.HumanCheckOrCall(), 0u);

    BringToHumanTurn(match, 0, false);
    // This is a copy, so it keeps the table as it was before the refused calls.
    const Table before = match.GetTable();
    EXPECT_EQ(match.HumanBetOrRaise(39), 0u);    // below the minimum raise of 40
    EXPECT_EQ(match.HumanBetOrRaise(1001), 0u);  // more than the stack
    EXPECT_EQ(match.PressDeal(), 0u);            // not between hands
    EXPECT_EQ(match.GetTable().PotTotal(), before.PotTotal());
    EXPECT_EQ(match.GetTable().CurrentSeat(), 0);

    match.SavedFields().table.ApplyAction(Action{FoldAction, 0});  // no longer the human's turn
    EXPECT_EQ(match.HumanFold(), 0u);
    EXPECT_EQ(match.HumanCheckOrCall(), 0u);
    EXPECT_EQ(match.HumanAllIn(), 0u);

    // PressDeal is accepted in AwaitDeal, so that state is set by hand instead of playing the hand
    // out.
    match.SavedFields().flow.state = FlowState::AwaitDeal;
    EXPECT_EQ(match.PressDeal(), Redraw::ButtonsOff | Redraw::RestartTimer);
    EXPECT_EQ(match.Flow().state, FlowState::DealPressed);
}

// The picker's largest amount is the whole stack: a bet of everything, as All In would be.
TEST_F(MatchFixture, ABetOfTheWholeStackIsMade) {
    BringToHumanTurn(match, 0, false);
    const int32_t stack = match.GetTable().Seats()[0].chips, pot = match.GetTable().PotTotal();
    // The stack must exceed the minimum raise, or the bet could be refused for being too small and
    // the test would prove nothing about whole-stack bets.
    ASSERT_GT(stack, match.GetTable().MinimumRaise());
    EXPECT_NE(match.HumanBetOrRaise(stack), 0u);
    EXPECT_EQ(match.GetTable().Seats()[0].chips, 0);
    EXPECT_EQ(match.GetTable().PotTotal(), pot + stack);
    EXPECT_FALSE(match.HumanToAct());
}

TEST_F(MatchFixture, WhenTheTurnComesBackToAHumanWhoseBetWasMatchedNothingIsOpen) {
    // The human bets and the others call: the turn passes back to the human's seat, but the
    // street is over and the flow deals the next one at its next step. A game continued from
    // that moment must not offer the human a second move on the closed street.
    match.StartMatch(0);
    bool found = false;
    for (int tick = 0; tick < 20000 && !found; ++tick) {
        const Table& t = match.GetTable();
        const Seat& me = t.Seats()[0];
        // This looks like the human's turn in every respect but one: MustAct is false, because the
        // bet has been matched and the street is closed.
        found = match.Flow().state == FlowState::Betting && t.CurrentSeat() == 0 && !me.folded &&
                me.chips > 0 && !t.SmallBlindDue() && !t.BigBlindDue() && !t.MustAct();
        if (found) break;
        // The fixed clock does not run by itself, so it is moved on at each tick to let timed
        // waits pass.
        clock.Advance(3000);
        if (match.HumanToAct()) {
            // A refused action returns 0, so the calls are tried in turn until one is open: the
            // minimum raise, then a check or call, then all in.
            if (!match.HumanBetOrRaise(t.MinimumRaise()) && !match.HumanCheckOrCall()) {
                match.HumanAllIn();
            }
        } else if (match.Flow().state == FlowState::AwaitDeal || !match.Active()) {
            if (match.Active()) {
                match.PressDeal();
            } else {
                match.StartMatch(0);
            }
        } else if (match.Step() & Redraw::Eliminated) {
            // After an elimination the run continues as a spectator until the match ends; the
            // branch above then starts a new one, so the search can go on.
            match.StartSpectating();
        }
    }
    ASSERT_TRUE(found);
    EXPECT_FALSE(match.HumanToAct());
    const Table before = match.GetTable();
    const std::wstring message = match.Flow().message;
    // The four actions must return 0 and leave the action count, stack, pot and message as they
    // were, since a game continued from a save can begin at this very moment.
    EXPECT_EQ(match.HumanCheckOrCall(), 0u);
    EXPECT_EQ(match.HumanBetOrRaise(before.MinimumRaise()), 0u);
    EXPECT_EQ(match.HumanAllIn(), 0u);
    EXPECT_EQ(match.HumanFold(), 0u);
    EXPECT_EQ(match.GetTable().Seats()[0].actionCount, before.Seats()[0].actionCount);
    EXPECT_EQ(match.GetTable().Seats()[0].chips, before.Seats()[0].chips);
    EXPECT_EQ(match.GetTable().PotTotal(), before.PotTotal());
    EXPECT_EQ(match.Flow().message, message);
    match.Step();
    EXPECT_NE(match.Flow().state, FlowState::Betting) << "the flow closes the street";
}

TEST_F(MatchFixture, FacingTheWholeStackOnlyFoldAndAllInAreOpen) {
    BringToHumanTurn(match, 0, false);
    // With 20 chips the stack equals the amount to call. A call or bet that takes everything is
    // refused here, and the same chips can go in through HumanAllIn.
    match.SavedFields().table.SavedFields().seats[0].chips =
        20;  // the call of 20 would take everything
    EXPECT_EQ(match.HumanCheckOrCall(), 0u);
    EXPECT_EQ(match.HumanBetOrRaise(20), 0u);
    EXPECT_NE(match.HumanAllIn(), 0u);
}

// Quick fold from the command line is on for the run; the store keeps the player's own choice.
TEST(MatchFiles, TheSessionsQuickFoldIsOnForTheRunAndStoredNowhere) {
    TempDir dir;
    Session session = SessionIn(dir.path());
    session.quickFold = true;
    {
        // The inner block matters: destroying the match at its end writes the store, which is read
        // right after.
        Match match(nullptr, Match::Storage::Files, session);
        EXPECT_TRUE(match.QuickFold());
        // QuickFold answers for the run, while Settings holds the player's stored choice, and the
        // session's switch must not leak into it.
        EXPECT_EQ(match.Settings().quickFold, 0);
    }
    EXPECT_EQ(testing::ReadAll(SettingsFilePath(session.data)).find("quickFold"),
              std::string::npos);
    session.quickFold = false;
    // A second run on the same directory, without the switch, shows that nothing was carried over
    // from the first.
    Match match(nullptr, Match::Storage::Files, session);
    EXPECT_FALSE(match.QuickFold());
}

TEST(MatchFiles, ReadsTheSettingsStoreWithoutASaveAndWritesBothAtTheEnd) {
    TempDir dir;
    const Session session = SessionIn(dir.path());
    // The store is written by hand and there is no saved game yet, so the values checked below can
    // come from the store alone.
    testing::WriteAll(SettingsFilePath(session.data),
                      "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"
                      "\"gameSpeed\"=dword:00000003\n\"soundOn\"=dword:00000001\n"
                      "\"Entered2\"=dword:00000004\n\"Placement2\"=dword:00000002\n");
    {
        Match match(nullptr, Match::Storage::Files, session);
        EXPECT_EQ(match.GameSpeed(), 3);
        EXPECT_EQ(match.SoundOn(), 1);
        EXPECT_EQ(match.Records().Entered[2], 4);
        EXPECT_EQ(match.Records().Placement[2], 2.0f);
        EXPECT_EQ(match.Active(), 0);
        EXPECT_EQ(match.Flow().state, FlowState::Idle);
        EXPECT_EQ(match.Flow().actorShown, -1);
        EXPECT_EQ(match.PotPile().layoutColumns, 8);
        EXPECT_EQ(match.Panels()[3].betPile.layoutColumns, 4);
        EXPECT_EQ(match.Panels()[3].betPile.layoutHeight, 7);
        // Starting at venue 2 raises its entries from the 4 in the store to the 5 expected below.
        // It also gives the saved game a running match to bring back.
        match.StartMatch(2);
        // A fraction tells the two files apart: the store drops it and keeps 2, the saved game
        // keeps 2.5.
        match.SavedFields().records.Placement[2] = 2.5f;
    }
    EXPECT_TRUE(std::filesystem::exists(Match::SaveFilePath(session.data)));
    // The store keeps the placement as a whole number ...
    const std::string store = testing::ReadAll(SettingsFilePath(session.data));
    EXPECT_NE(store.find("\"Placement2\"=dword:00000002"), std::string::npos);
    EXPECT_NE(store.find("\"Entered2\"=dword:00000005"), std::string::npos);
    {
        // ... while the saved game, read after the store, keeps its fraction and the match.
        Match match(nullptr, Match::Storage::Files, session);
        // The saved game has to be read last. In the other order the store's whole number would
        // replace 2.5 with 2.0.
        EXPECT_EQ(match.Records().Placement[2], 2.5f);
        EXPECT_EQ(match.Active(), 1);
        EXPECT_EQ(match.GameLevel(), 2);
        EXPECT_EQ(match.Flow().state, FlowState::HandStart);
        EXPECT_EQ(match.GetTable().StartingChips(), 10000);
    }
}

}  // namespace
}  // namespace quendal
