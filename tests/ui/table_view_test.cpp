// The table view to the pixel: the seat blocks, the board, seats out of the match, the message
// line, the results; and the drawing economy: what each step invalidates, and that drawing a
// step at once always leaves the screen exactly as a full repaint would draw it.
#include <gtest/gtest.h>

#include <array>

#include "engine/messages.h"
#include "gfx/text.h"
#include "platform/resource_entry.h"
#include "tests/ui/table_play_helpers.h"

namespace quendal {
namespace {

using platform::Rect;
using platform::Size;
using testsupport::PlayUntil;
using testsupport::TableDriver;

// Repaints the whole window and answers "" when that changed nothing.
std::string DifferenceFromAFullRepaint(TableDriver& d) {
    // A copy is taken first because the repaint draws over the same screen.
    const platform::Image shown = d.Screen();
    d.Window().Invalidate();
    d.Window().Update();
    return testsupport::FirstDifference(shown, d.Screen());
}

Rect InvalidBounds(TableDriver& d) {
    return d.Window().InvalidRegion().Bounds();
}

// Plays twelve hands and checks two things on the way: the hook measures what a timer step
// invalidated, and after each turn of the loop the screen is compared with a full repaint. A
// missing invalidation shows up in the second check, an excessive one in the first.
TEST(TableView, EveryStepIsDrawnAsAFullRepaintWouldAndOnlyHandStartsRepaintAll) {
    TableDriver d(31);
    d.Game().SavedFields().gameSpeed = 3;
    d.NewGame(0);
    const Rect whole = d.Window().ClientRect();
    int steps = 0, full = 0;
    // before is the flow's state ahead of the step, so a repaint is charged to the state that
    // caused it, not to the one it led to.
    d.after = [&](uint32_t message, platform::WParam wParam, int32_t before) {
        if (message != platform::WM_TIMER || wParam != TableScreen::kStepTimer) return;
        ++steps;
        const Rect bounds = InvalidBounds(d);
        if (bounds == whole) {
            ++full;
            EXPECT_TRUE(before == FlowState::DealPressed || before == FlowState::HandStart)
                << "a whole repaint after a step in state " << before;
        } else {
            // A few of the small fixed areas at most (every seat's label and chips when the
            // hand is settled).
            int64_t area = 0;
            for (const Rect& r : d.Window().InvalidRegion().Rects()) {
                area += int64_t(r.Width()) * r.Height();
            }
            // A quarter of the window: 240 * 320 / 4 = 19200 pixels. The areas are summed rather
            // than taken from the bounds, because small areas far apart have large bounds.
            EXPECT_LE(area, 240 * 320 / 4) << "state " << before;
        }
    };
    int hands = 0;
    int32_t last = d.Game().GetTable().HandNumber();
    for (int i = 0; i < 3000 && hands < 12; ++i) {
        if (d.screen->Child()) {
            d.Run("wait 100\nkey 13");
        } else if (d.Game().Active() == 0) {
            d.NewGame(0);
        } else if (d.Offered()) {
            testsupport::Answer(d, false);
        } else if (d.screen->StepPeriod() == 0) {
            // No panel, no choice offered and no timer: nothing would move the game on, so the
            // loop ends and the hand count below tells whether it got far enough.
            break;
        } else {
            d.Wait(d.screen->StepPeriod());
        }
        ASSERT_EQ(DifferenceFromAFullRepaint(d), "")
            << "after a step in hand " << d.Game().GetTable().HandNumber() << ", state "
            << d.Game().Flow().state;
        // Compared for a difference, not for a rise, so a new match that starts from a lower
        // number counts as a hand as well.
        if (d.Game().GetTable().HandNumber() != last) {
            last = d.Game().GetTable().HandNumber();
            ++hands;
        }
    }
    EXPECT_GE(hands, 12);
    // One whole repaint for each hand and two to spare: with 12 hands at most 14.
    EXPECT_LE(full, hands + 2) << "of " << steps << " steps";
}

// The action and chip areas are sized from fixed sample texts, not from the text being set, so a
// short new text still clears a longer old one. The empty Run between the cases paints what is
// pending, which leaves an empty region for the next.
TEST(TableView, TheChangedAreasHaveTheSizesOfTheSampleTexts) {
    TableDriver d;
    d.NewGame(0);
    d.Run("");
    const platform::Font* regular = d.screen->Fonts().Regular();
    const platform::Font* bold = d.screen->Fonts().Bold();
    const Size action = regular->Measure(L"Raise $10000XXXXX");
    const Size chips = regular->Measure(L"$100000");
    const int hx = bold->Measure(L"X").height;
    SeatView& seat3 = *d.screen->Seats()->SeatAt(3);
    SeatView& seat1 = *d.screen->Seats()->SeatAt(1);

    seat3.SetActionText(L" Call $20", &d.Window(), regular);
    // The area is centred on x = 120 and as wide as the sample, though the text set here is
    // shorter.
    EXPECT_EQ(InvalidBounds(d),
              Rect::FromSize(120 - action.width / 2, 88, action.width, action.height));
    d.Run("");
    seat1.SetActionText(L" Fold", &d.Window(), regular);
    EXPECT_EQ(InvalidBounds(d), Rect::FromSize(50 - action.width / 2, 177 - action.height,
                                               action.width, action.height));
    d.Run("");
    seat3.SetChips(seat3.Chips() - 20, &d.Window(), regular, bold);
    // Name and chips are one area, two lines high, that ends at y = 59 and is centred on x = 120.
    const Rect chips3 = Rect::FromSize(120 - chips.width / 2, 59 - hx - chips.height, chips.width,
                                       hx + chips.height);
    // A name wider than the chips sample would widen the area, so the exact rectangle is checked
    // only when the name fits.
    if (bold->Measure(seat3.Name()).width <= chips.width) {
        EXPECT_EQ(InvalidBounds(d), chips3);
    }
    d.Run("");
    seat3.SetChips(seat3.Chips(), &d.Window(), regular, bold);  // unchanged: nothing
    EXPECT_TRUE(d.Window().InvalidRegion().IsEmpty());
    // Seat 1's area is kept inside the window, and covers a name wider than the sample, whose
    // left edge the chip line starts from.
    seat1.SetSeat(1, L"Christopher", 0, 500, false);
    ASSERT_GT(bold->Measure(L"Christopher").width, chips.width);
    seat1.SetChips(seat1.Chips() - 5, &d.Window(), regular, bold);
    EXPECT_EQ(InvalidBounds(d),
              Rect::FromSize(0, 206, bold->Measure(L"Christopher").width, hx + chips.height));
    d.Run("");
    const Card card{0, 0, 0};
    seat1.SetCard(0, &card, nullptr, &d.screen->SmallCards());
    seat1.ClearCards(&d.Window(), &d.screen->SmallCards());
    // Only the first card was set, yet both places are cleared: x from 30 to 50 + 19 = 69 and y
    // from 179 to 205, room for two cards 19 by 26 placed 20 apart.
    EXPECT_EQ(InvalidBounds(d), (Rect{30, 179, 50 + 19, 179 + 26}));
    d.Run("");
    seat1.SetOut(true);
    seat1.SetActionText(L" Fold", &d.Window(), regular);
    EXPECT_TRUE(d.Window().InvalidRegion().IsEmpty()) << "a seat out invalidates nothing";
}

// A pixel-by-pixel check of the region: the card area must be wholly inside it, and the columns
// beside it and the row beneath it wholly outside.
TEST(TableView, AFoldRemovesExactlyTheSeatsCardArea) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] { return testsupport::HumanToAct(d); }));
    platform::Region region;
    d.after = [&](uint32_t message, platform::WParam, int32_t) {
        // The region is copied as soon as the key message has been handled, before painting
        // empties it.
        if (message == platform::WM_KEYUP) region = d.Window().InvalidRegion();
    };
    d.Key(platform::VK_APP1);
    ASSERT_TRUE(d.Game().GetTable().Seats()[0].folded);
    // Two cards of 31 by 43 at x = 88 and x = 120, so the area runs from 88 to 151 and from 190 to
    // 233, right and bottom excluded.
    const Rect cards{88, 190, 120 + 31, 190 + 43};
    for (int y = cards.top; y < cards.bottom; ++y) {
        for (int x = cards.left; x < cards.right; ++x) ASSERT_TRUE(region.Contains(x, y));
    }
    for (int y = cards.top; y < cards.bottom; ++y) {
        EXPECT_FALSE(region.Contains(cards.left - 1, y));
        EXPECT_FALSE(region.Contains(cards.right, y));
    }
    for (int x = cards.left; x < cards.right; ++x) EXPECT_FALSE(region.Contains(x, cards.bottom));
}

