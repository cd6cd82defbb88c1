// A test screen of the graphics toolkit drawn headless with the program's own pictures and
// written as PNG screenshots, for a person to look at:
//   gfx-screenshots OUTPUT_DIRECTORY
// table.png     the table picture with the action and menu rows in every state and the captions
// options.png   the options panel's choices: selected, focused and normal (the panel shows)
// picker.png    the bet picker: disabled, normal and focused steps, the digit display
// cards.png     all 52 cards at class 0 and at class 3 over the table, faces, strips and backs
// popup-*.png   a roll-down panel half unrolled, opened, with the focus moved, and erased again
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/command_line.h"
#include "gfx/bitmap.h"
#include "gfx/card_images.h"
#include "gfx/number_display.h"
#include "gfx/popup.h"
#include "gfx/sprite_button.h"
#include "gfx/text.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "resources/resources.h"

namespace {

using namespace quendal;
using platform::DrawContext;

// The new-game question: panel 181 with Yes (182) and No (183).
class QuestionPopup : public ButtonPopup {
  public:
    int32_t BitmapId() const override { return 181; }
    platform::Colour KeyColor() const override { return kPanelKey; }
    bool CreateButtons(ButtonGroup& group) override {
        group.AddButton(182, X() + 0, Y() + 114, 182, 0, 0, 0);
        group.AddButton(183, X() + 73, Y() + 114, 183, 0, 0, 0);
        return true;
    }
};

struct Scene {
    explicit Scene(const LabelFonts& labelFonts) : fonts(labelFonts) {}

    const LabelFonts& fonts;
    Bitmap table;
    ButtonGroup actions{&fonts};
    ButtonGroup menu{&fonts};
    std::unique_ptr<SpriteButton> blinds;
    std::unique_ptr<SpriteButton> pot;
    CardImageSet large{0};
    CardImageSet small{3};
    std::unique_ptr<Popup> child;

    bool Init() {
        if (!table.LoadFromResource(112) || !large.Load() || !small.Load()) return false;
        for (SpriteButton* b : {actions.AddButton(1, 3, 300, 146, 145, 145, 0, L"Deal"),
                                actions.AddButton(2, 50, 300, 148, 147, 147, 0, L"Call $20"),
                                actions.AddButton(3, 145, 300, 146, 145, 145, 0, L"Raise"),
                                actions.AddButton(4, 192, 300, 146, 145, 145, 0, L"All In"),
                                menu.AddButton(5, 3, 284, 146, 145, 145, 0, L"Menu"),
                                menu.AddButton(6, 192, 284, 146, 145, 145, 0, L"Stats")}) {
            b->SetTransparent(kTableKey);
        }
        actions.FocusButton(1, nullptr, nullptr, 0, 0);  // Focused
        actions.EnableButton(3, false);                  // Disabled; 2 stays Normal
        actions.Find(4)->SetState(ButtonState::Hidden, nullptr);
        blinds = std::make_unique<SpriteButton>(7, 50, 284, 149, 149, 149, 0, L"Blinds: $10 - $20",
                                                &fonts);
        pot = std::make_unique<SpriteButton>(8, 50, 264, 149, 149, 149, 0, L"Pot: $120", &fonts);
        pot->SetBold(true);
        for (SpriteButton* b : {blinds.get(), pot.get()}) b->SetTransparent(kTableKey);
        return true;
    }

