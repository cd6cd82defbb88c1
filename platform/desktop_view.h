// How the device screen sits in a desktop window: magnified by a whole factor (so every device
// pixel stays a crisp square) and centred, with a black border around it when the window is
// larger. Plain arithmetic, shared by the SDL2 backend and its tests.
#pragma once

#include "platform/types.h"

namespace quendal::platform {

struct DeviceView {
    Size device;      // the device screen, e.g. 240 x 320
    int scale = 1;    // window pixels per device pixel, at least 1
    int offsetX = 0;  // where the device screen's top left corner lies in the window
    int offsetY = 0;
    friend bool operator==(const DeviceView&, const DeviceView&) = default;
};

// The largest whole factor at which `device` fits into `available`; at least 1, at most 16.
int LargestScaleThatFits(Size device, Size available);

// The view for a window of `window` pixels: the largest whole factor that fits, centred (any
// odd pixel of border goes to the right and bottom).
DeviceView LayoutView(Size device, Size window);

// The device pixel under window pixel (wx, wy), rounded toward minus infinity, so a point left
// of or above the device screen gives a negative coordinate. Answers whether the point lies on
// the device screen; outside it (in the border) nothing may be hit, not even the nearest edge.
bool WindowToDevice(const DeviceView& view, int wx, int wy, Point& out);

}  // namespace quendal::platform
