#include "ui/new_game_confirmation.h"

namespace quendal {

bool NewGameConfirmation::CreateButtons(ButtonGroup& group) {
    // Each button is only its focused look; the words are part of the panel.
    group.AddButton(kYes, X(), Y() + 114, kYes, 0, 0, 0);
    group.AddButton(kNo, X() + 73, Y() + 114, kNo, 0, 0, 0);
    // Losing the game in progress takes a deliberate choice: Enter at once keeps it.
    group.FocusButton(kNo, nullptr, nullptr, 0, 0);
    return true;
}

ScreenCode NewGameConfirmation::OnKey(platform::Window& window, int key, platform::LParam flags) {
    if (key != platform::VK_ESCAPE || !IsOpened() || !Buttons()) {
        return ButtonPopup::OnKey(window, key, flags);
    }
    Erase(window);
    return kNo;
}

}  // namespace quendal
