// What the shell needs of its two full screens beyond the Screen interface. The table screen
// owns the game (its match, options and records); the menu keeps a copy of the two options
// while its options panel is open and hosts the panels opened from it.
#pragma once

#include <memory>

#include "gfx/screen.h"
#include "progress/match_storage.h"
#include "progress/save_report.h"
#include "progress/session.h"
#include "progress/sound.h"
#include "ui/screen_codes.h"

namespace quendal {

class TableScreenApi : public Screen {
  public:
    // Loads pictures, fonts and buttons; the shell goes on whatever it answers.
    virtual bool Init() = 0;
    // Starts a new game of the given kind (0 Local Bar, 1 Card Room, 2 Vegas, 3 a tournament)
    // and shows it.
    virtual void NewGame(platform::Window& window, int venue) = 0;
    // Shows the game in progress again, after the menu.
    virtual void Resume(platform::Window& window) = 0;
    // Whether a game is in progress (the match's active flag).
    virtual bool GameInProgress() const = 0;
    // The game's two options, as stored with it.
    virtual int SoundOn() const = 0;
    virtual int GameSpeed() const = 0;
    virtual void SetOptions(int soundOn, int gameSpeed) = 0;
    // The statistics-by-venue panel for the game's records, for the menu to host; nullptr when
    // there is none to show.
    virtual std::unique_ptr<Screen> CreateVenueStatsPanel() = 0;
    // Stores the game now (the match's SaveAll), before the shell deletes the screen, and says
    // what could not be stored and why; the shell tells the player.
    virtual SaveReport StoreGame() = 0;
    // What the player must hear of the files found at the start (see Match::StartNotice).
    virtual std::string StartNotice() const { return {}; }
};

class MenuScreenApi : public Screen {
  public:
    // Loads its picture and items; the shell goes on whatever it answers.
    virtual bool Init() = 0;
    // Enables or disables Continue Game. Draws nothing: the shell repaints afterwards.
    virtual void SetGameInProgress(bool inProgress) = 0;
    // The two options the menu holds for its options panel.
    virtual void SetOptions(int soundOn, int gameSpeed) = 0;
    virtual int SoundOption() const = 0;
    virtual int SpeedOption() const = 0;
    // Hands the menu a panel to show as its child: the menu creates it on the window and, if
    // that works, replaces any child with it; otherwise the panel is dropped.
    virtual void ShowChild(std::unique_ptr<Screen> panel, platform::Window& window) = 0;
};

// The game's two full screens. The table screen's match plays its sounds through `player` (null:
// silence) and reads and writes the player's files (where the session says) unless `storage`
// says NoFiles.
std::unique_ptr<TableScreenApi> MakeTableScreen(SoundPlayer* player,
                                                MatchStorage storage = MatchStorage::Files,
                                                const Session& session = Session());
std::unique_ptr<MenuScreenApi> MakeMainMenu();

}  // namespace quendal
