/*
 * Fits a device screen into a window by a whole factor and centred offsets, and maps window points
 * back through the same numbers.
 */
#include "platform/desktop_view.h"

#include <algorithm>

namespace quendal::platform {
namespace {

int FloorDiv(int a, int b) {
    const int q = a / b;
    // C++ division truncates toward zero: -1 / 3 is 0, which would put a border point on device
    // column 0. Rounded down it is -1, off the screen.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int LargestScaleThatFits(Size device, Size available) {
    if (device.width <= 0 || device.height <= 0) return 1;
    const int s = std::min(available.width / device.width, available.height / device.height);
    return std::clamp(s, 1, 16);
}

DeviceView LayoutView(Size device, Size window) {
    DeviceView v;
    v.device = device;
    v.scale = LargestScaleThatFits(device, window);
    v.offsetX = std::max(0, (window.width - device.width * v.scale) / 2);
    v.offsetY = std::max(0, (window.height - device.height * v.scale) / 2);
    return v;
}

bool WindowToDevice(const DeviceView& view, int wx, int wy, Point& out) {
    const int scale = std::max(1, view.scale);
    out.x = FloorDiv(wx - view.offsetX, scale);
    out.y = FloorDiv(wy - view.offsetY, scale);
    return out.x >= 0 && out.y >= 0 && out.x < view.device.width && out.y < view.device.height;
}

}  // namespace quendal::platform
