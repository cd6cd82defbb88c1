#include "tests/app/demo/demo_screens.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/resource_entry.h"
#include "progress/paths.h"

namespace quendal::app::demo {

using namespace platform;

namespace {

// Pen messages pack x into the low word of lParam and y into the high word.
Point PenPoint(LParam lParam) {
    return {LowWord(WParam(lParam)), HighWord(WParam(lParam))};
}

// Created on the first call and kept by the static, so callers must not delete it. The result is
// null if the font could not be made.
const Font* DemoFont() {
    static const std::unique_ptr<Font> font = Font::Create({L"Verdana", 13, 700});
    return font.get();
}

void Label(DrawContext& dc, std::wstring_view text, const Rect& r, uint32_t align = DT_CENTER) {
    // Without a font the text is left out, but the coloured areas around it are still painted, and
    // those are what a test looks for.
    if (!DemoFont()) return;
    dc.SelectFont(DemoFont());
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColour(Rgb(0xFF, 0xFF, 0xFF));
    dc.DrawText(text, r, align | DT_VCENTER | DT_SINGLELINE);
    // Deselects the shared font so that the context does not keep it after the label is drawn.
    dc.SelectFont(nullptr);
}

// The statistics panel the table hands to the menu: closed by a tap on it or Enter (230).
class DemoStatsPanel : public Screen {
  public:
    ScreenCode HandleMessage(Window&, uint32_t message, WParam wParam, LParam lParam,
                             LResult& result) override {
        result = 0;
        if (message == WM_LBUTTONDOWN) {
            const Point p = PenPoint(lParam);
            pressed_ = kStatsPanel.Contains(p.x, p.y);
            return 0;
        }
        if (message == WM_LBUTTONUP) {
            const Point p = PenPoint(lParam);
            // A tap closes the panel if the pen went down and came up inside it; sliding in or out
            // of it does nothing.
            const bool hit = pressed_ && kStatsPanel.Contains(p.x, p.y);
            pressed_ = false;
            return hit ? 230 : 0;
        }
        if (message == WM_KEYUP) return wParam == WParam(VK_RETURN) ? 230 : 0;
        return kNotHandled;
    }
    void Paint(DrawContext& dc) override {
        dc.FillRect(kStatsPanel, kStatsPanelColour);
        Label(dc, L"Statistics", kStatsPanel);
    }
    void GetRect(Rect& rect) const override { rect = kStatsPanel; }

  private:
    bool pressed_ = false;
};

class DemoTable : public TableScreenApi {
  public:
    explicit DemoTable(const Session& session)
        : data_(session.data), match_{nullptr, Match::Storage::Files, session} {}
    ~DemoTable() override {
        // Stands for storing the game: proves the table is deleted however the program ends.
        const std::filesystem::path path = ProgramFilePath(data_, "shell-demo-closed.txt");
        // With no path, or a file that will not open, the note is skipped quietly, as a destructor
        // has no caller to report to.
        if (path.empty()) return;
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            std::fprintf(f, "closed in order after %d taps\n", taps_);
            std::fclose(f);
        }
    }

    bool Init() override { return true; }
    void NewGame(Window& window, int venue) override {
        venue_ = venue;
        // The mask keeps the index within the four colours, so venue 5 takes colour 1, while the
        // label and the match get the number as passed.
        background_ = kVenueColours[venue & 3];
        match_.StartMatch(venue);
        window.Invalidate();
    }
    void Resume(Window& window) override { window.Invalidate(); }
    bool GameInProgress() const override { return match_.active != 0; }
    int SoundOn() const override { return soundOn_; }
    int GameSpeed() const override { return speed_; }
    void SetOptions(int soundOn, int gameSpeed) override {
        soundOn_ = soundOn;
        speed_ = gameSpeed;
    }
    std::unique_ptr<Screen> CreateVenueStatsPanel() override {
        return std::make_unique<DemoStatsPanel>();
    }
    SaveReport StoreGame() override { return match_.SaveAll(); }

