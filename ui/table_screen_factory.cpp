#include "ui/screen_api.h"

namespace quendal {

// Placeholder until the main menu lands. (MakeTableScreen is in table_screen.cpp.)
std::unique_ptr<MenuScreenApi> MakeMainMenu() {
    return nullptr;
}

}  // namespace quendal
