// Basic types of the platform layer: colours, points, rectangles, message numbers and the
// packing of message parameters, key codes and text-drawing flags. The numbers are the ones the
// screens were written against; they must never change.
#pragma once

#include <algorithm>
#include <cstdint>

namespace quendal::platform {

// 0x00BBGGRR: red in the low byte, blue in the third; the high byte is always 0.
using Colour = uint32_t;
constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Colour(r) | (Colour(g) << 8) | (Colour(b) << 16);
}
constexpr uint8_t RedOf(Colour c) {
    return uint8_t(c & 0xFF);
}
constexpr uint8_t GreenOf(Colour c) {
    return uint8_t((c >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(Colour c) {
    return uint8_t((c >> 16) & 0xFF);
}
constexpr Colour kColourMask = 0x00FFFFFF;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Half-open: left <= x < right, top <= y < bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool Contains(const Rect& r) const {
        return r.IsEmpty() ||
               (r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom);
    }
    constexpr Rect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

constexpr Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Message parameters and results.
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// Message numbers.
constexpr uint32_t WM_CREATE = 1;
constexpr uint32_t WM_DESTROY = 2;
constexpr uint32_t WM_ACTIVATE = 6;
constexpr uint32_t WM_PAINT = 15;
constexpr uint32_t WM_CLOSE = 16;
constexpr uint32_t WM_QUIT = 18;
constexpr uint32_t WM_KEYDOWN = 256;
constexpr uint32_t WM_KEYUP = 257;
constexpr uint32_t WM_CHAR = 258;
constexpr uint32_t WM_SYSKEYDOWN = 260;  // a key pressed while Alt is held
constexpr uint32_t WM_SYSKEYUP = 261;
constexpr uint32_t WM_SYSCHAR = 262;
constexpr uint32_t WM_COMMAND = 273;
constexpr uint32_t WM_TIMER = 275;
constexpr uint32_t WM_LBUTTONDOWN = 513;
constexpr uint32_t WM_LBUTTONUP = 514;
constexpr uint32_t WM_BRING_TO_FRONT = 2037;  // a second copy was started: come to the front

// WM_ACTIVATE's wParam.
constexpr WParam WA_INACTIVE = 0;
constexpr WParam WA_ACTIVE = 1;

// WM_LBUTTONDOWN's wParam: the pen (left button) is down.
constexpr WParam MK_LBUTTON = 1;

// Key message lParam bits: repeat count in the low 16 bits, Alt held (bit 29), previous key
// state (bit 30: 1 when the key was down before, so always set on a release), transition
// (bit 31: set on a release).
constexpr LParam kKeyAltBit = LParam(1) << 29;
constexpr LParam kKeyPreviousStateBit = LParam(1) << 30;
constexpr LParam kKeyTransitionBit = LParam(1) << 31;

// Pen positions: x in the low 16 bits, y in the high 16 bits, both unsigned.
constexpr LParam MakeLParam(int low, int high) {
    return LParam((uint32_t(uint16_t(low))) | (uint32_t(uint16_t(high)) << 16));
}
constexpr WParam MakeWParam(int low, int high) {
    return WParam((uint32_t(uint16_t(low))) | (uint32_t(uint16_t(high)) << 16));
}
constexpr int LowWord(uintptr_t v) {
    return int(v & 0xFFFF);
}
constexpr int HighWord(uintptr_t v) {
    return int((v >> 16) & 0xFFFF);
}

// Virtual key codes the program uses.
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SPACE = 32;
constexpr int VK_ESCAPE = 27;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_APPS = 0x5D;  // the Menu key (a game pad's Start)
constexpr int VK_F4 = 0x73;
constexpr int VK_OEM_2 = 0xBF;  // the "/" key
constexpr int VK_APP1 = 193;    // the four hardware application keys
constexpr int VK_APP2 = 194;
constexpr int VK_APP3 = 195;
constexpr int VK_APP4 = 196;

// The character a key types without Shift, for the accelerators that match characters; 0 for
// keys that type none. Both backends use it, so a script and a real keyboard agree.
constexpr char32_t CharacterOfKey(int key) {
    if (key >= '0' && key <= '9') return char32_t(key);
    if (key >= 'A' && key <= 'Z') return char32_t(key - 'A' + 'a');
    switch (key) {
        case VK_RETURN:
            return U'\r';
        case ' ':
            return U' ';
        case VK_OEM_2:
            return U'/';
        default:
            return 0;
    }
}

// DrawText format flags.
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_NOPREFIX = 0x800;

}  // namespace quendal::platform
