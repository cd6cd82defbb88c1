#include "ui/stats_panels.h"

namespace quendal {

// Placeholders until the statistics panels land: they cannot be created, so their owners take
// the fallback of a missing panel.
GameStatsPanel::GameStatsPanel(Match& match, int32_t endOfMatch)
    : match_(match), endOfMatch_(endOfMatch) {}
GameStatsPanel::~GameStatsPanel() = default;
int32_t GameStatsPanel::BitmapId() const {
    return 0;
}
platform::Colour GameStatsPanel::KeyColor() const {
    return 0x143910;
}
bool GameStatsPanel::CreateButtons(ButtonGroup&) {
    return false;
}

VenueStatsPanel::VenueStatsPanel(Match& match) : match_(match) {}
VenueStatsPanel::~VenueStatsPanel() = default;
int32_t VenueStatsPanel::BitmapId() const {
    return 0;
}
platform::Colour VenueStatsPanel::KeyColor() const {
    return 0x143910;
}
bool VenueStatsPanel::CreateButtons(ButtonGroup&) {
    return false;
}

}  // namespace quendal
