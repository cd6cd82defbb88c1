// The number of a seat's recorded actions is range-checked on its own: each file below is whole
// and consistent (as many valid action records as the count says, nothing after the last field),
// so the count's own check is the only thing that can refuse it.
#include <gtest/gtest.h>

#include <string>

#include "progress/match.h"
#include "progress/save_game.h"
#include "tests/progress/temp_dir.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

std::string IntBytes(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    std::string bytes(4, '\0');
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    return bytes;
}

TEST(SaveGameRange, TheActionCountIsRefusedOutsideZeroToThree) {
    FixedClock clock(2024);
    TempDir dir;
    const auto file = dir / "Quendal.sav";

    // A new match whose first seat has three recorded actions, each a check (a call of 0, which
    // fits any stake).
    Match match(nullptr, Match::Storage::NoFiles);
    match.StartMatch(0);
    Seat& seat = match.SavedFields().table.SavedFields().seats[0];
    seat.actionCount = kActionsPerStreet;
    for (Action& action : seat.actions) action = Action{CallAction, 0};
    ASSERT_TRUE(SaveGame(match, file));
    const std::string saved = ReadAll(file);

    // Seat 0 follows the 4-byte version: 2 cards of 12 bytes, 6 fields of 4, the last the count,
    // then the actions, 8 bytes each.
    constexpr size_t kCountAt = 4 + 24 + 20;
    constexpr size_t kActionsAt = kCountAt + 4;
    const std::string check = IntBytes(CallAction) + IntBytes(0);
    ASSERT_EQ(saved.substr(kCountAt, 4), IntBytes(kActionsPerStreet)) << "the format moved";
    ASSERT_EQ(saved.substr(kActionsAt, 3 * check.size()), check + check + check);

    struct Case {
        int32_t count;
        bool loads;
    };
    const Case cases[] = {{0, true}, {3, true}, {4, false}, {-1, false}};
    for (const Case& c : cases) {
        std::string actions;
        for (int32_t a = 0; a < c.count; ++a) actions += check;
        const std::string bytes = saved.substr(0, kCountAt) + IntBytes(c.count) + actions +
                                  saved.substr(kActionsAt + 3 * check.size());
        WriteAll(file, bytes);
        Match loaded(nullptr, Match::Storage::NoFiles);
        EXPECT_EQ(LoadGame(loaded, file), c.loads) << "count " << c.count;
        if (c.loads) {
            EXPECT_EQ(loaded.GetTable().Seats()[0].actionCount, c.count);
        }
    }
}

}  // namespace
}  // namespace quendal