    ScreenCode HandleMessage(Window& window, uint32_t message, WParam wParam, LParam lParam,
                             LResult& result) override {
        result = 0;
        switch (message) {
            case WM_PAINT: {
                DrawContext dc = window.BeginPaint();
                dc.FillRect(window.ClientRect(), background_);
                Label(dc, L"Table, venue " + std::to_wstring(venue_), {0, 20, 240, 40});
                dc.FillRect(kMenuButton, kMenuButtonColour);
                Label(dc, L"Menu", kMenuButton);
                window.EndPaint(dc);
                return 0;
            }
            case WM_LBUTTONDOWN:
                down_ = PenPoint(lParam);
                return 0;
            case WM_LBUTTONUP: {
                const Point p = PenPoint(lParam);
                // Both ends of the tap must be on the button. A release on it after a press
                // elsewhere goes on to the code below and counts as an ordinary tap.
                if (kMenuButton.Contains(p.x, p.y) && kMenuButton.Contains(down_.x, down_.y)) {
                    return 103;
                }
                if (p.x < 240 && p.y < 320) {
                    ++taps_;
                    // Drawn straight to the window and not remembered, so the next WM_PAINT covers
                    // the mark with the background. The context must be released again, as done
                    // below.
                    DrawContext dc = window.GetDC();
                    // The right and bottom edges are exclusive, hence the + 1: a tap at 100, 200
                    // fills columns 97 to 103 and rows 197 to 203.
                    dc.FillRect({p.x - kMarkHalf, p.y - kMarkHalf, p.x + kMarkHalf + 1,
                                 p.y + kMarkHalf + 1},
                                kMarkColour);
                    window.ReleaseDC(dc);
                    if (soundOn_)
                        window.GetPlatform().PlaySound(kTapSound, platform::Playback::Background);
                }
                return 0;
            }
            case WM_KEYUP:
                if (wParam == WParam(VK_RETURN)) return 103;
                // The range test must come before the subtraction, whose result is used as an
                // index into four colours.
                if (wParam >= WParam(VK_APP1) && wParam <= WParam(VK_APP4)) {
                    background_ = kHardwareKeyColours[wParam - VK_APP1];
                    window.Invalidate();
                }
                return 0;
            default:
                return kNotHandled;
        }
    }

  private:
    // A real match, read from and stored to the player's files like the game's own, so that
    // the program's storing can be tried out (a new game starts a match; nothing is played).
    DataFolder data_;
    Match match_;
    int venue_ = 0;
    Colour background_ = kVenueColours[0];
    int soundOn_ = 1;
    int speed_ = 1;
    int taps_ = 0;
    // Starts outside the window, so a release with no press before it cannot pass for a tap on the
    // Menu button.
    Point down_{-1, -1};
};

class DemoMenu : public MenuScreenApi {
  public:
    bool Init() override { return true; }
    void SetGameInProgress(bool inProgress) override { inProgress_ = inProgress; }
    void SetOptions(int soundOn, int gameSpeed) override {
        soundOn_ = soundOn;
        speed_ = gameSpeed;
    }
    int SoundOption() const override { return soundOn_; }
    int SpeedOption() const override { return speed_; }
    void ShowChild(std::unique_ptr<Screen> panel, Window& window) override {
        // Takes ownership; a panel that was still open is destroyed here.
        child_ = std::move(panel);
        window.Invalidate();
    }

    ScreenCode HandleMessage(Window& window, uint32_t message, WParam wParam, LParam lParam,
                             LResult& result) override {
        result = 0;
        // Painting is handled before the child is asked, because Draw paints the menu and then the
        // child over it in one context.
        if (message == WM_PAINT) {
            DrawContext dc = window.BeginPaint();
            Draw(dc);
            window.EndPaint(dc);
            return 0;
        }
        if (child_) {
            const ScreenCode code = child_->HandleMessage(window, message, wParam, lParam, result);
            // Zero or less leaves the panel open; a positive code closes it. Deleting it here,
            // after its handler has returned, keeps it from being destroyed inside its own method.
            if (code <= 0) return code;
            child_.reset();
            window.Invalidate();
            // 230 concerns the panel alone, so it ends here and the menu stays; another positive
            // code is passed on to the caller.
            return code == 230 ? 0 : code;
        }
        switch (message) {
            case WM_LBUTTONDOWN:
                pressed_ = ItemAt(PenPoint(lParam));
                return 0;
            case WM_LBUTTONUP: {
                // Press and release must hit the same item: down on New game (1) and up on Exit
                // (4) gives 0, which Activate turns into code 0, no action.
                const int item = ItemAt(PenPoint(lParam)) == pressed_ ? pressed_ : 0;
                pressed_ = 0;
                return Activate(item);
            }
            case WM_KEYUP:
                if (wParam == WParam(VK_RETURN)) return Activate(1);
                return 0;
            default:
                return kNotHandled;
        }
    }

