/*
 * Gives the popups for the end of a player, a stage or a match their pictures, buttons and
 * answers. The panels with buttons lean on ButtonPopup for rolling down and input, and share
 * AnswerEscape so that Escape acts like one of their buttons. The game-over and stage panels also
 * swap their picture for one made by ComposeOver, which must follow the base Create because it
 * copies the picture found there. The trophy has no buttons and works out its own taps and keys.
 */
#include "ui/end_panels.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "ai/seats.h"
#include "common/floor_half.h"
#include "gfx/text.h"

namespace quendal {

using platform::DrawContext;
using platform::Image;
using platform::Rect;
using platform::Window;

namespace {

// Draws `draw` over a copy of the popup's picture and answers the result as a new picture of
// the same size; nullptr when no picture could be made.
std::unique_ptr<Bitmap> ComposeOver(const Bitmap& panel,
                                    const std::function<void(DrawContext&)>& draw) {
    // The source picture is only read, and the caller owns the result. The callback runs before
    // this function returns, which is why the callers' lambdas may capture locals by reference.
    std::unique_ptr<Image> image = Image::Create(panel.Width(), panel.Height());
    if (!image) return nullptr;
    DrawContext dc = DrawContext::ForImage(*image);
    panel.Draw(dc, 0, 0);
    draw(dc);
    auto picture = std::make_unique<Bitmap>();
    if (!picture->CaptureFromContext(dc, image->Bounds(), true)) return nullptr;
    return picture;
}

// Escape on an open panel answers `code` (erasing the panel first); other keys, and every key
// while it rolls down, are the panel's usual ones.
ScreenCode AnswerEscape(ButtonPopup& panel, Window& window, int key, platform::LParam flags,
                        int32_t code) {
    if (key != platform::VK_ESCAPE || !panel.IsOpened() || !panel.Buttons()) {
        // The call names ButtonPopup outright because the callers are themselves OnKey overrides;
        // a virtual call would come straight back here and never end.
        return panel.ButtonPopup::OnKey(window, key, flags);
    }
    panel.Erase(window);
    return code;
}

// Draws bitmap `id` at (x, y); a missing one leaves the picture as it was.
void DrawResource(DrawContext& dc, int32_t id, int x, int y) {
    Bitmap bitmap;
    if (bitmap.LoadFromResource(id)) bitmap.Draw(dc, x, y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// EliminatedPanel

EliminatedPanel::EliminatedPanel() = default;
EliminatedPanel::~EliminatedPanel() = default;

int32_t EliminatedPanel::BitmapId() const {
    return kBitmap;
}

platform::Colour EliminatedPanel::KeyColor() const {
    return kPanelKey;
}

bool EliminatedPanel::CreateButtons(ButtonGroup& group) {
    group.AddButton(kYes, X() + 0, Y() + 115, kYes, 0, 0, 0);
    group.AddButton(kNo, X() + 73, Y() + 115, kNo, 0, 0, 0);
    // The first focus is on Yes, the same answer that Escape gives.
    group.FocusButton(kYes, nullptr, nullptr, 0, 0);
    return true;
}

ScreenCode EliminatedPanel::OnKey(Window& window, int key, platform::LParam flags) {
    return AnswerEscape(*this, window, key, flags, kYes);
}

// ---------------------------------------------------------------------------------------------
// GameOverPanel

GameOverPanel::GameOverPanel(Match& match) : match_(match) {}
GameOverPanel::~GameOverPanel() = default;

int32_t GameOverPanel::BitmapId() const {
    return kBitmap;
}

platform::Colour GameOverPanel::KeyColor() const {
    return kPanelKey;
}

bool GameOverPanel::CreateButtons(ButtonGroup& group) {
    // The id is chosen here and again in OnKey, so StageWon must not change while the panel is up;
    // otherwise Escape would answer a code different from the button on show.
    const int32_t id = match_.StageWon() ? kContinue : kClose;
    group.AddButton(id, X() + 0, Y() + 142, id, 0, 0, 0);
    group.FocusButton(id, nullptr, nullptr, 0, 0);
    return true;
}

ScreenCode GameOverPanel::OnKey(Window& window, int key, platform::LParam flags) {
    return AnswerEscape(*this, window, key, flags, match_.StageWon() ? kContinue : kClose);
}

bool GameOverPanel::Create(Window& window) {
    // The base has to run first, since ComposePicture copies the picture that Panel() answers.
    // Only a failure of the base counts as a failure of this panel.
    if (!ButtonPopup::Create(window)) return false;
    // Without its words the panel still closes the match; it only reads "Game Over".
    ComposePicture();
    return true;
}

bool GameOverPanel::ComposePicture() {
    // The first entry of the finishing order is the winner's seat, and seat 0 is the human.
    const bool humanWon = match_.flow.order[0] == 0;
    if (humanWon) {
        // The sounds and the three lines come before any drawing, so they are there even when no
        // new picture can be made and the function answers false.
        match_.PlaySoundSlot(SoundEvent::HumanWonGame, SoundMode::Wait);
        match_.PlaySoundSlot(SoundEvent::HumanWonGameAfter, SoundMode::Wait);
        match_.PlaySoundSlot(SoundEvent::HumanWinsMatch, SoundMode::Wait);
        match_.PlaySoundSlot(SoundEvent::HumanWinsMatchAfter, SoundMode::Background);
        lines_[0] = std::wstring(L"You have") + L" won the";
    } else {
        lines_[0] =
            std::wstring(SeatName(match_.table, match_.flow.order[0])) + L" has" + L" won the";
    }
    // A level outside 0 to 2 counts as 0, so 5 or -1 names the first venue or stage.
    const int32_t level = match_.gameLevel >= 0 && match_.gameLevel <= 2 ? match_.gameLevel : 0;
    if (match_.tournament == 1) {
        lines_[1] = level == 2   ? L"Full Tournament"
                    : level == 1 ? L"Tournament: Card Room"
                                 : L"Tournament: Local Bar";
    } else {
        lines_[1] = VenueName(level);
    }
    lines_[2] = std::wstring(humanWon ? L"Your" : L"Their") + L" winnings: " +
                FormatAmount(match_.flow.winnerStack);

    const Bitmap* panel = Panel();
    if (!panel) return false;
    const std::unique_ptr<platform::Font> font = platform::Font::Create(TextFontDesc(false));
    const bool stageWon = match_.StageWon();
    std::unique_ptr<Bitmap> picture = ComposeOver(*panel, [&](DrawContext& dc) {
        if (stageWon) {
            // The pictures go in before the words, so the words lie on top. Continue lands at (0,
            // 142), the same offset from the panel's corner that CreateButtons gives its button.
            DrawResource(dc, kLevelComplete, 0, 6);
            DrawResource(dc, kContinue, 0, 142);
        }
        // Without a font the panel still gets its stage pictures; only the words are left out.
        if (!font) return;
        platform::Size size[3];
        int widest = 0;
        for (int i = 0; i < 3; ++i) {
            size[i] = font->Measure(lines_[size_t(i)]);
            widest = std::max(widest, size[i].width);
        }
        // The block of lines is centred on x = 116 by its widest line: a width of 100 gives a left
        // edge of 66 and a right edge of 166.
        const int left = 116 - FloorHalf(widest);
        const int gap = size[0].height / 2 + 4;
        // DT_NOPREFIX makes an ampersand in a seat name print as it is instead of underlining the
        // next letter.
        constexpr uint32_t kFormat = platform::DT_SINGLELINE | platform::DT_NOPREFIX;
        // Black first, then white one pixel right and down: the words stand out on the felt.
        for (const bool shadow : {true, false}) {
            TextStyle style(dc, font.get(), shadow ? 0x000000 : 0xFFFFFF);
            const int l = shadow ? left : left + 1;
            const int r = l + widest;
            int top = shadow ? 52 : 53;
            // All three lines share the box from l to r. The first and last start at its left
            // edge, and only the venue or stage is centred in it.
            dc.DrawText(lines_[0], {l, top, r, top + size[0].height}, kFormat | platform::DT_LEFT);
            top += size[0].height + gap;
            dc.DrawText(lines_[1], {l, top, r, top + size[1].height},
                        kFormat | platform::DT_CENTER);
            top += size[1].height + gap;
            dc.DrawText(lines_[2], {l, top, r, top + size[2].height}, kFormat | platform::DT_LEFT);
        }
    });
    if (!picture) return false;
    // Ownership of the new picture passes to the popup, so the pointer taken from Panel() above
    // must not be used after this.
    ReplacePanel(std::move(picture));
    return true;
}

// ---------------------------------------------------------------------------------------------
// StagePanel

StagePanel::StagePanel(int32_t gameLevel) : gameLevel_(gameLevel) {}
StagePanel::~StagePanel() = default;

int32_t StagePanel::BitmapId() const {
    return kBitmap;
}

platform::Colour StagePanel::KeyColor() const {
    return kPanelKey;
}

bool StagePanel::CreateButtons(ButtonGroup& group) {
    group.AddButton(kPlay, X() + 0, Y() + 117, kPlay, 0, 0, 0);
    group.FocusButton(kPlay, nullptr, nullptr, 0, 0);
    return true;
}

ScreenCode StagePanel::OnKey(Window& window, int key, platform::LParam flags) {
    return AnswerEscape(*this, window, key, flags, kPlay);
}

bool StagePanel::Create(Window& window) {
    if (!ButtonPopup::Create(window)) return false;
    // gameLevel_ counts from 0, so 1 is stage 2 and 2 is stage 3. Any other value keeps the loaded
    // picture.
    if (gameLevel_ != 1 && gameLevel_ != 2) return true;  // the picture shows stage 1
    const Bitmap* panel = Panel();
    if (!panel) return true;
    std::unique_ptr<Bitmap> picture = ComposeOver(*panel, [&](DrawContext& dc) {
        // Level 1 draws pictures 244 and 245, level 2 draws 246 and 247, at the same two places.
        // One that can't be loaded leaves the stage 1 marking showing there.
        DrawResource(dc, gameLevel_ == 1 ? 244 : 246, 95, 43);
        DrawResource(dc, gameLevel_ == 1 ? 245 : 247, 8, 73);
    });
    // A picture that can't be made is no reason to fail: the panel can still be answered, it just
    // shows stage 1.
    if (picture) ReplacePanel(std::move(picture));
    return true;
}

// ---------------------------------------------------------------------------------------------
// TournamentWinnerPanel

TournamentWinnerPanel::TournamentWinnerPanel(int32_t bitmapId) : bitmapId_(bitmapId) {}
TournamentWinnerPanel::~TournamentWinnerPanel() = default;

int32_t TournamentWinnerPanel::BitmapId() const {
    return bitmapId_;
}

platform::Colour TournamentWinnerPanel::KeyColor() const {
    return kPanelKey;
}

bool TournamentWinnerPanel::Inside(int x, int y) const {
    Rect r;
    GetRect(r);
    // Both far edges count as inside, so with left 10 and right 110 a tap at x = 110 still closes
    // the trophy.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// bitmapId_ serves as the picture, the timer id and the answer, so a panel built with another
// number changes all three together.
ScreenCode TournamentWinnerPanel::Close(Window& window) {
    // It may still be rolling down: its timer goes with it.
    window.KillTimer(uint32_t(bitmapId_));
    Erase(window);
    return bitmapId_;
}

ScreenCode TournamentWinnerPanel::OnKey(Window& window, int key, platform::LParam) {
    // The hardware application keys (above 130) are the table's, not an answer.
    if (key > 130) return kNotHandled;
    return Close(window);
}

ScreenCode TournamentWinnerPanel::OnPenDown(Window&, int x, int y, platform::WParam) {
    // The bitmap number is used only as a non-zero mark that the press began inside.
    pressed_ = Inside(x, y) ? bitmapId_ : 0;
    return kHandled;
}

ScreenCode TournamentWinnerPanel::OnPenUp(Window& window, int x, int y, platform::WParam) {
    // A release without a press inside the panel is swallowed, such as one whose pen went down
    // before the trophy appeared.
    if (pressed_ == 0) return kHandled;
    pressed_ = 0;
    return Inside(x, y) ? Close(window) : kHandled;
}

}  // namespace quendal