// Where the name and chips of a seat are drawn, found by their ink on a black image.
struct Ink {
    // Starting values for no ink at all: left is beyond the 240-pixel images used here and right
    // is -1, so the first inked pixel replaces both.
    int left = 1000;
    int right = -1;
};
// Looks at the rows from top up to but not including bottom. A pixel that is not 0 is ink, so the
// image has to be filled with 0 before drawing.
Ink InkIn(const platform::Image& image, int top, int bottom) {
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y) == 0) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

TEST(TableView, NameBlocksAreLeftAlignedAndKeptInsideTheWindow) {
    TableDriver d;  // for the fonts and the art
    const platform::Font* regular = d.screen->Fonts().Regular();
    const platform::Font* bold = d.screen->Fonts().Bold();
    const Bitmap marker;
    struct Case {
        const wchar_t* name;
        int32_t chips;
    };
    // A name wider than its chips, a block narrow enough to be centred, and chips wider than the
    // name: each sets the block's width in a different way.
    for (const Case c : {Case{L"Christopher", 500}, Case{L"Al", 5}, Case{L"Bo", 123456}}) {
        SeatView view;
        view.SetSeat(1, c.name, 0, c.chips, false);
        platform::Image image(240, 320);
        image.Fill(0);
        platform::DrawContext dc = platform::DrawContext::ForImage(image);
        view.DrawSeats(dc, regular, bold, nullptr, marker);
        const int nh = bold->Measure(c.name).height;
        const int ch = regular->Measure(L"$5").height;
        const Ink name = InkIn(image, 206, 206 + nh);
        const Ink chips = InkIn(image, 206 + nh, 206 + nh + ch);
        const int nw = bold->Measure(c.name).width;
        const int cw = regular->Measure(FormatAmount(c.chips)).width;
        const int width = std::max(nw, cw);
        // The block is centred on x = 22 and stopped at 0: a 30-pixel block starts at 7, while a
        // 46-pixel one would start at -1 and starts at 0.
        const int left = std::max(0, 22 - width / 2);
        // Both lines start at the block's left edge (give or take a glyph's side bearing).
        EXPECT_NEAR(name.left, left, 1) << "name of " << width << "-pixel block";
        EXPECT_NEAR(chips.left, left, 1) << "chips under a " << width << "-pixel block";
        if (width >= 46) {
            EXPECT_LE(name.left, 1);
        }
    }
}

