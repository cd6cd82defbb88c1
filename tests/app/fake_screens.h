// Screens written for the shell's tests: each records what the shell does to it in a shared
// log, paints itself in one flat colour, and answers the codes a test assigns to key releases.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless.h"

namespace quendal::app::test {

using namespace platform;

// Lets a test run the real App on a headless backend with fake screens and see afterwards what
// reached them, and in what order. ShellRun builds the backend, the platform and the factories;
// the screens made by those factories write into its one ShellLog. Messages to the table and the
// menu go through FakeBehaviour, which logs them, offers them to the test's hook and then answers
// itself. The two flat colours differ, so one pixel tells which screen was painted last.
inline constexpr Colour kMenuColour = Rgb(0x11, 0x22, 0x88);
inline constexpr Colour kTableColour = Rgb(0x22, 0x88, 0x11);

struct ShellLog {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    // The whole text must match: "table msg 5" is not found by "table msg".
    bool Has(const std::string& e) const {
        for (const std::string& s : events) {
            if (s == e) return true;
        }
        return false;
    }
    // Position of the first event equal to `e`, -1 when absent.
    int IndexOf(const std::string& e) const {
        // Comparing two positions shows which event came first; -1 sorts before every real one, so
        // presence needs its own check.
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i] == e) return int(i);
        }
        return -1;
    }
};

// What both fake screens share: the log, key codes answered, and an optional hook.
struct FakeBehaviour {
    std::string name;
    ShellLog* log = nullptr;
    Colour colour = 0;
    std::map<int, ScreenCode> codeForKey;  // key released -> code answered
    // Runs first; answering anything but nullopt-like -2 ends the handling with that code.
    std::function<ScreenCode(Window&, uint32_t, WParam, LParam)> hook;

    ScreenCode Handle(Window& window, uint32_t message, WParam wParam, LParam lParam) {
        // A paint is logged below under its own name, and only if the hook lets it through.
        if (message != WM_PAINT) log->Add(name + " msg " + std::to_string(message));
        if (hook) {
            const ScreenCode c = hook(window, message, wParam, lParam);
            // -2 means "carry on"; 0 is a real answer and ends the handling here, so a hook that
            // only watches must return -2.
            if (c != -2) return c;
        }
        switch (message) {
            case WM_PAINT: {
                log->Add(name + " paint");
                DrawContext dc = window.BeginPaint();
                dc.FillRect(window.ClientRect(), colour);
                window.EndPaint(dc);
                return 0;
            }
            case WM_KEYUP: {
                const auto it = codeForKey.find(int(wParam));
                // A key without an assigned code still counts as handled and answers 0, unlike the
                // messages in the default branch.
                return it == codeForKey.end() ? 0 : it->second;
            }
            default:
                return kNotHandled;
        }
    }
};

class FakeTable : public TableScreenApi {
  public:
    explicit FakeTable(ShellLog& log) {
        b.name = "table";
        b.log = &log;
        b.colour = kTableColour;
        log.Add("table created");
    }
    // The destructor writes to the log, so the log must outlive the screen.
    ~FakeTable() override { b.log->Add("table deleted"); }

    bool Init() override {
        b.log->Add("table init");
        return false;  // the shell goes on regardless
    }
    void NewGame(Window& window, int venue) override {
        b.log->Add("table new game " + std::to_string(venue));
        // Set here and not cleared by any method of this class; a test that wants the game over
        // sets the field itself.
        active = true;
        window.Invalidate();
    }
    void Resume(Window& window) override {
        b.log->Add("table resume");
        window.Invalidate();
    }
    bool GameInProgress() const override { return active; }
    int SoundOn() const override { return soundOn; }
    int GameSpeed() const override { return speed; }
    void SetOptions(int s, int g) override {
        b.log->Add("table options " + std::to_string(s) + " " + std::to_string(g));
        soundOn = s;
        speed = g;
    }
    std::unique_ptr<Screen> CreateVenueStatsPanel() override;
    SaveReport StoreGame() override {
        b.log->Add("table store");
        // Without a function set by the test, the answer is a default SaveReport.
        return store ? store() : SaveReport{};
    }
    std::string StartNotice() const override { return notice; }

    ScreenCode HandleMessage(Window& window, uint32_t message, WParam wParam, LParam lParam,
                             LResult& result) override {
        result = 0;
        return b.Handle(window, message, wParam, lParam);
    }

    FakeBehaviour b;
    // What storing the game answers; nullptr: all stored.
    std::function<SaveReport()> store;
    std::string notice;  // what the files found at the start left to tell
    bool active = false;
    // The table starts with 0 and 3 and the menu with 1 and 1, so options handed from one to the
    // other show up as a change.
    int soundOn = 0;
    int speed = 3;
    bool statsPanelAvailable = true;
};

