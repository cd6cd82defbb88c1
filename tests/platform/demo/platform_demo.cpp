// A small program built on the platform layer alone: three buttons with labels, a tap counter,
// a bar that grows on a timer, the focus moved with the arrow keys and Enter. Runs headless:
//   platform-demo --headless --script FILE
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "platform/font.h"
#include "platform/options.h"
#include "platform/platform.h"

namespace {

using namespace quendal::platform;

constexpr uint32_t kBarTimer = 1;
constexpr int kButtonCount = 3;

// State and message handler of the demo window. The fonts must be created before the window,
// because creating the window already sends the first paint. Handlers change the fields and
// invalidate the parts of the window that show them; Paint then rebuilds the picture from the
// fields.
struct Demo {
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;
    int counts[kButtonCount] = {0, 0, 0};
    // Stays within 0 to kButtonCount - 1, as Activate uses it as an index without checking.
    int focused = 0;
    // Button the pen went down on, or -1 when the pen is up or went down beside the buttons.
    int pressed = -1;
    int bar = 0;  // pixels of the bar grown so far
    std::wstring lastKey = L"none";

    // Buttons are 60 wide and start every 70 pixels, at x = 20, 90 and 160, so there are gaps of
    // 10 between them and the last ends at 220 of the 240.
    static Rect ButtonRect(int i) { return Rect::FromSize(20 + i * 70, 200, 60, 30); }
    static Rect BarRect() { return Rect::FromSize(20, 260, 200, 12); }

    // Gives the index of the button under the point, or -1 in the gaps and everywhere else.
    int HitTest(int x, int y) const {
        for (int i = 0; i < kButtonCount; ++i) {
            if (ButtonRect(i).Contains(x, y)) return i;
        }
        return -1;
    }

    void Activate(Window& w, int i) {
        ++counts[i];
        // Covers the three counter lines: they start at 120, 138 and 156, and the last ends at
        // 172, inside this strip of 120 to 180.
        w.Invalidate(Rect::FromSize(0, 120, 240, 60));
        w.Invalidate(ButtonRect(i));
    }

