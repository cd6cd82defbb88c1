// The hand history: every hand the player plays, appended to a text file in the play-money
// form of the layout poker tracking tools import (the one the largest online rooms write):
//
//   Quendal Hand #412980775103214387:  Hold'em No Limit (5/10) - 2025/03/01 12:00:00 UTC
//   [2025/03/01 7:00:00 ET] Table 'Local Bar' 6-max (Play Money) Seat #1 is the button Seat 1: You
//   (500 in chips)
//   ...
//   Lena: posts small blind 5
//   *** HOLE CARDS ***
//   Dealt to You [Ah Kd]
//   ...
//   *** SUMMARY ***
//   Total pot 120 | Rake 0
//
// Names and amounts are the game's own: the seats' names, "You" for the player, whole chips
// with no currency sign (play chips, never money). The first word of the header names the game,
// or, for tools that recognise a file only by a site they know, the site whose layout this is
// (HandHistoryHeader). Hand numbers start at a random point of a range no real site reaches and
// count up hand by hand, past the last number already in the file: unique from run to run and
// process to process, and increasing through a file.
//
// It watches the hands through the HandObserver hooks, so it sees exactly what the core plays.
// A hand is written whole when its pot is paid; hands the player sits out (eliminated and
// watching) and a hand already under way when the writer started (a resumed game) are left out.
// Each hand goes in whole or not at all. A file that cannot be written is reported once on
// stderr, and the history switches off.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/cards.h"
#include "engine/hand_observer.h"
#include "engine/table.h"
#include "progress/append_file.h"
#include "progress/paths.h"

namespace quendal {

// "Ah", "Td", "2c": the rank, then the suit's letter.
std::string CardText(const Card& card);
// A hand as the layout words it ("two pair, Eights and Sixes"), which trackers read back.
std::string HandText(const HandValue& value);

// The first word of each hand's header line.
enum class HandHistoryHeader {
    Quendal,    // "Quendal Hand #...": the hands say which game played them
    KnownSite,  // the header of the site whose layout this is, for tools that read no other
};
// "quendal" and "known-site", as the command line and the settings store spell them.
bool ParseHandHistoryHeader(std::string_view word, HandHistoryHeader& header);

class HandHistory : public HandObserver {
  public:
    // Seconds since 1970-01-01 00:00 UTC; the hands' dates and numbers come from it.
    using Clock = int64_t (*)();

    // A random 64-bit value for where a run's hand numbers start.
    using NumberSource = uint64_t (*)();

    // nullptr: the system's clock; the system's random bytes. The player's own files, never
    // written into, are those in `folder`.
    explicit HandHistory(Clock clock = nullptr, NumberSource numbers = nullptr,
                         DataFolder folder = {});

    // Starts appending to the file (created when missing). False with a short reason when it
    // cannot be opened, or when it is one of the player's own files: the saved game, the
    // settings file or a temporary file of their save, however it is named (a link, another
    // spelling). Nothing is written then.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool IsOn() const { return file_.IsOpen(); }
    const std::filesystem::path& File() const { return path_; }
    // The table's name in each hand's table line (the venue).
    void SetTableName(std::wstring_view name);
    void SetHeader(HandHistoryHeader header) { header_ = header; }
    HandHistoryHeader Header() const { return header_; }
    // The number the next hand gets.
    int64_t NextHandNumber() const { return firstNumber_ + handsWritten_; }
    int64_t HandsWritten() const { return handsWritten_; }

    // ---- HandObserver ----
    void HandStarted(const Table& table) override;
    void BlindPosted(const Table& table, int32_t seat, int32_t chips, bool bigBlind) override;
    void ActionTaken(const Table& table, int32_t seat, int32_t chips) override;
    void StreetDealt(const Table& table) override;
    void PotAboutToBePaid(const Table& table) override;
    void PotPaid(const Table& table, const HandFlowFields& result) override;

  private:
    struct SeatNote {
        bool dealt = false;
        bool smallBlind = false;
        bool bigBlind = false;
        bool putIn = false;      // put chips in during the hand (blinds count)
        int32_t foldedOn = -1;   // the street it folded on
        int32_t streetBase = 0;  // its commitment when the street began
        std::string name;
    };

    void Line(std::string_view text);
    void WriteHoleCards(const Table& table);
    void WriteHand();
    void SwitchOff(const std::string& reason);

    Clock clock_;
    NumberSource numbers_;
    DataFolder folder_;
    AppendFile file_;
    std::filesystem::path path_;
    std::string tableName_ = "Quendal";
    HandHistoryHeader header_ = HandHistoryHeader::Quendal;
    int64_t firstNumber_ = 1;
    int64_t handsWritten_ = 0;
    bool wroteAny_ = false;

    // The hand being recorded.
    bool inHand_ = false;
    bool holeCardsWritten_ = false;
    int32_t street_ = 0;
    bool betMade_ = false;  // a seat bet, called or raised (not only the blinds)
    // Where the betting ended when the board was dealt out with nobody left to bet (all in):
    // an unmatched bet is returned there, as the tools expect. npos while betting goes on.
    size_t runOutAt_ = std::string::npos;
    std::array<SeatNote, kSeatCount> seats_{};
    Table before_;  // the table just before its pot was paid
    std::string text_;
};

}  // namespace quendal
