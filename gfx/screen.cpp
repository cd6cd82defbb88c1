/*
 * Sorts a panel's raw window messages to one virtual handler each. The input handlers answer
 * kNotHandled by default, so a derived panel overrides just what it needs and its owner deals with
 * the rest, while painting is answered kHandled whatever Paint does.
 */
#include "gfx/screen.h"

namespace quendal {

using platform::Window;

ScreenCode Panel::HandleMessage(Window& window, uint32_t message, platform::WParam wParam,
                                platform::LParam lParam, platform::LResult& result) {
    // Set here for every message, since the handlers are not given it.
    result = 0;
    switch (message) {
        case platform::WM_PAINT: {
            platform::DrawContext dc = window.BeginPaint();
            Paint(dc);
            window.EndPaint(dc);
            return kHandled;
        }
        case platform::WM_KEYUP:
            return OnKey(window, int(wParam), lParam);
        case platform::WM_TIMER:
            return OnTimer(window, uint32_t(wParam));
        // The position comes packed in lParam, x in the low word and y in the high one: 0x00300012
        // is x 18, y 48.
        case platform::WM_LBUTTONDOWN:
            return OnPenDown(window, platform::LowWord(uintptr_t(lParam)),
                             platform::HighWord(uintptr_t(lParam)), wParam);
        case platform::WM_LBUTTONUP:
            return OnPenUp(window, platform::LowWord(uintptr_t(lParam)),
                           platform::HighWord(uintptr_t(lParam)), wParam);
        default:
            return kNotHandled;
    }
}

ScreenCode Panel::OnKey(Window&, int, platform::LParam) {
    return kNotHandled;
}

ScreenCode Panel::OnTimer(Window&, uint32_t) {
    return kNotHandled;
}

ScreenCode Panel::OnPenDown(Window&, int, int, platform::WParam) {
    return kNotHandled;
}

ScreenCode Panel::OnPenUp(Window&, int, int, platform::WParam) {
    return kNotHandled;
}

}  // namespace quendal
