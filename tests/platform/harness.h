// A headless platform with one window whose procedure records every message and hands it to a
// handler the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace quendal::platform::test {

struct Harness {
    using Handler = std::function<LResult(Window&, uint32_t, WParam, LParam)>;

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Platform> platform;
    Window* window = nullptr;
    std::vector<Message> log;
    Handler handler;

    explicit Harness(Handler h = nullptr, Size screen = {240, 320}) : handler(std::move(h)) {
        auto b = std::make_unique<HeadlessBackend>(screen);
        backend = b.get();
        platform = std::make_unique<Platform>(std::move(b));
        WindowConfig config;
        config.title = L"test";
        window =
            platform->CreateMainWindow(config, [this](Window& w, uint32_t m, WParam wp, LParam lp) {
                log.push_back({&w, m, wp, lp, platform->Now(), 0});
                if (handler) {
                    const LResult r = handler(w, m, wp, lp);
                    if (r != -1) return r;
                }
                return DefWindowProc(w, m, wp, lp);
            });
    }

    // Runs the script to its end (or until the window quits); answers the exit code.
    int Run(const std::string& script) {
        std::string error;
        EXPECT_TRUE(backend->AddScript(script, error)) << error;
        return platform->RunMessageLoop(&ProgramAccelerators());
    }

    std::vector<Message> Messages(uint32_t message) const {
        std::vector<Message> out;
        for (const Message& m : log) {
            if (m.message == message) out.push_back(m);
        }
        return out;
    }

    void ClearLog() { log.clear(); }
};

}  // namespace quendal::platform::test
