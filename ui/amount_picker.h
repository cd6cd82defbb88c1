// The bet amount picker: a small panel that unrolls over the table and lets the human choose how
// much to bet or raise, between a minimum (also the big step) and the whole stack. It answers
// 222 (OK; the owner reads Amount() before deleting it) or 213 (Cancel).
#pragma once

#include <cstdint>

#include "gfx/screen.h"
#include "platform/platform.h"

namespace quendal {

class AmountPicker : public Screen {
  public:
    static constexpr int32_t kOk = 222;
    static constexpr int32_t kCancel = 213;

    AmountPicker(int32_t minimum, int32_t maximum);
    ~AmountPicker() override;

    // Loads the panel, takes the pixels under it and starts unrolling; false when the panel
    // can't be loaded (the owner deletes the picker).
    bool Create(platform::Window& window);

    ScreenCode HandleMessage(platform::Window& window, uint32_t message, platform::WParam wParam,
                             platform::LParam lParam, platform::LResult& result) override;
    void Paint(platform::DrawContext& dc) override;
    void GetRect(platform::Rect& rect) const override;

    int32_t Amount() const { return amount_; }
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }

  private:
    int32_t amount_;
    int32_t minimum_;
    int32_t maximum_;
};

}  // namespace quendal