class FakePanel : public Screen {
  public:
    explicit FakePanel(ShellLog& log) : log_(log) { log_.Add("panel created"); }
    ~FakePanel() override { log_.Add("panel deleted"); }
    ScreenCode HandleMessage(Window&, uint32_t, WParam, LParam, LResult& result) override {
        result = 0;
        return kNotHandled;
    }

  private:
    ShellLog& log_;
};

// Defined down here because make_unique needs the complete FakePanel, and inline because a header
// may be included in several source files.
inline std::unique_ptr<Screen> FakeTable::CreateVenueStatsPanel() {
    if (!statsPanelAvailable) return nullptr;
    return std::make_unique<FakePanel>(*b.log);
}

class FakeMenu : public MenuScreenApi {
  public:
    explicit FakeMenu(ShellLog& log) {
        b.name = "menu";
        b.log = &log;
        b.colour = kMenuColour;
        log.Add("menu created");
    }
    ~FakeMenu() override { b.log->Add("menu deleted"); }

    bool Init() override {
        b.log->Add("menu init");
        return true;
    }
    void SetGameInProgress(bool inProgress) override {
        b.log->Add(std::string("menu game in progress ") + (inProgress ? "1" : "0"));
    }
    void SetOptions(int s, int g) override {
        b.log->Add("menu options " + std::to_string(s) + " " + std::to_string(g));
        soundOn = s;
        speed = g;
    }
    int SoundOption() const override { return soundOn; }
    int SpeedOption() const override { return speed; }
    void ShowChild(std::unique_ptr<Screen> panel, Window&) override {
        b.log->Add("menu shows child");
        // The menu owns the panel from here on. A panel shown earlier is deleted by this
        // assignment, and one still held goes after the menu's own "menu deleted" entry, as
        // members are destroyed after the destructor's body.
        child = std::move(panel);
    }

    ScreenCode HandleMessage(Window& window, uint32_t message, WParam wParam, LParam lParam,
                             LResult& result) override {
        result = 0;
        return b.Handle(window, message, wParam, lParam);
    }

    FakeBehaviour b;
    int soundOn = 1;
    int speed = 1;
    std::unique_ptr<Screen> child;
};

// One run of the shell on the headless backend with the fake screens.
struct ShellRun {
    // Declared first and so destroyed last: screens that go down with the app or the platform can
    // still write their last entries.
    ShellLog log;
    // Not owned: the platform holds the backend, so this pointer is good as long as the platform
    // is.
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Platform> platform;
    FakeTable* table = nullptr;
    FakeMenu* menu = nullptr;
    bool anotherCopy = false;
    int copyChecks = 0;
    // Adjust the screens as soon as they exist (before anything reaches them).
    std::function<void(FakeTable&)> setUpTable;
    std::function<void(FakeMenu&)> setUpMenu;
    bool factoryMenu = true;  // false: the menu cannot be made
    // Declared after the platform it refers to, so it is destroyed before it.
    std::unique_ptr<App> app;

    // The size counts only for the backend made here; a custom backend brings its own.
    explicit ShellRun(Size screen = {240, 320}, std::unique_ptr<HeadlessBackend> custom = nullptr) {
        std::unique_ptr<HeadlessBackend> b =
            custom ? std::move(custom) : std::make_unique<HeadlessBackend>(screen);
        // The plain pointer is taken before the move, which leaves b empty.
        backend = b.get();
        platform = std::make_unique<Platform>(std::move(b));
        ScreenFactory f;
        // The functions keep the address of this ShellRun, so the object must stay where it was
        // made.
        f.table = [this](Platform&) {
            auto t = std::make_unique<FakeTable>(log);
            table = t.get();
            if (setUpTable) setUpTable(*t);
            return t;
        };
        // The return type is spelled out because the two returns, nullptr and a FakeMenu pointer,
        // would not give one type by themselves.
        f.menu = [this]() -> std::unique_ptr<MenuScreenApi> {
            if (!factoryMenu) return nullptr;
            auto m = std::make_unique<FakeMenu>(log);
            menu = m.get();
            if (setUpMenu) setUpMenu(*m);
            return m;
        };
        ShellOptions o;
        o.makerWebAddress = L"www.example.org";
        // The field is read at each call and not when the options are built, so a test can set
        // anotherCopy after making the ShellRun.
        o.anotherCopyRunning = [this] {
            ++copyChecks;
            log.Add("copy check");
            return anotherCopy;
        };
        o.beforeWindow = [this] { log.Add("before window"); };
        app = std::make_unique<App>(*platform, f, o);
    }

    int Run(const std::string& script) {
        std::string error;
        // A script that is not accepted marks the test as failed, but the run goes on.
        EXPECT_TRUE(backend->AddScript(script, error)) << error;
        const int code = app->Run();
        // The screens are gone now; forget the pointers.
        table = nullptr;
        menu = nullptr;
        return code;
    }

    // The backend outlives the screens, so the last picture can still be read after Run has
    // returned.
    Colour ShownAt(int x, int y) const { return backend->Screen().GetPixel(x, y); }
};

}  // namespace quendal::app::test
