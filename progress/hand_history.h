// The hand history: every hand the player plays, appended to a text file in the form the
// poker tracking tools import (the one the largest online rooms write):
//
//   Quendal Hand #1740830400000001: Hold'em No Limit ($5/$10) - 2025/03/01 12:00:00 UTC
//   Table 'Local Bar' 6-max Seat #1 is the button
//   Seat 1: You ($500 in chips)
//   ...
//   Lena: posts small blind $5
//   *** HOLE CARDS ***
//   Dealt to You [Ah Kd]
//   ...
//   *** SUMMARY ***
//   Total pot $120 | Rake $0
//
// Names and amounts are the game's own: the seats' names, "You" for the player, whole chips with
// "$". It watches the hands through the HandObserver hooks, so it sees exactly what the core
// plays. A hand is written whole when its pot is paid; hands the player sits out (eliminated and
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

class HandHistory : public HandObserver {
  public:
    // Seconds since 1970-01-01 00:00 UTC; the hands' dates and numbers come from it.
    using Clock = int64_t (*)();

    // nullptr: the system's clock. The player's own files, never written into, are those in
    // `folder`.
    explicit HandHistory(Clock clock = nullptr, DataFolder folder = {});

    // Starts appending to the file (created when missing). False with a short reason when it
    // cannot be opened, or when it is one of the player's own files: the saved game, the
    // settings file or a temporary file of their save, however it is named (a link, another
    // spelling). Nothing is written then.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool IsOn() const { return file_.IsOpen(); }
    const std::filesystem::path& File() const { return path_; }
    // The table's name in each hand's table line (the venue).
    void SetTableName(std::wstring_view name);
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
    DataFolder folder_;
    AppendFile file_;
    std::filesystem::path path_;
    std::string tableName_ = "Quendal";
    int64_t sessionStamp_ = 0;
    int64_t handsWritten_ = 0;
    bool wroteAny_ = false;

    // The hand being recorded.
    bool inHand_ = false;
    bool holeCardsWritten_ = false;
    int32_t street_ = 0;
    // Where the betting ended when the board was dealt out with nobody left to bet (all in):
    // an unmatched bet is returned there, as the tools expect. npos while betting goes on.
    size_t runOutAt_ = std::string::npos;
    std::array<SeatNote, kSeatCount> seats_{};
    Table before_;  // the table just before its pot was paid
    std::string text_;
};

}  // namespace quendal
