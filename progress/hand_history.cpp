#include "progress/hand_history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "ai/seats.h"
#include "common/utf8.h"
#include "engine/hand_flow.h"
#include "engine/messages.h"
#include "progress/match.h"
#include "progress/paths.h"

namespace quendal {

namespace {

// The tools take a number seen twice for the same hand, so each run's hands are numbered from
// a random start: 18 digits from 10^17 on, far above any real site's numbers (so hands merged
// with the player's own never clash) and below 2^63 (the tools keep them as 64-bit integers).
// A file that holds hands already goes on past its last number, a random gap further, so that
// numbers increase through the file and two runs appending to it at once still differ.
constexpr int64_t kFirstNumbers = 100000000000000000;  // 10^17
constexpr int64_t kNumberSpan = 800000000000000000;    // starts in [10^17, 9 * 10^17)
constexpr int64_t kLastNumber = INT64_MAX - (int64_t{1} << 40);
constexpr int64_t kGapAfterFile = int64_t{1} << 32;
// How much of the end of an existing file is read for its last hand number (a hand is about a
// kilobyte).
constexpr std::streamoff kTailBytes = 64 * 1024;

// The words that begin every hand's header line.
constexpr const char* kQuendalHeader = "Quendal Hand #";
constexpr const char* kKnownSiteHeader = "PokerStars Hand #";

int64_t SystemClock() {
    return static_cast<int64_t>(std::time(nullptr));
}

// The system's random bytes; should they fail, the time to the nanosecond and the process id,
// which still differ between processes.
uint64_t SystemRandom() {
    uint64_t value = 0;
#if defined(__EMSCRIPTEN__)
    // In a browser: its random bytes (emscripten's library has getentropy, not getrandom).
    if (::getentropy(&value, sizeof value) == 0) return value;
#else
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) {
        return value;
    }
#endif
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    value =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    value ^= static_cast<uint64_t>(::getpid()) << 40;
    // A 64-bit mix, so that nearby inputs give far-apart starts.
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return value;
}

// The number of the last hand header in the end of the file, or 0.
int64_t LastHandNumberIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return 0;
    const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<size_t>(in.gcount()));
    int64_t last = 0;
    for (size_t at = tail.find(" Hand #"); at != std::string::npos;
         at = tail.find(" Hand #", at + 1)) {
        int64_t number = 0;
        size_t i = at + 7;
        while (i < tail.size() && std::isdigit(static_cast<unsigned char>(tail[i])) &&
               number <= (INT64_MAX - 9) / 10) {
            number = number * 10 + (tail[i++] - '0');
        }
        if (i < tail.size() && tail[i] == ':' && number > last) last = number;
    }
    return last;
}

std::string Chips(int64_t amount) {
    return std::to_string(amount);
}

// The date as the layout writes it: the hour without a leading zero.
std::string DateText(const std::tm& parts) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// Whether US Eastern summer time is in force at `seconds` (UTC): from 2:00 local standard
// time on the second Sunday of March to 2:00 local summer time on the first Sunday of
// November.
bool EasternSummerTime(int64_t seconds, int year) {
    const auto sundayOf = [year](int month, int nth) {
        std::tm first{};
        first.tm_year = year - 1900;
        first.tm_mon = month - 1;
        first.tm_mday = 1;
        const std::time_t at = ::timegm(&first);
        std::tm parts{};
        ::gmtime_r(&at, &parts);
        const int firstSunday = 1 + (7 - parts.tm_wday) % 7;
        first.tm_mday = firstSunday + 7 * (nth - 1);
        return static_cast<int64_t>(::timegm(&first));
    };
    const int64_t starts = sundayOf(3, 2) + 7 * 3600;  // 2:00 EST is 7:00 UTC
    const int64_t ends = sundayOf(11, 1) + 6 * 3600;   // 2:00 EDT is 6:00 UTC
    return seconds >= starts && seconds < ends;
}

