// Game pads in the SDL backend: a virtual pad (SDL's own, in this process) pressed and moved,
// and the key events the backend makes of it, on a clock the test moves (no window needed);
// SDL's HIDAPI drivers are off, so no real device takes part. And the backend's hints, on SDL's
// dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl_backend.h"

namespace quendal::platform {
namespace {

struct Key {
    InputEvent::Kind kind;
    int key;
    bool repeat;
    friend bool operator==(const Key&, const Key&) = default;
};

std::string Describe(const std::vector<Key>& keys) {
    std::string s;
    for (const Key& k : keys) {
        s += k.kind == InputEvent::Kind::KeyDown ? "down "
             : k.kind == InputEvent::Kind::KeyUp ? "up "
                                                 : "other ";
        s += std::to_string(k.key) + (k.repeat ? " repeat; " : "; ");
    }
    return s.empty() ? "nothing" : s;
}

void PrintTo(const Key& k, std::ostream* os) {
    *os << Describe({k});
}

Key Down(int key, bool repeat = false) {
    return {InputEvent::Kind::KeyDown, key, repeat};
}
Key Up(int key) {
    return {InputEvent::Kind::KeyUp, key, false};
}

class SdlPad : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        SdlBackend::Config config;
        config.clock = [this] { return now_; };
        backend_ = std::make_unique<SdlBackend>(config);
        Events();  // whatever was queued before
    }
    void TearDown() override {
        while (!pads_.empty()) Unplug();
        Events();
        backend_.reset();
    }

    // Plugs in a virtual pad; answers its index in pads_.
    size_t Plug() {
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        pads_.push_back(joystick);
        // The triggers at rest (a virtual pad's axes start in the middle of their range).
        for (const auto trigger :
             {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
            SDL_JoystickSetVirtualAxis(joystick, trigger, -32768);
        }
        return pads_.size() - 1;
    }
    void Unplug() {
        SDL_Joystick* joystick = pads_.back();
        pads_.pop_back();
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
    void Button(SDL_GameControllerButton button, bool down, size_t pad = 0) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pads_[pad], button, down ? 1 : 0), 0);
    }
    // `value` as the controller reads it: a stick from -32768 to 32767, a trigger from 0
    // (at rest) to 32767, which SDL reads from a virtual pad's full range.
    void Axis(SDL_GameControllerAxis axis, int value, size_t pad = 0) {
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        if (trigger) value = value * 2 - 32768;
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pads_[pad], axis, Sint16(value)), 0);
    }
    // The key events the backend has now.
    std::vector<Key> Events() {
        std::vector<Key> keys;
        InputEvent ev;
        while (backend_->PollEvent(ev)) {
            keys.push_back({ev.kind, ev.key, ev.repeat});
            if (ev.kind == InputEvent::Kind::KeyDown) {
                EXPECT_EQ(ev.character, CharacterOfKey(ev.key));
                EXPECT_FALSE(ev.alt);
            }
        }
        return keys;
    }

    uint64_t now_ = 1000;
    std::unique_ptr<SdlBackend> backend_;
    std::vector<SDL_Joystick*> pads_;
};

TEST_F(SdlPad, EachButtonGivesItsKeyDownAndUp) {
    Plug();
    Events();
    const struct {
        SDL_GameControllerButton button;
        int key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, VK_RETURN},
        {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE},
        {SDL_CONTROLLER_BUTTON_X, VK_APP1},
        {SDL_CONTROLLER_BUTTON_Y, VK_APP2},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VK_APP3},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VK_APP4},
        {SDL_CONTROLLER_BUTTON_START, VK_APPS},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
        {SDL_CONTROLLER_BUTTON_BACK, 0},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const auto& c : cases) {
        Button(c.button, true);
        std::vector<Key> expected;
        if (c.key != 0) expected = {Down(c.key)};
        EXPECT_EQ(Events(), expected) << "button " << int(c.button);
        Button(c.button, false);
        if (c.key != 0) expected = {Up(c.key)};
        EXPECT_EQ(Events(), expected) << "button " << int(c.button);
    }
}

