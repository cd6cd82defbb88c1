// The question asked before a new game replaces the one in progress: the panel carries the whole
// message and the words Yes and No; it answers 182 (Yes) or 183 (No), No focused at first.
#pragma once

#include <cstdint>

#include "gfx/popup.h"

namespace quendal {

class NewGameConfirmation : public ButtonPopup {
  public:
    static constexpr int32_t kPanel = 181;
    static constexpr int32_t kYes = 182;
    static constexpr int32_t kNo = 183;

    NewGameConfirmation() = default;
    ~NewGameConfirmation() override = default;

    int32_t BitmapId() const override { return kPanel; }
    platform::Colour KeyColor() const override { return kPanelKey; }
    bool CreateButtons(ButtonGroup& group) override;
    // Escape answers No: the game in progress stays.
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
};

}  // namespace quendal
