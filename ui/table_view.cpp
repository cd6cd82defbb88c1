// The table screen's drawing: the whole view for a paint, and the pieces a step redraws at once
// (the message line, the board, the captions).
#include <algorithm>

#include "gfx/text.h"
#include "ui/table_screen.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Size;
using platform::Window;

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
// The felt shown when the table picture is missing.
constexpr platform::Colour kFelt = 0x1E5A1E;

}  // namespace

void TableScreen::RebuildBackdrop() {
    std::unique_ptr<platform::Image> image = platform::Image::Create(kScreenWidth, kScreenHeight);
    if (!image) return;
    DrawContext dc = DrawContext::ForImage(*image);
    if (tableBitmap_.IsLoaded()) {
        tableBitmap_.Draw(dc, 0, 0);
    } else {
        dc.FillRect(Rect{0, 0, kScreenWidth, kScreenHeight}, kFelt);
    }
    if (seatViews_) seatViews_->DrawSilhouettes(dc);
    backdrop_.CaptureFromContext(dc, Rect{0, 0, kScreenWidth, kScreenHeight}, true);
}

void TableScreen::DrawBackground(DrawContext& dc, const Rect& area) const {
    if (backdrop_.IsLoaded()) {
        backdrop_.DrawPart(dc, area.left, area.top, area.left, area.top, area.Width(),
                           area.Height());
    } else {
        dc.FillRect(area, kFelt);
    }
}

void TableScreen::DrawCaption(SpriteButton& caption, DrawContext& dc) const {
    DrawBackground(dc, caption.GetRect());
    caption.Paint(dc, false);
}

void TableScreen::PaintView(DrawContext& dc, bool recapture) {
    // The table picture and the silhouettes of the seats still in the match.
    DrawBackground(dc, Rect{0, 0, kScreenWidth, kScreenHeight});
    const platform::Font* regular = fonts_.Regular();
    const platform::Font* bold = fonts_.Bold();
    if (seatViews_) seatViews_->DrawSeats(dc, regular, bold, &smallCards_, dealerMarker_);
    actionButtons_.PaintAll(dc);
    menuButtons_.PaintAll(dc);
    // Each caption takes the table under it as its own look the first time (and after seats
    // left), and is drawn opaque from then on.
    if (blindsCaption_) blindsCaption_->Paint(dc, recapture);
    if (potCaption_) potCaption_->Paint(dc, recapture);
    DrawBoard(dc, false);
    DrawMessageLine(nullptr, dc, false);
}

void TableScreen::DrawBoard(DrawContext& dc, bool newOnly) const {
    const Deck& board = match_->GetTable().Board();
    const int n = std::min<int>(board.count, 5);
    if (n <= 0) return;
    int first = 0;
    if (newOnly) first = n <= 3 ? 0 : n - 2;  // the flop whole; a turn or river over a strip
    for (int i = first; i < n - 1; ++i) {
        largeCards_.DrawFaceStrip(dc, kBoardX[i], kBoardY, board.cards[i]);
    }
    largeCards_.DrawFace(dc, kBoardX[n - 1], kBoardY, board.cards[n - 1]);
}

void TableScreen::DrawMessageLine(Window* window, DrawContext& dc, bool erase) {
    const std::wstring& text = match_->Flow().message;
    const platform::Font* bold = fonts_.Bold();
    const Size size = bold ? bold->Measure(text) : Size{};
    const Rect line =
        Rect::FromSize(kMessageX - size.width / 2, kMessageY, size.width, size.height);
    const auto drawText = [&](DrawContext& target) {
        if (text.empty()) return;
        TextStyle style(target, bold, kOrange);
        target.DrawText(text, line, platform::DT_NOPREFIX);
    };
    if (erase && window && messageWidth_ > 0) {
        // The old line is erased with what is really behind it (the table, the silhouettes of
        // the seats still in the match and the seats' own texts), composed with the new line
        // off screen and copied once.
        const int width = std::max(messageWidth_, size.width);
        const Rect area =
            Rect::FromSize(kMessageX - width / 2, kMessageY, width, std::max(size.height, 1));
        const bool composed = ComposeOnWindow(*window, area, [&](DrawContext& memory) {
            memory.SetOrigin(-area.left, -area.top);
            DrawBackground(memory, area);
            if (seatViews_) {
                seatViews_->DrawSeats(memory, fonts_.Regular(), bold, &smallCards_, dealerMarker_);
            }
            drawText(memory);
        });
        if (!composed) drawText(dc);
    } else {
        drawText(dc);
    }
    messageWidth_ = size.width;
}

}  // namespace quendal