TEST(TableView, SeatZerosCardsAreFaceUpAndASeatOutDrawsNothing) {
    TableDriver d;
    SeatView& you = *d.screen->Seats();
    const Card down{2, 5, 0};
    you.SetCard(0, &down, nullptr, &d.screen->SmallCards());
    // SetCard turns the human's card up although it was handed over face down; the same card given
    // to seat 4 stays down.
    EXPECT_EQ(you.CardAt(0)->faceUp, 1);

    SeatView& seat4 = *d.screen->Seats()->SeatAt(4);
    seat4.SetCard(0, &down, nullptr, &d.screen->SmallCards());
    EXPECT_EQ(seat4.CardAt(0)->faceUp, 0);
    // The marker is given to seat 4 on purpose, so that DrawDealer has something to leave out.
    d.screen->Seats()->SetDealer(4);
    seat4.SetOut(true);
    platform::Image image(240, 320);
    image.Fill(0);
    platform::DrawContext dc = platform::DrawContext::ForImage(image);
    // Only seat 4 is drawn: the others are out too.
    for (int s = 0; s < kSeatCount; ++s) d.screen->Seats()->SeatAt(s)->SetOut(true);
    Bitmap marker;
    marker.LoadFromResource(150);
    d.screen->Seats()->DrawSeats(dc, d.screen->Fonts().Regular(), d.screen->Fonts().Bold(),
                                 &d.screen->SmallCards(), marker);
    d.screen->Seats()->DrawSilhouettes(dc);
    d.screen->Seats()->DrawDealer(dc, marker);
    EXPECT_EQ(InkIn(image, 0, 320).right, -1) << "a seat out drew something";
}