TEST_F(SdlPad, StickAndTriggersCountPastHalfTheirRange) {
    Plug();
    Events();
    const struct {
        SDL_GameControllerAxis axis;
        int value;
        int key;  // 0: nothing
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, VK_LEFT},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, VK_RIGHT},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, VK_LEFT},
        {SDL_CONTROLLER_AXIS_LEFTX, 15000, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, VK_UP},
        {SDL_CONTROLLER_AXIS_LEFTY, 20000, VK_DOWN},
        {SDL_CONTROLLER_AXIS_LEFTY, -15000, 0},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, VK_SPACE},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000, VK_SPACE},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, 0},
    };
    for (const auto& c : cases) {
        Axis(c.axis, c.value);
        std::vector<Key> expected;
        if (c.key != 0) expected = {Down(c.key)};
        EXPECT_EQ(Events(), expected) << "axis " << int(c.axis) << " at " << c.value;
        Axis(c.axis, 0);
        if (c.key != 0) expected = {Up(c.key)};
        EXPECT_EQ(Events(), expected) << "axis " << int(c.axis) << " back from " << c.value;
    }
    // From one side to the other at once: the first arrow goes up before the second goes down.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Events();
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(Events(), (std::vector<Key>{Up(VK_LEFT), Down(VK_RIGHT)}));
}

TEST_F(SdlPad, AnArrowHeldRepeatsAfter400MsThenEvery100) {
    Plug();
    Events();
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_UP)});
    now_ += 399;
    EXPECT_EQ(Events(), std::vector<Key>{});
    now_ += 1;
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_UP, true)});
    now_ += 99;
    EXPECT_EQ(Events(), std::vector<Key>{});
    now_ += 1;
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_UP, true)});
    // Late by a long way: one repeat, not a burst of the missed ones.
    now_ += 1000;
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_UP, true)});
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_EQ(Events(), std::vector<Key>{Up(VK_UP)});
    now_ += 1000;
    EXPECT_EQ(Events(), std::vector<Key>{});
    // The stick repeats too; other buttons never do.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Events(), (std::vector<Key>{Down(VK_RIGHT), Down(VK_RETURN)}));
    now_ += 400;
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_RIGHT, true)});
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Events(), (std::vector<Key>{Up(VK_RIGHT), Up(VK_RETURN)}));
}

TEST_F(SdlPad, AKeyHeldByTwoControlsGoesUpWithTheLast) {
    Plug();
    Events();
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_LEFT)});
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(Events(), std::vector<Key>{});
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(Events(), std::vector<Key>{});
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(Events(), std::vector<Key>{Up(VK_LEFT)});
    // Both triggers are one Space.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_SPACE)});
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    EXPECT_EQ(Events(), std::vector<Key>{});
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_EQ(Events(), std::vector<Key>{Up(VK_SPACE)});
}

TEST_F(SdlPad, PadsComeAndGoWhileTheProgramRuns) {
    // A pad plugged in before the backend started counts as well.
    backend_.reset();
    Plug();
    SdlBackend::Config config;
    config.clock = [this] { return now_; };
    backend_ = std::make_unique<SdlBackend>(config);
    EXPECT_EQ(Events(), std::vector<Key>{});
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_RETURN)});
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Events(), std::vector<Key>{Up(VK_RETURN)});
    // A second one plugged in later.
    const size_t second = Plug();
    Events();
    Button(SDL_CONTROLLER_BUTTON_B, true, second);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_ESCAPE)});
    // Pulled out while it holds keys: they go up, and the arrow stops repeating.
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, second);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_DOWN)});
    Unplug();
    std::vector<Key> got = Events();
    std::sort(got.begin(), got.end(), [](const Key& a, const Key& b) { return a.key < b.key; });
    EXPECT_EQ(got, (std::vector<Key>{Up(VK_ESCAPE), Up(VK_DOWN)}));
    now_ += 1000;
    EXPECT_EQ(Events(), std::vector<Key>{});
    // The first still works.
    Button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(Events(), std::vector<Key>{Down(VK_APP2)});
    Button(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_EQ(Events(), std::vector<Key>{Up(VK_APP2)});
}

// The game leaves the screen saver to the desktop (SDL would hold it off while the window is up).
// Checked on SDL's dummy driver, which keeps the same switch.
TEST(SdlWindow, AllowsTheScreenSaver) {
    const char* was = std::getenv("SDL_VIDEODRIVER");
    const std::string before = was ? was : "";
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    {
        SdlBackend backend(SdlBackend::Config{});
        ASSERT_TRUE(backend.OpenWindow({240, 320}, L"Quendal")) << SDL_GetError();
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (was) {
        setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
}  // namespace quendal::platform
