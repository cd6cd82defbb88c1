/*
 * Runs the poker table: timer ticks, keys and pen taps become calls on the match, and the redraw
 * flags these return go to ApplyFlags, which updates views, captions, buttons, timer and panels.
 * While child_ holds a panel, messages other than paints go to it; its closing code comes back to
 * PanelResult, which may open the next panel, restart the timer or leave the table. Sounds are
 * held before the match acts and released once the change is on the screen, so a Hold needs a
 * Release on each way out. keyGroup_ names the button row with the keys, 1 for actions and 2 for
 * the menu.
 */
#include "ui/table_screen.h"

#include <string>

#include "ai/seats.h"
#include "common/number_text.h"
#include "engine/messages.h"
#include "gfx/text.h"
#include "ui/amount_picker.h"
#include "ui/end_panels.h"
#include "ui/stats_panels.h"

namespace quendal {

using platform::DrawContext;
using platform::LParam;
using platform::LResult;
using platform::Window;
using platform::WParam;

namespace {

constexpr int32_t kTableBitmap = 112;
constexpr int32_t kDealerBitmap = 150;
constexpr int32_t kSmallLook = 145;
constexpr int32_t kSmallFocused = 146;
constexpr int32_t kWideLook = 147;
constexpr int32_t kWideFocused = 148;
constexpr int32_t kCaptionLook = 149;
constexpr int32_t kNoButton = -1;  // an id no button has: FocusButton then clears the focus

int XOf(LParam lParam) {
    return int(platform::LowWord(lParam));
}
int YOf(LParam lParam) {
    return int(platform::HighWord(lParam));
}

}  // namespace

// The panels the table opens by itself come from replaceable functions. An empty one is allowed:
// the places that use them check first and go on as if the panel could not be opened.
TablePanelMakers TablePanelMakers::Real() {
    TablePanelMakers m;
    m.gameStats = [](Match& match, int32_t endOfMatch) -> std::unique_ptr<Popup> {
        return std::make_unique<GameStatsPanel>(match, endOfMatch);
    };
    m.eliminated = []() -> std::unique_ptr<Popup> { return std::make_unique<EliminatedPanel>(); };
    m.gameOver = [](Match& match) -> std::unique_ptr<Popup> {
        return std::make_unique<GameOverPanel>(match);
    };
    m.stage = [](int32_t gameLevel) -> std::unique_ptr<Popup> {
        return std::make_unique<StagePanel>(gameLevel);
    };
    m.tournamentWinner = []() -> std::unique_ptr<Popup> {
        // The same number comes back as the panel's closing code, which PanelResult looks for.
        return std::make_unique<TournamentWinnerPanel>(TournamentWinnerPanel::kBitmap);
    };
    return m;
}

std::unique_ptr<TableScreenApi> MakeTableScreen(SoundPlayer* player, Match::Storage storage,
                                                const Session& session) {
    return std::make_unique<TableScreen>(player, storage, session);
}

void HeldSounds::Play(int32_t resource, bool wait) {
    // When the queue is full a further sound is not dropped but played at once, ahead of those
    // held.
    if (holding_ && count_ < held_.size()) {
        held_[count_++] = {resource, wait};
        return;
    }
    if (!player_) return;
    // In a hurry a sound that would be waited for goes to the background instead, so it does not
    // stop the game.
    if (wait && !hurry_) {
        player_->PlayAndWait(resource);
    } else {
        player_->PlayInBackground(resource);
    }
}

void HeldSounds::Release() {
    // Cleared before the loop, because Play would otherwise put the sounds back into the queue. A
    // second Release finds nothing to play, which lets callers release again after ApplyFlags has
    // done it.
    holding_ = false;
    const size_t count = count_;
    count_ = 0;
    for (size_t i = 0; i < count; ++i) Play(held_[i].first, held_[i].second);
}

// The match gets the address of sounds_, or null without a player, so sounds_ has to outlive the
// match.
TableScreen::TableScreen(SoundPlayer* player, Match::Storage storage, const Session& session)
    : sounds_(player),
      match_(std::make_unique<Match>(player ? &sounds_ : nullptr, storage, session)) {}

// An open panel can hold a reference to the match, so it is destroyed first.
TableScreen::~TableScreen() {
    // The match goes last but one: its destructor stores the settings and the game.
    child_.reset();
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool TableScreen::Init() {
    // Whatever fails to load, the rest is still built: the table then draws what it can (a
    // plain felt without its picture, plain plates without the card pictures).
    const bool tableLoaded = tableBitmap_.LoadFromResource(kTableBitmap);
    // Loaded in separate statements and not joined with &&, so one failure does not keep the next
    // set from loading.
    const bool smallLoaded = smallCards_.Load();
    const bool largeLoaded = largeCards_.Load();

    seatViews_ = std::make_unique<SeatView>();
    for (int seat = 1; seat < kSeatCount; ++seat) seatViews_->Append(std::make_unique<SeatView>());
    // Sample names, cards and actions that fill the table until NewGame or Resume puts the real
    // seats in.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        SeatView* view = seatViews_->SeatAt(seat);
        Card cards[2];
        if (seat == 0) {
            view->SetSeat(0, L"You", 0, 10000, false);
            // The view keeps this pointer and prefers it to the default set, so the human's cards
            // are drawn large whatever set a call passes.
            view->SetOwnCards(&largeCards_);
            cards[0] = Card{0, 0, 1};
            cards[1] = Card{3, 0, 1};
        } else {
            view->SetSeat(seat, L"Player " + std::wstring(NumberText(seat).View()), seat % 2, 10000,
                          false);
            cards[0] = Card{seat % 4, 2 * seat, 1};
            cards[1] = Card{seat % 4, 2 * seat + 1, 1};
        }
        view->SetCard(0, &cards[0], nullptr, &smallCards_);
        view->SetCard(1, &cards[1], nullptr, &smallCards_);
        view->SetActionText(L"Call $100", nullptr, nullptr);
    }
    seatViews_->SetDealer(0);

    fonts_.Create();

    const auto add = [](ButtonGroup& row, int32_t id, int x, int y, bool wide,
                        const wchar_t* label) {
        SpriteButton* b =
            row.AddButton(id, x, y, wide ? kWideFocused : kSmallFocused,
                          wide ? kWideLook : kSmallLook, wide ? kWideLook : kSmallLook, 0, label);
        b->SetTransparent(kTableKey);
        return b;
    };
    // One button for two jobs: it reads Fold while a hand is played, and Activate looks at the
    // flow's state to tell which is meant.
    add(actionButtons_, kDeal, 3, 300, false, L"Deal");
    add(actionButtons_, kCall, 50, 300, true, L"Call");
    add(actionButtons_, kRaise, 145, 300, false, L"Raise");
    add(actionButtons_, kAllIn, 192, 300, false, L"All In");
    // No hand is running yet, so Deal is the one action that can be chosen.
    for (int32_t id : {kCall, kRaise, kAllIn}) {
        actionButtons_.SetButtonState(id, ButtonState::Disabled, nullptr, nullptr, 0, 0);
    }
    actionButtons_.FocusButton(kDeal, nullptr, nullptr, 0, 0);
    add(menuButtons_, kMenu, 3, 284, false, L"Menu");
    add(menuButtons_, kStats, 192, 284, false, L"Stats");

    // The captions are drawn like buttons but belong to neither row, so the pen and the keys
    // cannot reach them.
    blindsCaption_ =
        std::make_unique<SpriteButton>(kBlindsCaption, 50, 284, kCaptionLook, kCaptionLook,
                                       kCaptionLook, 0, L"Blinds: $10000 - $20000", &fonts_);
    blindsCaption_->SetTransparent(kTableKey);
    potCaption_ = std::make_unique<SpriteButton>(kPotCaption, 50, 264, kCaptionLook, kCaptionLook,
                                                 kCaptionLook, 0, L"Pot: $500000", &fonts_);
    potCaption_->SetTransparent(kTableKey);
    potCaption_->SetBold(true);

    dealerMarker_.LoadFromResource(kDealerBitmap);
    RebuildBackdrop();
    keyGroup_ = 1;
    // A missing dealer marker is not reported here; the answer covers the table picture and the
    // two card sets.
    return tableLoaded && smallLoaded && largeLoaded;
}

void TableScreen::SetOptions(int soundOn, int gameSpeed) {
    match_->SetOptions(soundOn, gameSpeed);
}

std::unique_ptr<Screen> TableScreen::CreateVenueStatsPanel() {
    return std::make_unique<VenueStatsPanel>(*match_);
}

void TableScreen::NewGame(Window& window, int venue) {
    child_.reset();
    StopStepTimer(window);
    // StartMatch may already ask for sounds; they wait until ApplyFlags has shown the new table.
    // The views are reset after StartMatch, as they copy their seats from the table it sets up.
    sounds_.Hold();
    const uint32_t flags = match_->StartMatch(venue);
    ResetSeatViews();
    ResetCaptions();
    ApplyFlags(window, flags);
}

void TableScreen::Resume(Window& window) {
    child_.reset();
    StopStepTimer(window);
    ResetSeatViews();
    ResetCaptions();
    ApplyFlags(window, match_->Resume());
}

SaveReport TableScreen::StoreGame() {
    // The match is told whether the question to the eliminated player is still open; with no
    // panel, or another one, the cast gives null and the answer is false.
    return match_->StoreForNextStart(dynamic_cast<EliminatedPanel*>(child_.get()) != nullptr);
}

void TableScreen::ResetSeatViews() {
    if (!seatViews_) return;
    const Table& table = match_->GetTable();
    seatViews_->SetDealer(table.Button());
    for (int seat = 0; seat < kSeatCount; ++seat) {
        SeatView* view = seatViews_->SeatAt(seat);
        view->SetActionText({}, nullptr, nullptr);
        if (seat == 0) {
            // A human out of the match and watching stays off the table.
            view->SetSeat(0, L"You", 0, match_->Flow().ShownChips(0), table.Seats()[0].out != 0);
        } else {
            view->SetSeat(seat, SeatName(table, seat), SeatGender(table, seat),
                          match_->Flow().ShownChips(seat), table.Seats()[seat].out != 0);
        }
    }
    // The flag is used up by the next PaintWindow, which hands it to PaintView. The backdrop is
    // rebuilt because the seats it was made for have changed.
    recaptureCaptions_ = true;
    RebuildBackdrop();
}

// Sets texts and colours without drawing; the caller draws the blinds caption or has the window
// repainted. The pot goes back to white because ShowWinnings leaves it green.
void TableScreen::ResetCaptions() {
    if (seatViews_) seatViews_->ClearActionTexts();
    if (potCaption_) potCaption_->SetTextColour(kWhite);
    if (blindsCaption_)
        blindsCaption_->SetLabel(quendal::BlindsCaption(match_->GetTable().BigBlind()), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Redraw flags

void TableScreen::ApplyFlags(Window& window, uint32_t flags) {
    // Without views there is nothing to draw, but the held sounds must still be let go, or they
    // would stay in the queue.
    if (!seatViews_) {
        sounds_.Release();
        sounds_.EndHurry();
        return;
    }
    const HandFlow& flow = match_->Flow();
    const Table& table = match_->GetTable();
    const platform::Font* regular = fonts_.Regular();

    // The first item that draws takes the window's context, unless the whole window is to be
    // repainted anyway: then the items only bring the views' data up to date.
    DrawContext dc;
    bool taken = false;
    // Reads `flags` by reference at each call, so RepaintAll added further down also turns off
    // direct drawing. Null tells the helpers to update their data and leave the pixels to the
    // paint.
    const auto context = [&]() -> DrawContext* {
        if (flags & Redraw::RepaintAll) return nullptr;
        if (!taken) {
            dc = window.GetDC();
            taken = true;
        }
        return &dc;
    };
    const auto drawing = [&]() -> Window* { return context() ? &window : nullptr; };

    // Seats are marked out only when a hand starts, so a player who lost everything stays visible
    // until the hand is over. This has to come before the first use of context(), as it can add
    // RepaintAll.
    if (flow.state == FlowState::HandStart && seatViews_->MarkOutSeats(table)) {
        recaptureCaptions_ = true;
        RebuildBackdrop();
        flags |= Redraw::RepaintAll;
    }
    if (flags & Redraw::RepaintAll) {
        window.Invalidate();
        messageWidth_ = -1;
    }
    if (flags & Redraw::SeatsAndBlinds) {
        DrawContext* c = context();
        // The old place is invalidated while the view still knows it; after SetDealer the marker's
        // former position would be lost.
        if (c) seatViews_->InvalidateDealer(window, dealerMarker_);
        // The button: the flow's cursor is on it when a hand starts, but moves on through the
        // dealing and the showdown, where a resumed table must not move the marker with it.
        seatViews_->SetDealer(table.Button());
        if (c) seatViews_->DrawDealer(*c, dealerMarker_);
        ResetCaptions();
        if (c && blindsCaption_) DrawCaption(*blindsCaption_, *c);
    }
    if (flags & Redraw::Message) {
        if (DrawContext* c = context()) DrawMessageLine(&window, *c, true);
    }
    if (flags & Redraw::Board) {
        if (DrawContext* c = context()) DrawBoard(*c, true);
    }
    // The announced seat may lie outside the table, so it is checked before it is used as an
    // index.
    const int seat = flow.announcedSeat;
    if (seat >= 0 && seat < kSeatCount) {
        if (flags & Redraw::SeatCards) SeatCards(seat, drawing(), context());
        if (flags & Redraw::SeatLabel) SeatLabel(seat, drawing());
        if (flags & Redraw::SeatChips) SeatChips(seat, drawing());
    }
    if (flags & Redraw::Pot) {
        // A new pot is white again: the last hand's green winnings caption must not stay on
        // the next hand's "Pot: $0" until the blinds caption is reset.
        if (potCaption_) potCaption_->SetTextColour(kWhite);
        // Once results are told the caption names the winnings and not the pot, so a repaint or a
        // resumed table does not bring the pot back.
        if (HandResultsTold()) {
            ShowWinnings(context());
        } else {
            SetPotCaption(quendal::PotCaption(flow.ShownPot()), context());
        }
    }
    if (flags & (Redraw::AllLabels | Redraw::AllCards | Redraw::AllChips)) {
        for (int s = 0; s < kSeatCount; ++s) {
            if (flags & Redraw::AllLabels) SeatLabel(s, drawing());
            if (flags & Redraw::AllCards) SeatCards(s, drawing(), context());
            if (flags & Redraw::AllChips) SeatChips(s, drawing());
        }
    }
    if ((flags & Redraw::SeatResult) && seat >= 0 && seat < kSeatCount) {
        seatViews_->ShowResult(seat, match_->Panels(), drawing(), regular);
        if (flow.state == FlowState::HandEnd) ShowWinnings(context());
    }
    // When both timer flags are set, the restart wins.
    if (flags & Redraw::RestartTimer) {
        StartStepTimer(window);
    } else if (flags & Redraw::StopTimer) {
        StopStepTimer(window);
    }
    if (flags & Redraw::Eliminated) {
        // The human becomes a spectator before the question is asked; a No is passed on later, in
        // PanelResult, through DeclineSpectating.
        match_->StartSpectating();
        if (makers_.eliminated) OpenPanel(makers_.eliminated(), window);
    }
    if ((flags & Redraw::GameOver) && makers_.gameOver)
        OpenPanel(makers_.gameOver(*match_), window);
    // Of the three flags the first in this order wins: the human's turn, then buttons off, then
    // Deal.
    const auto buttons = [&]() {
        if (flags & Redraw::HumanTurn) {
            ShowHumanChoices(window, context());
        } else if (flags & Redraw::ButtonsOff) {
            TakeButtonsAway(context());
        } else if (flags & Redraw::DealButton) {
            OfferDeal(context());
        }
    };
    bool buttonsDone = false;
    if (flow.state == FlowState::StageIntro) {
        // The window is painted here, under the panel: the rows must already show what the keys
        // act on.
        buttons();
        buttonsDone = true;
        window.Update();
        // If the panel cannot be shown nobody can press its Play, so the timer is started here as
        // Play would have done; otherwise the match would stand still.
        if (!makers_.stage || !OpenPanel(makers_.stage(match_->GameLevel()), window)) {
            StartStepTimer(window);
        }
    }
    if (!buttonsDone) buttons();
    if (taken) window.ReleaseDC(dc);
    // Everything the step or the action changed is on the screen before its sounds are heard
    // (the paint leaves the deferred sound for after them).
    const bool held = sounds_.HasHeld();
    // `held` was read before Release empties the queue, since the next decision needs it too.
    if (held) window.Update();
    sounds_.Release();
    // With a full repaint pending and nothing held, the deferred sound is left to PaintWindow,
    // which plays it when the new picture is drawn. In the other cases this is the place for it.
    if (held || !(flags & Redraw::RepaintAll)) match_->FlushSound();
    sounds_.EndHurry();
}

void TableScreen::SeatCards(int seat, Window* window, DrawContext* dc) {
    SeatView* view = seatViews_->SeatAt(seat);
    const Seat& s = match_->GetTable().Seats()[seat];
    const SeatPanel& panel = match_->Panels()[size_t(seat)];
    // A folded hand loses its cards on the screen even though the table still has them.
    if (s.folded || panel.cardsShown <= 0) {
        view->ClearCards(window, &smallCards_);
        return;
    }
    // During the deal cardsShown can be 1, and then just the first card is placed.
    for (int i = 0; i < 2 && i < panel.cardsShown; ++i) {
        // Works on a copy: whether a card is turned up is a matter of display and must not change
        // the table's card.
        Card card = s.holeCards[i];
        card.faceUp = panel.revealCards;
        view->SetCard(i, &card, dc, &smallCards_);
    }
}

void TableScreen::SeatLabel(int seat, Window* window) {
    // A seat whose result was told keeps showing it (in its colour) until the next hand.
    if (match_->Panels()[size_t(seat)].resultShown != 0) {
        seatViews_->ShowResult(seat, match_->Panels(), window, fonts_.Regular());
        return;
    }
    seatViews_->SeatAt(seat)->SetActionText(match_->Panels()[size_t(seat)].GetActionText(), window,
                                            fonts_.Regular());
}

void TableScreen::SeatChips(int seat, Window* window) {
    seatViews_->SeatAt(seat)->SetChips(match_->Flow().ShownChips(seat), window, fonts_.Regular(),
                                       fonts_.Bold());
}

bool TableScreen::HandResultsTold() const {
    const int32_t state = match_->Flow().state;
    // Until the next hand's set-up clears them (Deal pressed, its step not yet taken).
    if (state != FlowState::HandEnd && state != FlowState::AwaitDeal &&
        state != FlowState::DealPressed) {
        return false;
    }
    // The state alone is not enough: it can be right before a seat's result has been told, and
    // then the pot is still to be shown.
    for (const SeatPanel& panel : match_->Panels()) {
        if (panel.resultShown != 0) return true;
    }
    return false;
}

void TableScreen::ShowWinnings(DrawContext* dc) {
    if (!potCaption_) return;
    const HandFlow& flow = match_->Flow();
    int32_t won = 0;
    // Adds up the shares of the winning places. Two winners with 150 each give 300, and topCount
    // != 1 tells the caption that the pot was split.
    for (int p = 0; p < flow.topCount && p < kSeatCount; ++p) won += flow.winnings[p];
    potCaption_->SetTextColour(kGreen);
    SetPotCaption(WinnerTakesCaption(won, flow.topCount != 1), dc);
}

void TableScreen::SetPotCaption(const std::wstring& text, DrawContext* dc) {
    if (!potCaption_) return;
    potCaption_->SetLabel(text, nullptr);
    // Without a context just the label changes, and the coming repaint shows it. The colour must
    // be set before this call, as the caption is drawn here.
    if (dc) DrawCaption(*potCaption_, *dc);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TableScreen::ShowHumanChoices(Window& window, DrawContext* dc) {
    // The match waits for the player, so no step may be taken until a button is chosen.
    StopStepTimer(window);
    if (actionButtons_.Count() == 0) return;
    const Table& table = match_->GetTable();
    // Changes a button without drawing it; PaintRows draws both rows once at the end.
    const auto set = [&](int32_t id, ButtonState state) {
        if (SpriteButton* b = actionButtons_.Find(id)) b->SetState(state, nullptr);
    };
    const auto label = [&](int32_t id, const std::wstring& text) {
        if (SpriteButton* b = actionButtons_.Find(id)) b->SetLabel(text, nullptr);
    };
    int32_t focus = kDeal;
    if (match_->Flow().state == FlowState::AwaitDeal) {
        label(kDeal, L"Deal");
        set(kDeal, ButtonState::Normal);
        set(kCall, ButtonState::Disabled);
        set(kRaise, ButtonState::Disabled);
        set(kAllIn, ButtonState::Disabled);
    } else {
        label(kDeal, L"Fold");
        set(kDeal, ButtonState::Normal);
        const ButtonState raise = table.CanRaise() ? ButtonState::Normal : ButtonState::Disabled;
        // Tried in this order: with nothing to pay the button says Check, with a payable bet it
        // says Call and the amount, and otherwise it is off. In the first two cases it gets the
        // focus, so Return checks or calls and does not fold.
        if (table.CanCheck()) {
            label(kCall, L"Check");
            set(kCall, ButtonState::Normal);
            label(kRaise, L"Bet");
            set(kRaise, raise);
            focus = kCall;
        } else if (table.CanCall()) {
            label(kCall, L"Call " + FormatAmount(table.AmountToCall()));
            set(kCall, ButtonState::Normal);
            label(kRaise, L"Raise");
            set(kRaise, raise);
            focus = kCall;
        } else {
            // A call would take the whole stack: only Fold and All In.
            set(kCall, ButtonState::Disabled);
            set(kRaise, ButtonState::Disabled);
            // With no call possible Return goes all in, or folds when that is not possible either.
            focus = table.CanGoAllIn() ? kAllIn : kDeal;
        }
        set(kAllIn, table.CanGoAllIn() ? ButtonState::Normal : ButtonState::Disabled);
    }
    // Focus is set after the states, so that it goes to a button already enabled for this turn.
    actionButtons_.FocusButton(focus, nullptr, nullptr, 0, 0);
    menuButtons_.FocusButton(kNoButton, nullptr, nullptr, 0, 0);
    keyGroup_ = 1;
    PaintRows(dc);
}

void TableScreen::TakeButtonsAway(DrawContext* dc) {
    actionButtons_.EnableAll(false);
    // The keys go to the menu row, because no action button is left to focus. If they were there
    // already, the player's choice between Menu and Stats is kept.
    if (keyGroup_ == 1) {
        menuButtons_.FocusButton(kMenu, nullptr, nullptr, 0, 0);
        keyGroup_ = 2;
    }
    PaintRows(dc);
}

void TableScreen::OfferDeal(DrawContext* dc) {
    // Everything is switched off first and Deal alone is switched on again, whatever the last turn
    // had enabled.
    actionButtons_.EnableAll(false);
    // The finished hand's call amount means nothing any more.
    if (SpriteButton* call = actionButtons_.Find(kCall)) call->SetLabel(L"Call", nullptr);
    if (SpriteButton* deal = actionButtons_.Find(kDeal)) {
        deal->SetLabel(L"Deal", nullptr);
        deal->SetState(ButtonState::Normal, nullptr);
    }
    actionButtons_.FocusButton(kDeal, nullptr, nullptr, 0, 0);
    // Whatever row had the keys: Deal is then the only focused look (the menu row keeps its
    // focus when the keys moved to an action row that had nothing to offer).
    menuButtons_.FocusButton(kNoButton, nullptr, nullptr, 0, 0);
    keyGroup_ = 1;
    PaintRows(dc);
}

void TableScreen::PaintRows(DrawContext* dc) {
    // No context means that the window will be repainted, and the rows with it.
    if (!dc) return;
    actionButtons_.PaintAll(*dc);
    menuButtons_.PaintAll(*dc);
}

// ---------------------------------------------------------------------------------------------
// Step timer

void TableScreen::StartStepTimer(Window& window) {
    const int period = match_->StepPeriod();
    // Setting the timer again would put off the next tick. A stepPeriod_ of 0 means stopped, so
    // after StopStepTimer this test does not hold back a real start.
    if (period == stepPeriod_) return;  // keeps its phase
    window.KillTimer(kStepTimer);
    stepPeriod_ = period;
    window.SetTimer(kStepTimer, uint32_t(period));
}

void TableScreen::StopStepTimer(Window& window) {
    window.KillTimer(kStepTimer);
    stepPeriod_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Messages

ScreenCode TableScreen::HandleMessage(Window& window, uint32_t message, WParam wParam,
                                      LParam lParam, LResult& result) {
    result = 0;
    if (child_) {
        // A paint is not given to the panel: the table has to be drawn first and the panel over
        // it, which PaintWindow does.
        if (message == platform::WM_PAINT) {
            PaintWindow(window);
            return kHandled;
        }
        const ScreenCode code = child_->HandleMessage(window, message, wParam, lParam, result);
        // Zero and below mean that the panel stays open; a positive code is its answer and closes
        // it.
        if (code <= 0) return code;
        if (code == AmountPicker::kOk) {
            // The bet is made while the picker still holds its amount.
            if (auto* picker = dynamic_cast<AmountPicker*>(child_.get())) {
                sounds_.Hold();
                const uint32_t flags = match_->HumanBetOrRaise(picker->Amount());
                if (flags) ApplyFlags(window, flags);
                // ApplyFlags has released the sounds when there were flags; this covers a bet that
                // changed nothing.
                sounds_.Release();
            }
        }
        // Every panel but the picker and the statistics looked at during a hand belongs to the
        // end of a match: the game is stored as each one closes, once its answer is acted on.
        const bool endOfMatchPanel = code != AmountPicker::kCancel && code != AmountPicker::kOk &&
                                     !(code == GameStatsPanel::kClose && statsEndOfMatch_ == 0);
        // The panel goes before its answer is handled, because PanelResult may put the next panel
        // into child_. Whether it ended a match is worked out earlier, as opening the next
        // statistics changes statsEndOfMatch_.
        child_.reset();
        const ScreenCode result = PanelResult(code, window);
        if (endOfMatchPanel) match_->EndOfMatchPanelClosed();
        return result;
    }

    switch (message) {
        case platform::WM_PAINT:
            PaintWindow(window);
            return kHandled;
        case platform::WM_KEYUP:
            // Keys act on release, and a release not preceded by the key being down is left to
            // others.
            if (!(lParam & platform::kKeyPreviousStateBit)) return kNotHandled;
            return OnKey(window, int(wParam));
        case platform::WM_TIMER:
            if (wParam != kStepTimer) return kNotHandled;
            OnStepTick(window);
            return kHandled;
        case platform::WM_LBUTTONDOWN: {
            const int x = XOf(lParam), y = YOf(lParam);
            penDownId_ = actionButtons_.HitTest(x, y);
            if (penDownId_ == 0) penDownId_ = menuButtons_.HitTest(x, y);
            return kHandled;
        }
        case platform::WM_LBUTTONUP: {
            const int x = XOf(lParam), y = YOf(lParam);
            int32_t id = actionButtons_.HitTest(x, y);
            if (id == 0) id = menuButtons_.HitTest(x, y);
            // The pen must come up over the button it went down on; otherwise id becomes 0 and
            // Activate does nothing.
            if (id != penDownId_) id = 0;
            penDownId_ = 0;
            return Activate(window, id);
        }
        default:
            return kNotHandled;
    }
}

ScreenCode TableScreen::OnKey(Window& window, int key) {
    if (keyGroup_ == 0) return kHandled;
    // Chosen before the switch below, so after Up or Down has changed keyGroup_, `row` is still
    // the row being left and `other` the one entered.
    ButtonGroup& row = keyGroup_ == 1 ? actionButtons_ : menuButtons_;
    ButtonGroup& other = keyGroup_ == 1 ? menuButtons_ : actionButtons_;
    const Bitmap* background = backdrop_.IsLoaded() ? &backdrop_ : nullptr;
    int32_t id = 0;
    switch (key) {
        case platform::VK_RETURN:
            id = row.FocusedId();
            break;
        case platform::VK_LEFT:
            row.FocusPrevious(&window, background, 0, 0);
            break;
        case platform::VK_RIGHT:
            row.FocusNext(&window, background, 0, 0);
            break;
        case platform::VK_UP:
        case platform::VK_DOWN:
            keyGroup_ = keyGroup_ == 1 ? 2 : 1;
            // With no active button in the other row the focused look stays where it is, although
            // the keys have moved.
            if (other.AnyActive()) {
                const int p = row.FocusButton(kNoButton, &window, background, 0, 0);
                // Keeps the focus roughly under the same side: from four actions, places 0 and 1
                // lead to the first menu button, 2 and 3 to the last.
                if (p < row.Count() / 2) {
                    other.FocusFirstSelectable(&window, background, 0, 0);
                } else {
                    other.FocusLastSelectable(&window, background);
                }
            }
            break;
        case platform::VK_APP1:
        case platform::VK_APP2:
        case platform::VK_APP3:
        case platform::VK_APP4: {
            // The four keys give 1 to 4, so this relies on the action buttons having those ids. A
            // disabled button is not triggered.
            const int32_t button = key - platform::VK_APP1 + 1;
            if (actionButtons_.IsButtonActive(button)) id = button;
            break;
        }
        case platform::VK_APPS:
            // A pad's Start (or a keyboard's Menu key): the Menu button, from either row.
            if (menuButtons_.IsButtonActive(kMenu)) id = kMenu;
            break;
        case kQuickFoldKey:
            // The message line says what the key did; the next message replaces it.
            match_->SetQuickFold(!match_->QuickFold());
            match_->SetMessage(match_->QuickFold() ? L"Quick fold on" : L"Quick fold off");
            ApplyFlags(window, Redraw::Message);
            // Quick fold can change the step period, so a running timer is brought up to date. A
            // stopped one stays stopped, or the match would move on during the player's turn.
            if (stepPeriod_ != 0) StartStepTimer(window);
            break;
        default:
            break;
    }
    return Activate(window, id);
}

ScreenCode TableScreen::Activate(Window& window, int32_t id) {
    uint32_t flags = 0;
    sounds_.Hold();
    switch (id) {
        case kDeal:
            // The state at the moment of the press decides between dealing and folding, not the
            // label on the button.
            flags = match_->Flow().state == FlowState::AwaitDeal ? match_->PressDeal()
                                                                 : match_->HumanFold();
            break;
        case kCall:
            flags = match_->HumanCheckOrCall();
            break;
        case kRaise:
            // Gives no flags: the bet is made in HandleMessage when the picker answers with its
            // amount.
            OpenBetPicker(window);
            break;
        case kAllIn:
            flags = match_->HumanAllIn();
            break;
        case kMenu:
            // This way out skips the Release at the end, so it has its own.
            sounds_.Release();
            return kMenuCode;
        case kStats:
            OpenGameStats(window, 0);
            break;
        default:
            break;
    }
    if (flags) ApplyFlags(window, flags);
    sounds_.Release();
    return kHandled;
}

void TableScreen::OnStepTick(Window& window) {
    // QuickStep is asked before Step moves the match on, because it concerns the step about to be
    // taken. No Release is needed here, as ApplyFlags does it on both of its ways out.
    sounds_.Hold(match_->QuickStep());
    ApplyFlags(window, match_->Step());
}

void TableScreen::PaintWindow(Window& window) {
    DrawContext dc = window.BeginPaint();
    if (seatViews_) {
        PaintView(dc, recaptureCaptions_);
        recaptureCaptions_ = false;
    }
    if (child_) child_->Paint(dc);
    // A deferred sound has to follow the held ones; while some are waiting, ApplyFlags plays it
    // after releasing them.
    if (!sounds_.HasHeld()) match_->FlushSound();
    window.EndPaint(dc);
}

// ---------------------------------------------------------------------------------------------
// Panels

bool TableScreen::OpenPanel(std::unique_ptr<Popup> panel, Window& window) {
    if (!panel) return false;
    // The panel keeps a copy of what lies under it: bring the window up to date first.
    window.Update();
    // When the panel cannot be created it is destroyed here and child_ stays as it was, so the
    // caller can choose another way on.
    if (!panel->Create(window)) return false;
    child_ = std::move(panel);
    return true;
}

void TableScreen::OpenBetPicker(Window& window) {
    const Table& table = match_->GetTable();
    // The amount can go from the minimum raise up to the human's whole stack.
    auto picker = std::make_unique<AmountPicker>(table.MinimumRaise(), table.Seats()[0].chips);
    window.Update();
    if (picker->Create(window)) child_ = std::move(picker);
}

bool TableScreen::OpenGameStats(Window& window, int32_t endOfMatch) {
    if (!makers_.gameStats) return false;
    if (!OpenPanel(makers_.gameStats(*match_, endOfMatch), window)) return false;
    // Noted only once the panel is open. PanelResult reads it to tell statistics viewed during a
    // hand from those that end a match.
    statsEndOfMatch_ = endOfMatch;
    return true;
}

ScreenCode TableScreen::PanelResult(ScreenCode code, Window& window) {
    switch (code) {
        case AmountPicker::kCancel:
            return kHandled;
        case AmountPicker::kOk:
            // The bet was already made in HandleMessage, while the picker existed.
            return code;
        case EliminatedPanel::kNo:
            match_->DeclineSpectating();
            // If the statistics cannot be opened the player is sent to the menu and not left at a
            // finished table.
            return OpenGameStats(window, 1) ? kHandled : kMenuCode;
        case EliminatedPanel::kYes:
            return kHandled;
        case GameStatsPanel::kClose:
            if (statsEndOfMatch_ == 1) return LeaveTable(window);
            // The statistics can be looked at while a hand runs; the step timer's ticks went
            // to the panel meanwhile (and the shell kills a tick nobody claims), so the timer
            // is started afresh when it was running.
            if (stepPeriod_ != 0) {
                // Zeroed first, because StartStepTimer returns early when the period is unchanged
                // and would leave the timer dead.
                stepPeriod_ = 0;
                StartStepTimer(window);
            }
            return kHandled;
        case GameOverPanel::kClose:
        case GameOverPanel::kContinue:
            // A won tournament puts the winner's panel in front of the statistics. Each panel that
            // fails to open is skipped, so the chain still ends in LeaveTable.
            if (match_->TournamentWon()) {
                match_->PlayTournamentWonSounds();
                if (makers_.tournamentWinner && OpenPanel(makers_.tournamentWinner(), window)) {
                    return kHandled;
                }
            }
            return OpenGameStats(window, 1) ? kHandled : LeaveTable(window);
        case TournamentWinnerPanel::kBitmap:
            return OpenGameStats(window, 1) ? kHandled : LeaveTable(window);
        case StagePanel::kPlay:
            // The match has been standing still behind the stage panel and starts to move here.
            StartStepTimer(window);
            return kHandled;
        default:
            return code;
    }
}

ScreenCode TableScreen::LeaveTable(Window& window) {
    // True means that the match goes on with another stage at the same table; otherwise the player
    // returns to the menu.
    if (match_->LeaveTable()) {
        NewGame(window, kStartNextStage);
        return kHandled;
    }
    return kMenuCode;
}

}  // namespace quendal
