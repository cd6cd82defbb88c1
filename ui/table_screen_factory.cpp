#include "ui/screen_api.h"

namespace quendal {

// Placeholders until the table screen and the main menu land.
std::unique_ptr<TableScreenApi> MakeTableScreen(SoundPlayer*, Match::Storage) {
    return nullptr;
}
std::unique_ptr<MenuScreenApi> MakeMainMenu() {
    return nullptr;
}

}  // namespace quendal
