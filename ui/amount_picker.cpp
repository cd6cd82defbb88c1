#include "ui/amount_picker.h"

namespace quendal {

// Placeholder until the picker lands: it cannot be created, so the table keeps its buttons.
AmountPicker::AmountPicker(int32_t minimum, int32_t maximum)
    : amount_(minimum), minimum_(minimum), maximum_(maximum) {}
AmountPicker::~AmountPicker() = default;
bool AmountPicker::Create(platform::Window&) {
    return false;
}
ScreenCode AmountPicker::HandleMessage(platform::Window&, uint32_t, platform::WParam,
                                       platform::LParam, platform::LResult& result) {
    result = 0;
    return kNotHandled;
}
void AmountPicker::Paint(platform::DrawContext&) {}
void AmountPicker::GetRect(platform::Rect& rect) const {
    rect = {};
}

}  // namespace quendal
