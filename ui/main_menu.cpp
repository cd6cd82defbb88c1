/*
 * Shows a picture menu and holds at most one child panel over it. HandleMessage paints both itself
 * and gives every other message to the child while there is one; a positive answer closes the
 * child and goes through FromChild, which either keeps it or passes it on to the caller. With no
 * child, keys and taps choose an item and Activate opens a panel or answers a shell code. The
 * sound, the speed and the venue waiting for a confirmation are kept here because the panels they
 * come from are destroyed on answering.
 */
#include "ui/main_menu.h"

#include "gfx/popup.h"
#include "platform/shell_services.h"
#include "ui/new_game_confirmation.h"
#include "ui/options_panel.h"
#include "ui/venue_select.h"

namespace quendal {

using platform::DrawContext;
using platform::Window;

namespace {

// The instructions, a page installed beside the program.
constexpr char kHelpFile[] = "qndl_hlp_home.html";

// This is the one answer in FromChild that asks for no repaint.
constexpr int32_t kVenueStatsClose = 230;

// One row per menu item, all placed at x = 0. A disabled look of 0 means there is none: Continue
// is the only item that gets disabled here.
struct ItemPlace {
    int32_t id;
    int y;
    int32_t focused;
    int32_t disabled;
};
// The normal looks are part of the menu's picture.
constexpr ItemPlace kItems[] = {
    {MainMenuScreen::kContinue, 83, 105, 106},    {MainMenuScreen::kNewGame, 118, 107, 0},
    {MainMenuScreen::kOptions, 154, 108, 0},      {MainMenuScreen::kStatistics, 189, 109, 0},
    {MainMenuScreen::kInstructions, 226, 110, 0}, {MainMenuScreen::kExit, 262, 111, 0},
};

}  // namespace

MainMenuScreen::MainMenuScreen() = default;

MainMenuScreen::~MainMenuScreen() = default;

bool MainMenuScreen::Init() {
    auto background = std::make_unique<Bitmap>();
    // Nothing is stored until the picture has loaded. After a failure background_ and items_ stay
    // empty, which DrawMenu and HandleMessage both check for.
    if (!background->LoadFromResource(kBackground)) return false;
    background_ = std::move(background);
    items_ = std::make_unique<ButtonGroup>();
    for (const ItemPlace& item : kItems) {
        items_->AddButton(item.id, 0, item.y, item.focused, item.disabled, 0, 0);
    }
    items_->FocusButton(kNewGame, nullptr, nullptr, 0, 0);
    return true;
}

void MainMenuScreen::SetGameInProgress(bool inProgress) {
    inProgress_ = inProgress;
    // Before Init there are no items and only the flag is kept. Init does not apply it to
    // Continue, so this has to be called after Init to enable or disable that item.
    if (!items_) return;
    if (inProgress) {
        // Coming back to a game in progress: going on with it is the likely wish.
        items_->EnableButton(kContinue, true);
        items_->FocusButton(kContinue, nullptr, nullptr, 0, 0);
        return;
    }
    if (!items_->IsButtonActive(kContinue)) return;
    // The focus leaves Continue before it is disabled, so that Return can't pick an item that is
    // no longer on offer.
    if (items_->FocusedId() == kContinue) items_->FocusButton(kNewGame, nullptr, nullptr, 0, 0);
    items_->EnableButton(kContinue, false);
}

void MainMenuScreen::SetOptions(int soundOn, int gameSpeed) {
    // The values wait here until Activate hands them to a new OptionsPanel; one that is already
    // open keeps its own.
    sound_ = soundOn;
    speed_ = gameSpeed;
}

void MainMenuScreen::ShowChild(std::unique_ptr<Screen> panel, Window& window) {
    if (!panel) return;
    // A popup unrolls from here; any other screen is shown as it is.
    if (auto* popup = dynamic_cast<Popup*>(panel.get()); popup && !popup->Create(window)) return;
    child_ = std::move(panel);
}

void MainMenuScreen::DrawMenu(DrawContext& dc) const {
    if (background_) background_->Draw(dc, 0, 0);
    if (items_) items_->PaintAll(dc);
    // The child is painted last so that it lies over the menu.
    if (child_) child_->Paint(dc);
}

ScreenCode MainMenuScreen::Activate(Window& window, int32_t id) {
    switch (id) {
        case kContinue:
            return ShellCode::ContinueGame;
        case kNewGame: {
            auto panel = std::make_unique<VenueSelectPanel>();
            // The panel becomes the child only once it has been created. If that fails, the menu
            // simply goes on taking input.
            if (panel->Create(window, background_.get())) child_ = std::move(panel);
            return kHandled;
        }
        case kOptions: {
            auto panel = std::make_unique<OptionsPanel>(sound_, speed_);
            if (panel->Create(window, background_.get())) child_ = std::move(panel);
            return kHandled;
        }
        case kStatistics:
            return ShellCode::VenueStats;
        case kInstructions:
            platform::OpenProgramFile(window.GetPlatform(), kHelpFile);
            return kHandled;
        case kExit:
            return ShellCode::Exit;
        // Id 0, from a tap that hit nothing or was released elsewhere, ends here and does nothing.
        default:
            return kHandled;
    }
}

ScreenCode MainMenuScreen::FromChild(Window& window, ScreenCode code) {
    if (code == OptionsPanel::kOk) {
        // The choices must be read before the reset below destroys the panel. The cast makes sure
        // the child really is the options panel, as other screens can be shown through ShowChild.
        if (auto* options = dynamic_cast<OptionsPanel*>(child_.get())) {
            sound_ = options->Sound();
            speed_ = options->Speed();
        }
    }
    // The child goes before the switch, so DrawMenu below paints the menu alone and the place is
    // free for the question.
    child_.reset();
    switch (code) {
        case VenueSelectPanel::kBack:
            window.Invalidate();
            return kHandled;
        case VenueSelectPanel::kCardRoom:
        case VenueSelectPanel::kLocalBar:
        case VenueSelectPanel::kTournament:
        case VenueSelectPanel::kVegas:
            // With a game in progress the chosen venue is held back until the question is
            // answered. If the question can't be created, the venue is answered at once, as it is
            // with no game in progress.
            if (inProgress_) {
                // The question unrolls over the menu alone, not over the venue panel just
                // answered: its corners and its erasing show what lies under it.
                DrawContext dc = window.GetDC();
                DrawMenu(dc);
                window.ReleaseDC(dc);
                auto question = std::make_unique<NewGameConfirmation>();
                if (question->Create(window)) {
                    child_ = std::move(question);
                    pendingVenue_ = code;
                    window.Invalidate();
                    return kHandled;
                }
            }
            window.Invalidate();
            return code;
        case NewGameConfirmation::kYes:
            window.Invalidate();
            // Choosing kCardRoom and then Yes answers kCardRoom, so the caller gets the same code
            // with or without the question.
            return pendingVenue_;
        case NewGameConfirmation::kNo:
            pendingVenue_ = 0;
            window.Invalidate();
            return kHandled;
        case kVenueStatsClose:
            // The panel has already put back what lay under it.
            return kHandled;
        default:
            window.Invalidate();
            return code;
    }
}

ScreenCode MainMenuScreen::HandleMessage(Window& window, uint32_t message, platform::WParam wParam,
                                         platform::LParam lParam, platform::LResult& result) {
    result = 0;
    // Painting comes before the child's turn because DrawMenu draws the menu and the child
    // together.
    if (message == platform::WM_PAINT) {
        DrawContext dc = window.BeginPaint();
        DrawMenu(dc);
        window.EndPaint(dc);
        return kHandled;
    }
    if (child_) {
        const ScreenCode code = child_->HandleMessage(window, message, wParam, lParam, result);
        // A code of 0 or below means the child stays open; only a positive one is an answer.
        if (code <= 0) return code;
        return FromChild(window, code);
    }
    if (!items_) {
        // Without its picture the menu has nothing to offer but the shell's own handling.
        return kNotHandled;
    }
    switch (message) {
        case platform::WM_KEYUP:
            switch (int(wParam)) {
                case platform::VK_DOWN:
                    items_->FocusNext(&window, nullptr, 0, 0);
                    return kHandled;
                case platform::VK_UP:
                    items_->FocusPrevious(&window, nullptr, 0, 0);
                    return kHandled;
                case platform::VK_RETURN:
                    return Activate(window, items_->FocusedId());
                // Other key releases are swallowed, while messages of other kinds are passed back
                // as not handled.
                default:
                    return kHandled;
            }
        case platform::WM_LBUTTONDOWN:
            pressed_ = items_->HitTest(platform::LowWord(uintptr_t(lParam)),
                                       platform::HighWord(uintptr_t(lParam)));
            return kHandled;
        case platform::WM_LBUTTONUP: {
            const int32_t hit = items_->HitTest(platform::LowWord(uintptr_t(lParam)),
                                                platform::HighWord(uintptr_t(lParam)));
            // Pressing on New Game and releasing on Exit gives 0, so sliding off an item takes the
            // choice back.
            const int32_t id = hit == pressed_ ? hit : 0;
            pressed_ = 0;
            return Activate(window, id);
        }
        default:
            return kNotHandled;
    }
}

// The screen is handed over before Init has run, so it draws nothing and handles only painting
// until the caller runs it.
std::unique_ptr<MenuScreenApi> MakeMainMenu() {
    return std::make_unique<MainMenuScreen>();
}

}  // namespace quendal