TEST(TableView, TheBoardShowsEachCoveredCardAsItsLeftStrip) {
    TableDriver d;
    d.NewGame(0);
    Table& t = d.Game().SavedFields().table;
    t.SavedFields().board.count = 5;
    const Card cards[5] = {{0, 0, 1}, {1, 4, 1}, {2, 10, 1}, {3, 1, 1}, {1, 12, 1}};
    for (int i = 0; i < 5; ++i) t.SavedFields().board.cards[i] = cards[i];
    d.Window().Invalidate();
    d.Run("");
    // The same board composed from the card pieces over the table as it is drawn.
    platform::Image expected(240, 320);
    platform::DrawContext dc = platform::DrawContext::ForImage(expected);
    d.screen->Backdrop().Draw(dc, 0, 0);
    CardImageSet large(0);
    ASSERT_TRUE(large.Load());
    // Four strips 19 pixels apart start at 68, 87, 106 and 125, and the last card is whole at 144.
    // It is 31 wide, so the board ends at 175, which gives the crop its width of 107.
    for (int i = 0; i < 4; ++i) large.DrawFaceStrip(dc, 68 + 19 * i, 110, cards[i]);
    large.DrawFace(dc, 144, 110, cards[4]);
    EXPECT_EQ(testsupport::FirstDifference(testsupport::Crop(d.Screen(), 68, 110, 107, 43),
                                           testsupport::Crop(expected, 68, 110, 107, 43)),
              "");
}

// A long line followed by a short one: the second draw has to erase the width of the first, or its
// ends would remain and the comparison with a full repaint would find them.
TEST(TableView, ALongMessageIsErasedWithoutCuttingIntoTheHeads) {
    TableDriver d;
    d.NewGame(0);
    d.Run("");
    HandFlow& flow = d.Game().SavedFields().flow;
    flow.SetMessage(L"Christopher wins $123456 with a Flush");
    ASSERT_GE(d.screen->Fonts().Bold()->Measure(flow.message).width, 160);
    d.screen->ApplyFlags(d.Window(), Redraw::Message);
    flow.SetMessage(L"Hi");
    d.screen->ApplyFlags(d.Window(), Redraw::Message);
    d.Run("");
    EXPECT_EQ(DifferenceFromAFullRepaint(d), "");
    // Nothing to erase after an empty line.
    flow.ClearMessage();
    d.screen->ApplyFlags(d.Window(), Redraw::Message);
    EXPECT_EQ(d.screen->MessageWidth(), 0);
    const Rect line = Rect::FromSize(0, TableScreen::kMessageY, 240, 12);
    EXPECT_EQ(testsupport::FirstDifference(
                  testsupport::Crop(d.Screen(), line.left, line.top, line.Width(), line.Height()),
                  testsupport::Crop(*d.screen->Backdrop().GetImage(), line.left, line.top,
                                    line.Width(), line.Height())),
              "");
}