// "2025/03/01 12:00:00 UTC [2025/03/01 7:00:00 ET]": the time where it was played, then the
// site's own time, which the tools read.
std::string DateText(int64_t seconds) {
    std::tm utc{};
    const std::time_t when = static_cast<std::time_t>(seconds);
    if (!::gmtime_r(&when, &utc)) return "1970/01/01 0:00:00 UTC [1969/12/31 19:00:00 ET]";
    const int64_t eastern =
        seconds - (EasternSummerTime(seconds, utc.tm_year + 1900) ? 4 : 5) * int64_t{3600};
    const std::time_t there = static_cast<std::time_t>(eastern);
    std::tm et{};
    ::gmtime_r(&there, &et);
    return DateText(utc) + " UTC [" + DateText(et) + " ET]";
}

std::string CardsText(const Card* cards, int32_t count) {
    std::string text = "[";
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += CardText(cards[i]);
    }
    return text + "]";
}

// A lone side pot is just "side pot"; several are numbered "side pot-1", "side pot-2" ...
std::string SidePotNumber(size_t index, size_t potCount) {
    return potCount > 2 ? "-" + std::to_string(index) : std::string();
}

bool ValidSeat(int32_t seat) {
    return seat >= 0 && seat < kSeatCount;
}

// Chips the seat put in on the current street.
int64_t OnStreet(const Table& table, int32_t seat, int32_t base) {
    return int64_t{table.Seats()[seat].committed} - base;
}

// How many symbolic links a path may go through, as the system allows.
constexpr int kMaxLinks = 40;
// The random part of a save's temporary file name (mkostemp's), as progress/atomic_file.cpp
// names it: ".<name>.tmp-" and six letters or digits.
constexpr size_t kTempSuffixLength = 6;

// The file a write to `path` reaches, named by its real folder: symbolic links followed (a
// dangling one too, as a save follows it), the folder made absolute without "." or "..".
std::filesystem::path RealPath(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code failed;
        if (!std::filesystem::is_symlink(file, failed)) break;
        const std::filesystem::path link = std::filesystem::read_symlink(file, failed);
        if (failed) break;
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder, failed);
    return (failed ? folder : real) / file.filename();
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsTempName(const std::string& name, const std::filesystem::path& target) {
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) {
        return false;
    }
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

