// The screen the game is played on. It owns the match and everything drawn at the table: the
// table picture, the six seat views, the board, the message line, two rows of buttons and two
// captions. One window timer, the step timer, makes the hand flow take a step per tick; the
// redraw flags each step answers are turned here into drawing, button changes, timer changes
// and panels. When the human is to act the timer stops, the legal actions are offered, and the
// action chosen goes through the match's own human actions before the timer starts again.
//
// Drawing: the whole screen is painted only on WM_PAINT, and the whole window is invalidated
// only at a hand's start, when seats drop out, and on NewGame and Resume. Every other change is
// drawn at once over what is there or invalidates a small fixed rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/popup.h"
#include "gfx/sprite_button.h"
#include "gfx/text.h"
#include "progress/match.h"
#include "ui/screen_api.h"
#include "ui/seat_view.h"

namespace quendal {

// How the screen makes the panels it opens; the real panels unless a test swaps them.
struct TablePanelMakers {
    std::function<std::unique_ptr<Popup>(Match& match, int32_t endOfMatch)> gameStats;
    std::function<std::unique_ptr<Popup>()> eliminated;
    std::function<std::unique_ptr<Popup>(Match& match)> gameOver;
    std::function<std::unique_ptr<Popup>(int32_t gameLevel)> stage;
    std::function<std::unique_ptr<Popup>()> tournamentWinner;

    static TablePanelMakers Real();
};

// The table's sound player: it holds the sounds a step or a human action plays until the table
// shows what the step or action changed, then plays them in their order, so that a waiting sound
// never holds the program over a picture that is out of date.
class HeldSounds : public SoundPlayer {
  public:
    explicit HeldSounds(SoundPlayer* player) : player_(player) {}
    void PlayAndWait(int32_t resource) override { Play(resource, true); }
    void PlayInBackground(int32_t resource) override { Play(resource, false); }
    // From now on sounds wait for Release; hurried, a sound that would be waited for plays on
    // in the background instead (a quick step holds nobody).
    void Hold(bool hurry = false) {
        holding_ = true;
        hurry_ = hurry;
    }
    bool HasHeld() const { return count_ > 0; }
    // Plays what was held, in order, and stops holding (a hurried step's deferred sound, played
    // next, is hurried too).
    void Release();
    void EndHurry() { hurry_ = false; }

  private:
    void Play(int32_t resource, bool wait);
    SoundPlayer* player_;
    bool holding_ = false;
    bool hurry_ = false;
    // A step plays two or three sounds at most: a fixed store, nothing allocated in a hand.
    std::array<std::pair<int32_t, bool>, 8> held_{};
    size_t count_ = 0;
};

class TableScreen : public TableScreenApi {
  public:
    static constexpr uint32_t kStepTimer = 2;
    // Q switches quick fold on and off (hands the human is out of go by quickly).
    static constexpr int kQuickFoldKey = 'Q';
    static constexpr int32_t kMenuCode = ShellCode::ToMenu;
    // Button and caption ids.
    enum : int32_t { kDeal = 1, kCall = 2, kRaise = 3, kAllIn = 4, kMenu = 5, kStats = 6 };
    enum : int32_t { kBlindsCaption = 7, kPotCaption = 8 };
    // Fixed places of the view.
    static constexpr int kBoardY = 110;
    static constexpr int kBoardX[5] = {68, 87, 106, 125, 144};
    static constexpr int kMessageX = 120;
    static constexpr int kMessageY = 154;

    explicit TableScreen(SoundPlayer* player = nullptr,
                         Match::Storage storage = Match::Storage::Files,
                         const Session& session = Session());
    ~TableScreen() override;

    // ---- TableScreenApi ----
    bool Init() override;
    void NewGame(platform::Window& window, int venue) override;
    void Resume(platform::Window& window) override;
    bool GameInProgress() const override { return match_->Active() != 0; }
    int SoundOn() const override { return match_->SoundOn(); }
    int GameSpeed() const override { return match_->GameSpeed(); }
    void SetOptions(int soundOn, int gameSpeed) override;
    std::unique_ptr<Screen> CreateVenueStatsPanel() override;
    // Stores the game as the next start should find it, with the end-of-match panels settled.
    SaveReport StoreGame() override;
    std::string StartNotice() const override { return match_->StartNotice(); }
    ScreenCode HandleMessage(platform::Window& window, uint32_t message, platform::WParam wParam,
                             platform::LParam lParam, platform::LResult& result) override;