TEST(TableView, ResultsInGreenAndRedAndTheWinnersTakeOnThePotCaption) {
    TableDriver d(7);
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] {
        return d.Game().Flow().state == FlowState::AwaitDeal &&
               !d.Game().GetTable().AllButOneFolded();
    }));
    const HandFlow& flow = d.Game().Flow();
    int winners = 0;
    for (int s = 0; s < kSeatCount; ++s) {
        const SeatPanel& panel = d.Game().Panels()[size_t(s)];
        if (!panel.resultShown) continue;
        const SeatView& view = *d.screen->Seats()->SeatAt(s);
        EXPECT_EQ(view.ActionColour(), panel.isWinner ? kGreen : kRed) << "seat " << s;
        EXPECT_EQ(view.ActionText().value_or(L""), panel.GetHandText());
        winners += panel.isWinner;
    }
    EXPECT_EQ(winners, flow.topCount);
    int32_t won = 0;
    for (int p = 0; p < flow.topCount; ++p) won += flow.winnings[p];
    // The second argument asks for the plural caption, used when more than one hand shares the
    // top.
    EXPECT_EQ(d.screen->PotCaption()->GetLabel(), WinnerTakesCaption(won, flow.topCount != 1));
    EXPECT_EQ(d.screen->PotCaption()->TextColour(), kGreen);
    // The next pot is white again.
    d.Key(platform::VK_APP1);
    d.Wait(d.screen->StepPeriod());
    EXPECT_EQ(d.screen->PotCaption()->TextColour(), kWhite);
    EXPECT_EQ(d.screen->PotCaption()->GetLabel(), L"Pot: $0");
}

// A side pot paid to a lower hand is not the winners': the caption counts the top hands only.
TEST(TableView, TheWinnersTakeCaptionLeavesOutASidePotToALowerHand) {
    TableDriver d(7);
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] {
        return d.Game().Flow().state == FlowState::AwaitDeal &&
               !d.Game().GetTable().AllButOneFolded();
    }));
    HandFlow& flow = d.Game().SavedFields().flow;
    // Only the first topCount entries count: in the first case 240 is named and the 60 behind it
    // left out, in the second 120 + 120 = 240 without the 35.
    const struct {
        int32_t topCount;
        std::array<int32_t, kSeatCount> winnings;
        const wchar_t* caption;
    } cases[] = {
        {1, {240, 60}, L"Winner Takes $240"},
        {2, {120, 120, 35}, L"Winners Take $240"},
        {3, {80, 80, 80, 10, 5}, L"Winners Take $240"},
    };
    for (const auto& c : cases) {
        flow.topCount = c.topCount;
        flow.winnings = c.winnings;
        d.screen->ApplyFlags(d.Window(), Redraw::Pot);
        EXPECT_EQ(d.screen->PotCaption()->GetLabel(), c.caption);
    }
}

TEST(TableView, WithoutItsPictureOrCardsTheTableStillPlays) {
    TableDriver d(5, false);
    // The pictures are taken away after the driver is built, so Init is called again and must
    // report the failure.
    platform::RegisterResources(nullptr, 0);
    EXPECT_FALSE(d.screen->Init());
    d.NewGame(0);
    int hands = 0;
    int32_t last = d.Game().GetTable().HandNumber();
    ASSERT_TRUE(PlayUntil(d, [&] {
        if (d.Game().GetTable().HandNumber() != last) {
            last = d.Game().GetTable().HandNumber();
            ++hands;
        }
        return hands >= 3;
    }));
    // A plain felt where the picture would be.
    EXPECT_EQ(d.Screen().GetPixel(120, 90), 0x1E5A1E);
    // The registered resources are shared by the whole program, so they are put back for the tests
    // that follow.
    RegisterQuendalResources();
}

}  // namespace
}  // namespace quendal
