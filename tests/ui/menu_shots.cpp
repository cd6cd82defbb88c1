// quendal-menu-shots DIR: the main menu and its panels drawn headless with the real art and
// written as PNG files, each also three times larger: the menu without and with a game, the
// venue choice half unrolled and open, the options as opened and with the keys on each row, and
// the new-game question.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless.h"
#include "platform/png_writer.h"
#include "resources/resources.h"
#include "ui/main_menu.h"

namespace {

using namespace quendal;
using platform::Image;

Image Magnified(const Image& image, int factor) {
    Image out(image.Width() * factor, image.Height() * factor);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            out.SetPixel(x, y, image.GetPixel(x / factor, y / factor));
        }
    }
    return out;
}

struct MenuRun {
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<MainMenuScreen> menu = std::make_unique<MainMenuScreen>();
    std::filesystem::path dir;
    bool ok = true;

    explicit MenuRun(std::filesystem::path folder) : dir(std::move(folder)) {
        auto b = std::make_unique<platform::HeadlessBackend>();
        backend = b.get();
        platform = std::make_unique<platform::Platform>(std::move(b));
        menu->Init();
        platform::WindowConfig config;
        config.title = L"Quendal";
        platform->CreateMainWindow(config, [this](platform::Window& w, uint32_t m,
                                                  platform::WParam wp, platform::LParam lp) {
            platform::LResult result = 0;
            if (menu->HandleMessage(w, m, wp, lp, result) >= 0) return result;
            return platform::DefWindowProc(w, m, wp, lp);
        });
    }

    void Play(const std::string& script) {
        std::string error;
        if (!backend->AddScript(script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ok = false;
            return;
        }
        platform->RunMessageLoop(nullptr);
    }
    void Shot(const std::string& name) {
        const Image& screen = backend->Screen();
        const bool written =
            platform::WritePng(screen, (dir / (name + ".png")).string()) &&
            platform::WritePng(Magnified(screen, 3), (dir / (name + "-3x.png")).string());
        std::printf("%s %s\n", written ? "wrote" : "could not write", name.c_str());
        ok = ok && written;
    }
    void Show(bool game) {
        menu->SetGameInProgress(game);
        platform->MainWindow()->Invalidate();
        Play("");
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "build/shots-menu";
    std::filesystem::create_directories(dir);
    RegisterQuendalResources();
    MenuRun run(dir);

    run.Show(false);
    run.Shot("menu-no-game");
    run.Play("key 40\nkey 40\n");
    run.Shot("menu-statistics-focused");
    run.Show(true);
    run.Shot("menu-game-in-progress");

    // The venue choice: half unrolled (7 ticks), open, the focus on Vegas.
    run.Show(false);
    run.Play("key 13\nwait 35\n");
    run.Shot("venue-unrolling");
    run.Play("wait 50\n");
    run.Shot("venue-open");
    run.Play("key 40\nkey 40\n");
    run.Shot("venue-vegas-focused");
    run.Play("key 38\nkey 38\nkey 38\n");
    run.Shot("venue-back-focused");

    // The question, asked when a game is in progress.
    run.Play("key 13\n");
    run.Show(true);
    run.Play("key 40\nkey 13\nwait 100\nkey 13\nwait 100\n");
    run.Shot("question-no-focused");
    run.Play("key 39\n");
    run.Shot("question-yes-focused");
    run.Play("key 39\nkey 13\n");

    // The options: as opened (sound on, speed 2), the keys on the speed row, on the OK row.
    run.menu->SetOptions(1, 1);
    run.Show(false);
    run.Play("key 40\nkey 13\nwait 30\n");
    run.Shot("options-unrolling");
    run.Play("wait 50\n");
    run.Shot("options-open");
    run.Play("key 39\nkey 40\nkey 39\nkey 39\n");
    run.Shot("options-speed-row");
    run.Play("key 40\n");
    run.Shot("options-ok-row");
    run.Play("key 39\n");
    run.Shot("options-cancel-focused");
    return run.ok ? 0 : 1;
}