// Whether the history would write into a temporary file of a save of `target` (real path):
// named so beside it (it only exists while a save runs, and the next save removes it), or one
// of those now there under another name (`mine`: the history file, when it exists).
bool IsTempOf(const std::filesystem::path& real, const struct stat* mine,
              const std::filesystem::path& target) {
    if (real.parent_path() == target.parent_path() && IsTempName(real.filename(), target)) {
        return true;
    }
    if (!mine) return false;
    DIR* dir = ::opendir(target.parent_path().c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (IsTempName(entry->d_name, target) &&
            ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(info, *mine)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Why `file` may not take a hand history: it is the saved game, the settings file or a
// temporary file of theirs, by its device and inode or, for a file not there yet, by its real
// name. Appending there would make the player's game unreadable. Empty when it may.
std::string PlayerFileProblem(const std::filesystem::path& file, const DataFolder& folder) {
    struct stat mine {};
    const bool exists = ::stat(file.c_str(), &mine) == 0;
    const std::filesystem::path real = RealPath(file);
    const struct {
        std::filesystem::path path;
        const char* what;
    } ownFiles[] = {{Match::SaveFilePath(folder), "the saved game"},
                    {SettingsFilePath(folder), "the settings file"}};
    const std::string quoted = "'" + file.string() + "'";
    for (const auto& own : ownFiles) {
        if (own.path.empty()) continue;
        const std::filesystem::path target = RealPath(own.path);
        struct stat theirs {};
        if (real == target ||
            (exists && ::stat(target.c_str(), &theirs) == 0 && SameFile(mine, theirs))) {
            return quoted + " is " + own.what + ": a hand history may not be written into it";
        }
        if (IsTempOf(real, exists ? &mine : nullptr, target)) {
            return quoted + " is a temporary file of " + own.what +
                   ": a hand history may not be written into it";
        }
    }
    return {};
}

}  // namespace

std::string HandText(const HandValue& value) {
    // Rank 0 is the Ace, 12 the Deuce.
    static const char* const kNames[kRankCount] = {"Ace",  "King",  "Queen", "Jack", "Ten",
                                                   "Nine", "Eight", "Seven", "Six",  "Five",
                                                   "Four", "Three", "Deuce"};
    static const char* const kPlurals[kRankCount] = {"Aces",  "Kings",  "Queens", "Jacks", "Tens",
                                                     "Nines", "Eights", "Sevens", "Sixes", "Fives",
                                                     "Fours", "Threes", "Deuces"};
    auto rank = [](int32_t r) { return r >= 0 && r < kRankCount ? r : 0; };
    const int32_t r1 = rank(value.values[0]);
    const int32_t r2 = rank(value.values[1]);
    // A straight's lowest card is four ranks below its top; past the Deuce comes the Ace.
    const int32_t low = (r1 + 4) % kRankCount;
    switch (value.category) {
        case StraightFlush:
            if (r1 == 0) return "a Royal Flush";
            return std::string("a straight flush, ") + kNames[low] + " to " + kNames[r1];
        case Quads:
            return std::string("four of a kind, ") + kPlurals[r1];
        case FullHouse:
            return std::string("a full house, ") + kPlurals[r1] + " full of " + kPlurals[r2];
        case Flush:
            return std::string("a flush, ") + kNames[r1] + " high";
        case Straight:
            return std::string("a straight, ") + kNames[low] + " to " + kNames[r1];
        case Trips:
            return std::string("three of a kind, ") + kPlurals[r1];
        case Pairs:
            if (value.pairCount == 2) {
                return std::string("two pair, ") + kPlurals[r1] + " and " + kPlurals[r2];
            }
            return std::string("a pair of ") + kPlurals[r1];
        default:
            return std::string("high card ") + kNames[r1];
    }
}

std::string CardText(const Card& card) {
    static constexpr char kRanks[] = "AKQJT98765432";
    static constexpr char kSuits[] = "cdhs";
    std::string text;
    text += card.rank >= 0 && card.rank < kRankCount ? kRanks[card.rank] : '?';
    text += card.suit >= 0 && card.suit < kSuitCount ? kSuits[card.suit] : '?';
    return text;
}

bool ParseHandHistoryHeader(std::string_view word, HandHistoryHeader& header) {
    if (word == "quendal") {
        header = HandHistoryHeader::Quendal;
    } else if (word == "known-site") {
        header = HandHistoryHeader::KnownSite;
    } else {
        return false;
    }
    return true;
}

HandHistory::HandHistory(Clock clock, NumberSource numbers, DataFolder folder)
    : clock_(clock ? clock : &SystemClock),
      numbers_(numbers ? numbers : &SystemRandom),
      folder_(std::move(folder)) {}

bool HandHistory::Open(const std::filesystem::path& file, std::string& error) {
    inHand_ = false;
    path_ = file;
    file_.Close();
    error = PlayerFileProblem(file, folder_);
    if (!error.empty()) return false;
    if (!file_.Open(file, error)) return false;
    wroteAny_ = file_.SizeAtOpen() > 0;
    const uint64_t random = numbers_();
    const int64_t last = wroteAny_ ? LastHandNumberIn(file) : 0;
    if (last >= kFirstNumbers && last < kLastNumber) {
        firstNumber_ = last + 1 + static_cast<int64_t>(random % kGapAfterFile);
    } else {
        firstNumber_ = kFirstNumbers + static_cast<int64_t>(random % kNumberSpan);
    }
    handsWritten_ = 0;
    return true;
}

void HandHistory::SetTableName(std::wstring_view name) {
    tableName_ = ToUtf8(name);
}

void HandHistory::Line(std::string_view text) {
    text_ += text;
    text_ += '\n';
}

void HandHistory::SwitchOff(const std::string& reason) {
    std::fprintf(stderr, "quendal: hand history '%s': %s; no more hands are written to it\n",
                 path_.c_str(), reason.c_str());
    file_.Close();
    inHand_ = false;
}

// ---------------------------------------------------------------------------------------------
// The hand as it is played

void HandHistory::HandStarted(const Table& table) {
    inHand_ = false;
    // Hands the player sits out are not the player's hands.
    if (!IsOn() || table.Seats()[0].out) return;
    inHand_ = true;
    holeCardsWritten_ = false;
    street_ = 0;
    runOutAt_ = std::string::npos;
    betMade_ = false;
    text_.clear();

    // Two blanks after the number, where the site writes a kind of table for some.
    Line(std::string(header_ == HandHistoryHeader::KnownSite ? kKnownSiteHeader : kQuendalHeader) +
         std::to_string(NextHandNumber()) + ":  Hold'em No Limit (" + Chips(table.BigBlind() / 2) +
         "/" + Chips(table.BigBlind()) + ") - " + DateText(clock_()));
    Line("Table '" + tableName_ + "' 6-max (Play Money) Seat #" +
         std::to_string(table.Button() + 1) + " is the button");
    for (int32_t s = 0; s < kSeatCount; ++s) {
        SeatNote& note = seats_[s];
        note = SeatNote{};
        const Seat& seat = table.Seats()[s];
        note.dealt = !seat.out;
        if (!note.dealt) continue;
        note.name = ToUtf8(SeatName(table, s));
        note.streetBase = seat.committed;
        Line("Seat " + std::to_string(s + 1) + ": " + note.name + " (" +
             Chips(int64_t{seat.chips} + seat.committed) + " in chips)");
    }
}

void HandHistory::BlindPosted(const Table& table, int32_t seat, int32_t chips, bool bigBlind) {
    if (!inHand_ || !ValidSeat(seat)) return;
    SeatNote& note = seats_[seat];
    (bigBlind ? note.bigBlind : note.smallBlind) = true;
    note.putIn = note.putIn || chips > 0;
    std::string line =
        note.name + ": posts " + (bigBlind ? "big" : "small") + " blind " + Chips(chips);
    if (table.Seats()[seat].chips == 0) line += " and is all-in";
    Line(line);
}

void HandHistory::WriteHoleCards(const Table& table) {
    if (holeCardsWritten_) return;
    holeCardsWritten_ = true;
    Line("*** HOLE CARDS ***");
    Line("Dealt to " + seats_[0].name + " " + CardsText(table.Seats()[0].holeCards, 2));
}

void HandHistory::ActionTaken(const Table& table, int32_t seat, int32_t chips) {
    if (!inHand_ || !ValidSeat(seat)) return;
    WriteHoleCards(table);
    SeatNote& note = seats_[seat];
    const Seat& me = table.Seats()[seat];
    if (me.folded) {
        note.foldedOn = street_;
        Line(note.name + ": folds");
        return;
    }
    if (chips <= 0) {
        Line(note.name + ": checks");
        return;
    }
    note.putIn = true;
    betMade_ = true;
    // The bet to match is the largest put in on this street by a seat still in the hand, as
    // the table counts what is owed.
    int64_t facing = 0;
    for (int32_t s = 0; s < kSeatCount; ++s) {
        if (s == seat || table.Seats()[s].folded) continue;
        const int64_t in = OnStreet(table, s, seats_[s].streetBase);
        if (in > facing) facing = in;
    }
    const int64_t total = OnStreet(table, seat, note.streetBase);
    // The seat's own bet before this action counts too: a raise is by how much it tops the
    // highest bet, and that may be its own (others all in for less, then raised again).
    const int64_t before = total - chips;
    const int64_t highest = std::max(facing, before);
    std::string line = note.name + ": ";
    if (total <= facing) {
        line += "calls " + Chips(chips);
    } else if (facing == 0) {
        line += "bets " + Chips(chips);
    } else {
        line += "raises " + Chips(total - highest) + " to " + Chips(total);
    }
    if (me.chips == 0) line += " and is all-in";
    Line(line);
}

void HandHistory::StreetDealt(const Table& table) {
    if (!inHand_) return;
    WriteHoleCards(table);
    street_ = table.Street();
    int32_t canBet = 0;
    for (int32_t s = 0; s < kSeatCount; ++s) {
        seats_[s].streetBase = table.Seats()[s].committed;
        canBet += !table.Seats()[s].folded && table.Seats()[s].chips > 0;
    }
    if (canBet < 2 && runOutAt_ == std::string::npos) runOutAt_ = text_.size();
    const Deck& board = table.Board();
    if (street_ == 1 && board.count >= 3) {
        Line("*** FLOP *** " + CardsText(board.cards, 3));
    } else if (street_ == 2 && board.count >= 4) {
        Line("*** TURN *** " + CardsText(board.cards, 3) + " " + CardsText(board.cards + 3, 1));
    } else if (street_ == 3 && board.count >= 5) {
        Line("*** RIVER *** " + CardsText(board.cards, 4) + " " + CardsText(board.cards + 4, 1));
    }
}

void HandHistory::PotAboutToBePaid(const Table& table) {
    if (!inHand_) return;
    WriteHoleCards(table);
    before_ = table;
}

// ---------------------------------------------------------------------------------------------
// The settlement: who took what, pot by pot, in the table's own shares

void HandHistory::PotPaid(const Table& table, const HandFlowFields& result) {
    if (!inHand_) return;
    const Table& t = before_;

    // A bet nobody matched goes back to the seat that made it: the chips it put in above the
    // next largest commitment, when it is still in the hand.
    int32_t top = 0;
    for (int32_t s = 1; s < kSeatCount; ++s) {
        if (t.Seats()[s].committed > t.Seats()[top].committed) top = s;
    }
    int64_t second = 0;
    for (int32_t s = 0; s < kSeatCount; ++s) {
        if (s != top && t.Seats()[s].committed > second) second = t.Seats()[s].committed;
    }
    if (t.Seats()[top].folded || t.Seats()[top].committed <= second) top = -1;

    std::array<int64_t, kSeatCount> won{};  // by seat, what the table paid (uncalled included)
    int64_t uncalled = 0;
    // Pots from the main pot up: the amount and each seat's share of it.
    struct Pot {
        int64_t amount = 0;
        uint32_t eligible = 0;
        std::array<int64_t, kSeatCount> shares{};
    };
    std::vector<Pot> pots;
    const bool uncontested = table.AllButOneFolded();
    int32_t contenders = 0;
    for (const Seat& seat : t.Seats()) contenders += seat.folded ? 0 : 1;

    if (uncontested) {
        const int32_t winner = result.order[0];
        if (ValidSeat(winner)) {
            won[winner] = result.winnings[0];
            if (winner == top) uncalled = t.Seats()[top].committed - second;
            if (uncalled > won[winner]) uncalled = won[winner];
            Pot pot;
            pot.amount = won[winner] - uncalled;
            pot.shares[winner] = pot.amount;
            pots.push_back(pot);
        }
    } else {
        for (int32_t p = 0; p < contenders && p < kSeatCount; ++p) {
            if (ValidSeat(result.order[p])) won[result.order[p]] += result.winnings[p];
        }
        // The table shares each band of the ladder on its own, so sharing one band at a time on
        // a copy gives each band's takers exactly as the whole settlement did.
        std::array<int64_t, kSeatCount> fromBands{};
        for (int32_t k = 0; k < t.PotCount(); ++k) {
            Table band = t;
            band.KeepOnlyBand(k);
            int32_t winnings[kSeatCount] = {};
            int32_t topCount = 0;
            band.SplitPots(result.handValues.data(), result.order.data(), contenders, winnings,
                           &topCount);
            uint32_t eligible = 0;
            std::array<int64_t, kSeatCount> shares{};
            for (int32_t p = 0; p < contenders && p < kSeatCount; ++p) {
                const int32_t s = result.order[p];
                if (!ValidSeat(s)) continue;
                shares[s] += winnings[p];
                fromBands[s] += winnings[p];
                const Seat& seat = t.Seats()[s];
                if (seat.chips > 0 || t.PotLevels()[k] <= seat.committed) eligible |= 1u << s;
            }
            const int64_t floor = k > 0 ? t.PotLevels()[k - 1] : 0;
            if (top >= 0 && floor >= second && shares[top] == t.PotAmounts()[k]) {
                uncalled += t.PotAmounts()[k];
                continue;
            }
            // A band no contender reaches joins the pot below it.
            if (pots.empty() || (eligible != 0 && eligible != pots.back().eligible)) {
                pots.push_back(Pot{});
                pots.back().eligible = eligible;
            }
            pots.back().amount += t.PotAmounts()[k];
            for (int32_t s = 0; s < kSeatCount; ++s) pots.back().shares[s] += shares[s];
        }
        // Should the bands ever not add up to what was paid, report the payments as one pot.
        if (fromBands != won) {
            pots.assign(1, Pot{});
            uncalled = 0;
            for (int32_t s = 0; s < kSeatCount; ++s) {
                pots[0].shares[s] = won[s];
                pots[0].amount += won[s];
            }
        }
    }

    if (uncalled > 0) {
        const std::string line =
            "Uncalled bet (" + Chips(uncalled) + ") returned to " + seats_[top].name + "\n";
        text_.insert(runOutAt_ < text_.size() ? runOutAt_ : text_.size(), line);
    }
    if (!uncontested) {
        Line("*** SHOW DOWN ***");
        // In the order the table reveals them: clockwise from the seat after the button.
        int32_t s = t.Button();
        for (int32_t n = 0; n < contenders; ++n) {
            s = t.NextInHand(s);
            if (!ValidSeat(s)) break;
            Line(seats_[s].name + ": shows " + CardsText(t.Seats()[s].holeCards, 2) + " (" +
                 HandText(result.handValues[s]) + ")");
        }
    }
    int64_t total = 0;
    for (size_t i = pots.size(); i-- > 0;) {
        const Pot& pot = pots[i];
        total += pot.amount;
        const std::string from = pots.size() == 1 ? "pot"
                                 : i == 0         ? "main pot"
                                                  : "side pot" + SidePotNumber(i, pots.size());
        for (int32_t p = 0; p < kSeatCount; ++p) {
            const int32_t seat = uncontested ? p : result.order[p];
            if (!ValidSeat(seat) || (!uncontested && p >= contenders)) continue;
            if (pot.shares[seat] > 0) {
                Line(seats_[seat].name + " collected " + Chips(pot.shares[seat]) + " from " + from);
            }
        }
    }
    // A pot won without a showdown, except a walk to the big blind, ends with the winner's
    // cards kept hidden, as the layout says it.
    if (uncontested && betMade_ && ValidSeat(result.order[0])) {
        Line(seats_[result.order[0]].name + ": doesn't show hand");
    }

    Line("*** SUMMARY ***");
    std::string totals = "Total pot " + Chips(total);
    if (pots.size() > 1) {
        totals += " Main pot " + Chips(pots[0].amount) + ".";
        for (size_t i = 1; i < pots.size(); ++i) {
            totals +=
                " Side pot" + SidePotNumber(i, pots.size()) + " " + Chips(pots[i].amount) + ".";
        }
    }
    Line(totals + " | Rake 0");
    if (table.Board().count > 0)
        Line("Board " + CardsText(table.Board().cards, table.Board().count));

    static constexpr const char* kStreetNames[] = {"Flop", "Turn", "River"};
    for (int32_t s = 0; s < kSeatCount; ++s) {
        const SeatNote& note = seats_[s];
        if (!note.dealt) continue;
        std::string line = "Seat " + std::to_string(s + 1) + ": " + note.name;
        if (s == t.Button()) line += " (button)";
        if (note.smallBlind) line += " (small blind)";
        if (note.bigBlind) line += " (big blind)";
        int64_t collected = won[s] - (s == top ? uncalled : 0);
        if (t.Seats()[s].folded) {
            const int32_t street = note.foldedOn < 0 ? 0 : note.foldedOn;
            if (street == 0) {
                line += " folded before Flop";
                if (!note.putIn) line += " (didn't bet)";
            } else {
                line += std::string(" folded on the ") + kStreetNames[street > 3 ? 2 : street - 1];
            }
        } else if (uncontested) {
            line += " collected (" + Chips(collected) + ")";
        } else {
            line += " showed " + CardsText(t.Seats()[s].holeCards, 2);
            line += collected > 0 ? " and won (" + Chips(collected) + ") with " : " and lost with ";
            line += HandText(result.handValues[s]);
        }
        Line(line);
    }
    WriteHand();
}

void HandHistory::WriteHand() {
    inHand_ = false;
    // Two blank lines between hands; a new file starts with the byte order mark the tools look for
    // to read it as UTF-8.
    std::string bytes = wroteAny_ ? "\n\n" : "\xEF\xBB\xBF";
    bytes += text_;
    text_.clear();
    std::string error;
    if (!file_.Append(bytes.data(), bytes.size(), error)) {
        SwitchOff(error);
        return;
    }
    wroteAny_ = true;
    ++handsWritten_;
}

}  // namespace quendal