    // ---- The game's mechanics, open to the tests and benchmarks ----
    // Applies a step's (or an action's) redraw flags in their fixed order.
    void ApplyFlags(platform::Window& window, uint32_t flags);
    // The whole view on a context (the paint's drawing).
    void PaintView(platform::DrawContext& dc, bool recapture);
    // Makes a new panel the child when it can be created (the old child is deleted then).
    bool OpenPanel(std::unique_ptr<Popup> panel, platform::Window& window);
    void SetPanelMakers(TablePanelMakers makers) { makers_ = std::move(makers); }

    Match& GetMatch() { return *match_; }
    const Match& GetMatch() const { return *match_; }
    ButtonGroup& ActionButtons() { return actionButtons_; }
    ButtonGroup& MenuButtons() { return menuButtons_; }
    SpriteButton* BlindsCaption() { return blindsCaption_.get(); }
    SpriteButton* PotCaption() { return potCaption_.get(); }
    SeatView* Seats() { return seatViews_.get(); }
    Screen* Child() { return child_.get(); }
    int KeyGroup() const { return keyGroup_; }
    int StepPeriod() const { return stepPeriod_; }
    int MessageWidth() const { return messageWidth_; }
    bool TableLoaded() const { return tableBitmap_.IsLoaded(); }
    const Bitmap& TablePicture() const { return tableBitmap_; }
    const Bitmap& Backdrop() const { return backdrop_; }
    const TableCards& SmallCards() const { return smallCards_; }
    const TableCards& LargeCards() const { return largeCards_; }
    const LabelFonts& Fonts() const { return fonts_; }

  private:
    // Drawing (table_view.cpp).
    // The table picture with the silhouettes of the seats still in the match: what lies behind
    // everything else, kept as one picture for erasing and for the buttons' redraws.
    void RebuildBackdrop();
    void DrawBackground(platform::DrawContext& dc, const platform::Rect& area) const;
    void DrawMessageLine(platform::Window* window, platform::DrawContext& dc, bool erase);
    void DrawBoard(platform::DrawContext& dc, bool newOnly) const;
    void SeatCards(int seat, platform::Window* window, platform::DrawContext* dc);
    void SeatLabel(int seat, platform::Window* window);
    void SeatChips(int seat, platform::Window* window);
    void DrawCaption(SpriteButton& caption, platform::DrawContext& dc) const;
    void SetPotCaption(const std::wstring& text, platform::DrawContext* dc);
    // Whether the hand's results have been told (its end, or Deal awaited after it), and the pot
    // caption's winnings text then.
    bool HandResultsTold() const;
    void ShowWinnings(platform::DrawContext* dc);

    // Set-up.
    void ResetSeatViews();
    void ResetCaptions();

    // Buttons.
    void ShowHumanChoices(platform::Window& window, platform::DrawContext* dc);
    void TakeButtonsAway(platform::DrawContext* dc);
    void OfferDeal(platform::DrawContext* dc);
    void PaintRows(platform::DrawContext* dc);

    // Timer.
    void StartStepTimer(platform::Window& window);
    void StopStepTimer(platform::Window& window);

    // Input.
    void OnStepTick(platform::Window& window);
    ScreenCode OnKey(platform::Window& window, int key);
    ScreenCode Activate(platform::Window& window, int32_t id);
    void PaintWindow(platform::Window& window);

    // Panels.
    void OpenBetPicker(platform::Window& window);
    bool OpenGameStats(platform::Window& window, int32_t endOfMatch);
    ScreenCode PanelResult(ScreenCode code, platform::Window& window);
    ScreenCode LeaveTable(platform::Window& window);

    HeldSounds sounds_;  // before the match, which plays through it
    std::unique_ptr<Match> match_;
    // Made by Init; before everything that draws with them, so that it goes first.
    LabelFonts fonts_;
    Bitmap tableBitmap_;
    ButtonGroup actionButtons_{&fonts_};
    ButtonGroup menuButtons_{&fonts_};
    std::unique_ptr<SpriteButton> blindsCaption_;
    std::unique_ptr<SpriteButton> potCaption_;
    std::unique_ptr<SeatView> seatViews_;
    TableCards smallCards_{3, fonts_};
    TableCards largeCards_{0, fonts_};
    std::unique_ptr<Screen> child_;
    int32_t penDownId_ = 0;
    int keyGroup_ = 0;
    int stepPeriod_ = 0;
    int messageWidth_ = -1;
    bool recaptureCaptions_ = true;
    Bitmap dealerMarker_;
    Bitmap backdrop_;
    // What the open statistics panel was opened for (1: it closes a finished match).
    int32_t statsEndOfMatch_ = 0;
    TablePanelMakers makers_ = TablePanelMakers::Real();
};

}  // namespace quendal