    // Draws the whole picture each time and relies on the context to clip it to the invalid part.
    // Font, text colour and background mode are saved on the first change and put back at the end.
    void Paint(DrawContext& dc) {
        dc.FillRect({0, 0, 240, 320}, Rgb(20, 70, 40));
        const BackgroundMode oldMode = dc.SetBackgroundMode(BackgroundMode::Transparent);
        const Font* oldFont = dc.SelectFont(bold.get());
        const Colour oldColour = dc.SetTextColour(Rgb(255, 220, 120));
        dc.DrawText(L"Platform demo", {0, 20, 240, 40}, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectFont(regular.get());
        dc.SetTextColour(Rgb(255, 255, 255));
        dc.DrawText(L"Tap a button, or use the arrows & Enter", {0, 50, 240, 70},
                    DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        for (int i = 0; i < kButtonCount; ++i) {
            dc.DrawText(L"Button " + std::wstring(quendal::NumberText(i + 1).View()) + L": " +
                            std::wstring(quendal::NumberText(counts[i]).View()) + L" taps",
                        Rect::FromSize(30, 120 + i * 18, 200, 16), DT_SINGLELINE | DT_NOPREFIX);
        }
        dc.DrawText(L"Last key: " + lastKey, {20, 175, 220, 190}, DT_SINGLELINE | DT_NOPREFIX);
        static const wchar_t* const kLabels[kButtonCount] = {L"One", L"Two", L"Three"};
        for (int i = 0; i < kButtonCount; ++i) {
            const Rect r = ButtonRect(i);
            // Fills the full button in the frame colour; the next fill, 2 pixels smaller on each
            // side, leaves only a border of it showing.
            dc.FillRect(r, i == focused ? Rgb(240, 200, 60) : Rgb(90, 90, 110));
            dc.FillRect({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2},
                        i == pressed ? Rgb(40, 40, 60) : Rgb(60, 60, 80));
            // Must be selected before measuring, since the size of a label depends on the font.
            dc.SelectFont(bold.get());
            const Size s = dc.MeasureText(kLabels[i]);
            // Centres the label by halving the space left over: a text 20 wide in a button 60 wide
            // starts 20 pixels in.
            dc.DrawText(kLabels[i],
                        Rect::FromSize(r.left + (r.Width() - s.width) / 2,
                                       r.top + (r.Height() - s.height) / 2, s.width, s.height),
                        DT_NOPREFIX);
        }
        const Rect bar = BarRect();
        dc.FillRect(bar, Rgb(0, 0, 0));
        dc.FillRect(Rect::FromSize(bar.left, bar.top, BarWidth(), bar.Height()), Rgb(80, 160, 255));
        dc.SelectFont(oldFont);
        dc.SetTextColour(oldColour);
        dc.SetBackgroundMode(oldMode);
    }
    int BarWidth() const { return bar; }

    LResult Handle(Window& w, uint32_t message, WParam wParam, LParam lParam) {
        switch (message) {
            case WM_CREATE:
                // At 8 pixels every 50 ms the bar needs 25 ticks, or 1250 ms, to fill its 200
                // pixels.
                w.SetTimer(kBarTimer, 50);
                return 0;
            case WM_PAINT: {
                DrawContext dc = w.BeginPaint();
                Paint(dc);
                w.EndPaint(dc);
                return 0;
            }
            case WM_TIMER:
                // Stops a timer the demo did not set, so that it does not keep firing.
                if (wParam != kBarTimer) {
                    w.KillTimer(uint32_t(wParam));
                    return 0;
                }
                bar += 8;
                // Keeps the bar inside its frame for step sizes that do not divide the width, and
                // ends the timer once nothing is left to grow.
                if (bar >= BarRect().Width()) {
                    bar = BarRect().Width();
                    w.KillTimer(kBarTimer);
                }
                {
                    // Drawn at once on the window, outside painting.
                    DrawContext dc = w.GetDC();
                    // Nothing is invalidated here: a later Paint draws the same length from bar,
                    // so both ways give the same picture.
                    const Rect r = BarRect();
                    dc.FillRect(Rect::FromSize(r.left, r.top, bar, r.Height()), Rgb(80, 160, 255));
                    w.ReleaseDC(dc);
                }
                return 0;
            case WM_LBUTTONDOWN:
                pressed = HitTest(LowWord(uintptr_t(lParam)), HighWord(uintptr_t(lParam)));
                if (pressed >= 0) w.Invalidate(ButtonRect(pressed));
                return 0;
            case WM_LBUTTONUP: {
                const int hit = HitTest(LowWord(uintptr_t(lParam)), HighWord(uintptr_t(lParam)));
                // Only marks the button. Painting comes later from the queue, when pressed is
                // already -1, so the button is drawn released.
                if (pressed >= 0) w.Invalidate(ButtonRect(pressed));
                // Counts only when the pen goes up on the button it went down on. The test for hit
                // >= 0 matters, because a press and a release both beside the buttons give -1
                // twice.
                if (hit >= 0 && hit == pressed) Activate(w, hit);
                pressed = -1;
                return 0;
            }
            case WM_KEYUP:
                if (!(lParam & kKeyPreviousStateBit)) return 0;
                lastKey = quendal::NumberText(int(wParam)).View();
                w.Invalidate({0, 175, 240, 190});
                if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                    // The frame moves, so the button losing the focus and the one gaining it both
                    // need repainting.
                    w.Invalidate(ButtonRect(focused));
                    // Adding kButtonCount - 1 steps left without going below zero: from 0 it gives
                    // (0 + 2) % 3 = 2, and right from 2 gives 0.
                    focused =
                        (focused + (wParam == VK_RIGHT ? 1 : kButtonCount - 1)) % kButtonCount;
                    w.Invalidate(ButtonRect(focused));
                } else if (wParam == VK_RETURN) {
                    Activate(w, focused);
                } else if (wParam == VK_ESCAPE) {
                    // Goes through the queue to default processing, which destroys the window.
                    w.PostMessage(WM_CLOSE, 0, 0);
                }
                return 0;
            case WM_COMMAND:
                // Compares the low word only, as the high word tells where a command came from.
                if (LowWord(wParam) == 40002) w.Destroy();
                return 0;
            default:
                return DefWindowProc(w, message, wParam, lParam);
        }
    }
};

}  // namespace

// Reads the options, builds the headless backend and runs the message loop, whose result becomes
// the exit code. Wrong use and a backend that cannot be made end with 2 and a message on stderr.
int main(int argc, char** argv) {
    PlatformOptions options;
    quendal::CommandLine line;
    line.program = "platform-demo";
    line.synopsis = "--headless --script FILE [OPTION]...";
    line.about =
        "Three buttons, a tap counter and a growing bar on the platform layer alone, driven by\n"
        "the script.\n";
    AddPlatformOptions(line.options, options);
    quendal::CommandLineResult parsed = quendal::ParseCommandLine(line, argc, argv);
    std::string error;
    // The options are checked as a whole only after a clean parse, so the first error is the one
    // reported.
    if (parsed.error.empty() && !CheckPlatformOptions(options, error)) parsed.error = error;
    // A negative code means the program should go on; any other value ends it here.
    if (const int code = quendal::FinishCommandLine(line, parsed); code >= 0) return code;
    if (!options.headless) {
        std::fprintf(stderr, "platform-demo: only --headless is built into this program\n");
        return 2;
    }
    if (options.scriptPath.empty()) {
        // Without a script nothing would ever happen: it would end at once, showing nothing.
        std::fprintf(stderr, "platform-demo: --headless needs --script FILE to drive it\n");
        return 2;
    }
    std::unique_ptr<Backend> backend = CreateHeadlessBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "platform-demo: %s\n", error.c_str());
        return 2;
    }
    Platform platform(std::move(backend));
    Demo demo;
    FontDesc desc;
    demo.regular = Font::Create(desc);
    // Reuses the description, so the two fonts differ in weight alone.
    desc.weight = 700;
    demo.bold = Font::Create(desc);
    WindowConfig config;
    config.title = L"Platform demo";
    // The handler holds demo by reference, so demo has to stay alive while the message loop runs.
    Window* window = platform.CreateMainWindow(
        config,
        [&demo](Window& w, uint32_t m, WParam wp, LParam lp) { return demo.Handle(w, m, wp, lp); });
    if (!window) return 0;
    return platform.RunMessageLoop(&ProgramAccelerators());
}
