// Everything the program shows is a Screen: the two full screens and every panel over them. A
// screen receives raw window messages and answers a ScreenCode telling its owner what to do.
#pragma once

#include "platform/platform.h"

namespace quendal {

// Negative: not handled (the owner goes on with its own handling); 0: handled; positive: the
// owner is asked to act. Most positive codes are the resource number of the button activated.
using ScreenCode = int;
constexpr ScreenCode kNotHandled = -1;
constexpr ScreenCode kHandled = 0;

class Screen {
  public:
    virtual ~Screen() = default;

    // `result` is set to 0 on entry; the shell returns it to the window system when the code is
    // 0 or more.
    virtual ScreenCode HandleMessage(platform::Window& window, uint32_t message,
                                     platform::WParam wParam, platform::LParam lParam,
                                     platform::LResult& result) = 0;

    // Draws the whole screen or panel on the given context. Full screens draw themselves in
    // their WM_PAINT handling and keep this empty.
    virtual void Paint(platform::DrawContext& /*dc*/) {}

    // The rectangle the screen or panel covers, in window coordinates.
    virtual void GetRect(platform::Rect& /*rect*/) const {}
};

// A panel over a screen (the popups, the bet picker, the options, the venue choice): painting
// is its Paint, and the keys, its timers and the pen go to one handler each, in window
// coordinates. Any other message, and by default each of these, is not handled.
class Panel : public Screen {
  public:
    ScreenCode HandleMessage(platform::Window& window, uint32_t message, platform::WParam wParam,
                             platform::LParam lParam, platform::LResult& result) override;

    // A key released (WM_KEYUP); `flags` is its lParam.
    virtual ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags);
    virtual ScreenCode OnTimer(platform::Window& window, uint32_t timerId);
    virtual ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags);
    virtual ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags);
};

}  // namespace quendal