  private:
    int ItemAt(Point p) const {
        if (kNewGameBand.Contains(p.x, p.y)) return 1;
        // Continue can be hit while a game is in progress; otherwise a tap there finds nothing,
        // matching the dimmed colour in Draw.
        if (inProgress_ && kContinueBand.Contains(p.x, p.y)) return 2;
        if (kStatsBand.Contains(p.x, p.y)) return 3;
        if (kExitBand.Contains(p.x, p.y)) return 4;
        return 0;
    }
    static ScreenCode Activate(int item) {
        // Indexed by ItemAt's numbers, so the order here must follow them: 1 New game, 2 Continue,
        // 3 Statistics, 4 Exit.
        static constexpr ScreenCode kCodes[] = {0, 141, 104, 105, 101};
        return kCodes[item];
    }
    void Draw(DrawContext& dc) const {
        dc.FillRect({0, 0, 240, 320}, kMenuBackground);
        Label(dc, L"Shell demo", {0, 30, 240, 50});
        dc.FillRect(kNewGameBand, kNewGameColour);
        Label(dc, L"New game", kNewGameBand);
        dc.FillRect(kContinueBand, inProgress_ ? kContinueColour : kDimmedColour);
        Label(dc, L"Continue", kContinueBand);
        dc.FillRect(kStatsBand, kStatsColour);
        Label(dc, L"Statistics", kStatsBand);
        dc.FillRect(kExitBand, kExitColour);
        Label(dc, L"Exit", kExitBand);
        if (child_) child_->Paint(dc);
    }

    bool inProgress_ = false;
    int soundOn_ = 1;
    int speed_ = 1;
    int pressed_ = 0;
    std::unique_ptr<Screen> child_;
};

// A short, soft two-tone chime, made here so the demo needs none of the game's resources.
std::vector<unsigned char> MakeChime() {
    const int rate = 22050;
    // 120 milliseconds make 22050 * 120 / 1000 = 2646 samples; at two bytes each, plus the 44-byte
    // header, the buffer is 5336 bytes.
    const int count = rate * 120 / 1000;
    std::vector<unsigned char> data(44 + size_t(count) * 2);
    // WAVE numbers are little-endian, so the bytes are written lowest first whatever the machine's
    // own order.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        data[at] = uint8_t(v);
        data[at + 1] = uint8_t(v >> 8);
    };
    std::copy_n("RIFF", 4, data.begin());
    // The RIFF size leaves out its own tag and size field: 5336 - 8 = 5328.
    put32(4, uint32_t(data.size() - 8));
    std::copy_n("WAVEfmt ", 8, data.begin() + 8);
    // A 16-byte format block: PCM, one channel, the sample rate, then bytes per second (44100),
    // bytes per sample frame (2) and bits per sample (16). Changing the rate or width means
    // changing the derived fields with it.
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::copy_n("data", 4, data.begin() + 36);
    put32(40, uint32_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // Half a sine wave over the whole length: silent at the start, full at sample 1323 and
        // almost silent at the end, which avoids a click at either edge.
        const double envelope = std::sin(3.14159265358979 * i / count);
        const double f = i < count / 2 ? 660.0 : 880.0;
        const double v = 0.3 * envelope * std::sin(2 * 3.14159265358979 * f * t);
        // The factor 0.3 keeps samples within about 9830 either way, well inside 16 bits.
        put16(44 + size_t(i) * 2, uint16_t(int16_t(v * 32767)));
    }
    return data;
}

// A 32 x 32 icon: a gold coin on a transparent ground.
std::vector<unsigned char> MakeIcon() {
    std::vector<unsigned char> rgba(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The centre lies between pixels 15 and 16, which makes the coin symmetrical in a
            // 32-pixel square.
            const double d = std::hypot(x - 15.5, y - 15.5);
            unsigned char* p = &rgba[size_t(y * 32 + x) * 4];
            // Pixels outside the coin keep the zeros the buffer was filled with, and alpha 0 makes
            // them transparent.
            if (d > 15) continue;
            const bool rim = d > 12;
            p[0] = rim ? 0x8A : 0xE8;
            p[1] = rim ? 0x5A : 0xB8;
            p[2] = rim ? 0x10 : 0x30;
            p[3] = 0xFF;
        }
    }
    return rgba;
}

}  // namespace

std::unique_ptr<TableScreenApi> CreateDemoTable(const Session& session) {
    return std::make_unique<DemoTable>(session);
}

std::unique_ptr<MenuScreenApi> CreateDemoMenu() {
    return std::make_unique<DemoMenu>();
}

void RegisterDemoResources() {
    // The entries point into these two buffers instead of copying them, so all three are static,
    // and the buffers must be built before the table that reads their addresses.
    static const std::vector<unsigned char> chime = MakeChime();
    static const std::vector<unsigned char> icon = MakeIcon();
    static const ResourceEntry entries[] = {
        {101, ResourceKind::Icon, 32, 32, icon.data(), icon.size()},
        {kTapSound, ResourceKind::Wave, 0, 0, chime.data(), chime.size()},
    };
    RegisterResources(entries, std::size(entries));
}

}  // namespace quendal::app::demo
