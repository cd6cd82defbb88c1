#include "ui/end_panels.h"

namespace quendal {

// Placeholders until the end-of-match panels land: they cannot be created (bitmap 0 is never a
// resource), so the table takes the fallback of a missing panel.
EliminatedPanel::EliminatedPanel() = default;
EliminatedPanel::~EliminatedPanel() = default;
int32_t EliminatedPanel::BitmapId() const {
    return 0;
}
platform::Colour EliminatedPanel::KeyColor() const {
    return 0x143910;
}
bool EliminatedPanel::CreateButtons(ButtonGroup&) {
    return false;
}

GameOverPanel::GameOverPanel(Match& match) : match_(match) {}
GameOverPanel::~GameOverPanel() = default;
int32_t GameOverPanel::BitmapId() const {
    return 0;
}
platform::Colour GameOverPanel::KeyColor() const {
    return 0x143910;
}
bool GameOverPanel::CreateButtons(ButtonGroup&) {
    return false;
}

StagePanel::StagePanel(int32_t gameLevel) : gameLevel_(gameLevel) {}
StagePanel::~StagePanel() = default;
int32_t StagePanel::BitmapId() const {
    return 0;
}
platform::Colour StagePanel::KeyColor() const {
    return 0x143910;
}
bool StagePanel::CreateButtons(ButtonGroup&) {
    return false;
}

TournamentWinnerPanel::TournamentWinnerPanel(int32_t bitmapId) : bitmapId_(bitmapId) {}
TournamentWinnerPanel::~TournamentWinnerPanel() = default;
int32_t TournamentWinnerPanel::BitmapId() const {
    return 0;
}
platform::Colour TournamentWinnerPanel::KeyColor() const {
    return 0x143910;
}

}  // namespace quendal