    void PaintTable(DrawContext& dc, bool recapture) {
        table.Draw(dc, 0, 0);
        actions.PaintAll(dc);
        menu.PaintAll(dc);
        blinds->Paint(dc, recapture);
        pot->Paint(dc, recapture);
        // A board of five with the human's two cards and two opponents' hands.
        const Card board[5] = {{3, 1, 1}, {0, 12, 1}, {1, 4, 1}, {2, 0, 1}, {0, 2, 1}};
        for (int i = 0; i < 5; ++i) large.DrawFace(dc, 42 + i * 32, 130, board[i]);
        large.DrawFaceStrip(dc, 90, 215, Card{1, 3, 1});
        large.DrawFace(dc, 110, 215, Card{2, 9, 1});
        small.DrawBack(dc, 30, 95);
        small.DrawBack(dc, 42, 95);
        small.DrawFaceStrip(dc, 180, 95, Card{3, 0, 1});
        small.DrawFace(dc, 192, 95, Card{0, 0, 1});
    }
};

// Writes the picture, and beside it a copy three times larger ("-x3") for looking at details.
bool WriteShot(const platform::Image& image, const std::string& path) {
    platform::Image large(image.Width() * 3, image.Height() * 3);
    DrawContext dc = DrawContext::ForImage(large);
    dc.CopyStretched(0, 0, large.Width(), large.Height(), image, 0, 0, image.Width(),
                     image.Height());
    const std::string largePath = path.substr(0, path.size() - 4) + "-x3.png";
    if (!platform::WritePng(image, path) || !platform::WritePng(large, largePath)) {
        std::fprintf(stderr, "gfx-screenshots: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

bool Shot(platform::Window& window, const std::string& path) {
    return WriteShot(window.Framebuffer(), path);
}

}  // namespace

int main(int argc, char** argv) {
    quendal::CommandLine line;
    line.program = "gfx-screenshots";
    line.synopsis = "OUTPUT_DIRECTORY";
    line.about =
        "Draws a test screen of the graphics toolkit with the game's pictures and writes it as\n"
        "PNG files (each also three times larger) into OUTPUT_DIRECTORY, made when missing.\n";
    line.maxOperands = 1;
    const quendal::CommandLineResult parsed = quendal::ParseCommandLine(line, argc, argv);
    if (const int code = quendal::FinishCommandLine(line, parsed); code >= 0) return code;
    if (parsed.operands.size() != 1) {
        std::fprintf(stderr, "gfx-screenshots: one folder is needed\n%s",
                     quendal::Usage(line).c_str());
        return 2;
    }
    const std::string& folder = parsed.operands[0];
    // Never the root folder by accident: an empty name is refused, not taken as "/".
    if (folder.empty()) {
        std::fprintf(stderr, "gfx-screenshots: the folder name is empty\n");
        return 2;
    }
    std::error_code made, looked;
    std::filesystem::create_directories(folder, made);
    if (!std::filesystem::is_directory(folder, looked)) {
        const std::error_code& why = made ? made : looked;
        std::fprintf(stderr, "gfx-screenshots: cannot use '%s' as a folder%s%s\n", folder.c_str(),
                     why ? ": " : " (it is a file)", why ? why.message().c_str() : "");
        return 2;
    }
    const std::string dir = folder + "/";
    RegisterQuendalResources();
    LabelFonts fonts;
    if (!fonts.Create()) {
        std::fprintf(stderr, "gfx-screenshots: no label fonts\n");
        return 1;
    }
    auto backendOwner = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend* backend = backendOwner.get();
    platform::Platform plat(std::move(backendOwner));

    Scene scene(fonts);
    if (!scene.Init()) {
        std::fprintf(stderr, "gfx-screenshots: resources missing\n");
        return 1;
    }
    bool recapture = true;
    platform::WindowConfig config;
    config.title = L"gfx shots";
    platform::Window* window = plat.CreateMainWindow(
        config,
        [&](platform::Window& w, uint32_t m, platform::WParam wp,
            platform::LParam lp) -> platform::LResult {
            if (m == platform::WM_PAINT) {
                DrawContext dc = w.BeginPaint();
                scene.PaintTable(dc, recapture);
                recapture = false;
                if (scene.child) scene.child->Paint(dc);
                w.EndPaint(dc);
                return 0;
            }
            if (scene.child) {
                platform::LResult result = 0;
                const ScreenCode code = scene.child->HandleMessage(w, m, wp, lp, result);
                if (code > 0) {
                    scene.child.reset();
                    return 0;
                }
                if (code == 0) return result;
            }
            if (m == platform::WM_TIMER) w.KillTimer(uint32_t(wp));
            return platform::DefWindowProc(w, m, wp, lp);
        });
    if (!window) return 1;
    bool ok = Shot(*window, dir + "table.png");

    // The panels' buttons in every state over their panel pictures.
    {
        DrawContext dc = window->GetDC();
        scene.table.Draw(dc, 0, 0);
        Bitmap options, picker;
        options.LoadFromResource(187);
        picker.LoadFromResource(223);
        options.DrawTransparent(dc, 45, 65, kPanelKey);
        ButtonGroup choices;
        choices.AddButton(188, 45 + 23, 65 + 51, 188, 0, 0, 189)
            ->SetState(ButtonState::Selected, nullptr);
        choices.AddButton(190, 45 + 89, 65 + 51, 190, 0, 0, 191);  // Normal: the panel shows
        choices.AddButton(192, 45 + 26, 65 + 111, 192, 0, 0, 193);
        choices.AddButton(194, 45 + 51, 65 + 111, 194, 0, 0, 195)
            ->SetState(ButtonState::Selected, nullptr);
        choices.AddButton(196, 45 + 76, 65 + 111, 196, 0, 0, 197)
            ->SetState(ButtonState::Focused, nullptr);
        choices.AddButton(198, 45 + 101, 65 + 111, 198, 0, 0, 199);
        choices.AddButton(200, 45 + 0, 65 + 144, 200, 0, 0, 0)
            ->SetState(ButtonState::Focused, nullptr);
        choices.PaintAll(dc);
        window->ReleaseDC(dc);
        ok = Shot(*window, dir + "options.png") && ok;
        dc = window->GetDC();
        scene.table.Draw(dc, 0, 0);
        picker.DrawTransparent(dc, 45, 86, kPanelKey);
        ButtonGroup steps;
        steps.AddButton(215, 45 + 3, 86 + 48, 215, 214, 0, 215)->SetEnabled(false);
        steps.AddButton(217, 45 + 40, 86 + 48, 217, 216, 0, 217)->SetEnabled(false);
        steps.AddButton(219, 45 + 75, 86 + 48, 219, 218, 0, 219);
        steps.AddButton(221, 45 + 110, 86 + 48, 221, 220, 0, 221)
            ->SetState(ButtonState::Focused, nullptr);
        steps.AddButton(222, 45 + 0, 86 + 96, 222, 0, 0, 0);
        steps.PaintAll(dc);
        NumberDisplay amount(&picker, 45, 86);
        amount.Show(dc, 1250);
        window->ReleaseDC(dc);
        ok = Shot(*window, dir + "picker.png") && ok;
    }

    // Every card at both sizes: faces in rows by suit, each row's cards overlapping as strips.
    {
        DrawContext dc = window->GetDC();
        scene.table.Draw(dc, 0, 0);
        for (int suit = 0; suit < 4; ++suit) {
            for (int rank = 0; rank < 13; ++rank) {
                const Card card{suit, rank, 1};
                const int x = 4 + rank * 17, y = 4 + suit * 46;
                if (rank < 12) {
                    scene.large.DrawFaceStrip(dc, x, y, card);
                } else {
                    scene.large.DrawFace(dc, x, y, card);
                }
                scene.small.DrawFace(dc, 4 + rank * 18, 192 + suit * 28, card);
            }
        }
        window->ReleaseDC(dc);
        ok = Shot(*window, dir + "cards.png") && ok;
    }

    // The roll-down panel over the table screen.
    window->Invalidate();
    window->Update();
    scene.child = std::make_unique<QuestionPopup>();
    if (!scene.child->Create(*window)) return 1;
    // Each step lets the script run (virtual time, keys) and then takes what the player sees.
    const auto step = [&](const char* script, const char* name) {
        std::string error;
        if (!backend->AddScript(script, error)) {
            std::fprintf(stderr, "gfx-screenshots: %s\n", error.c_str());
            return false;
        }
        plat.RunMessageLoop(nullptr);
        return WriteShot(backend->Screen(), dir + name);
    };
    ok = step("wait 30\n", "popup-half.png") && ok;  // 6 ticks: 90 of 170 pixels
    ok = step("wait 100\n", "popup-open.png") && ok;
    ok = step("key 39\n", "popup-focus-moved.png") && ok;
    ok = step("key 13\n", "popup-erased.png") && ok;
    return ok ? 0 : 1;
}
