#pragma once
#include "core/services/Services.h"
#include "core/toolkit/Form.h"
#include "core/toolkit/MediaPlayer.h"
#include "core/toolkit/Timer.h"
#include "game/state/GameState.h"

#include <cstdint>

namespace zarvok {

// The size of the form's picture, in pixels.
inline constexpr int ClientWidth = 626;
inline constexpr int ClientHeight = 489;

// The window as the game's designer laid it out: caption, first place, picture size, error box.
extern const TFormDesign Form1Design;

// The game's window, and the index of the game: every member with the file that defines it. The
// methods take no arguments; they hand values to each other through S (see docs/ARCHITECTURE.md).
class TForm1 : public TForm {
  public:
    explicit TForm1(PlatformServices services); // game/state/Form1.cpp

    GameState S;               // the whole game state (game/state/GameState.h)
    TTimer Timer1;             // its events run Timer1Timer
    TMediaPlayer MediaPlayer1; // the one sound that is open

    // The handlers a backend runs
    void FormCreate() override;                    // game/control/Startup.cpp: start-up
    void FormPaint() override;                     // game/ui/Paint.cpp: repaint, the opening
    void FormDeactivate() override;                // game/control/Startup.cpp: ends the program
    void FormKeyDown(std::uint16_t& key) override; // game/control/Commands.cpp: keys
    void FormMouseDown(int button, int x,
                       int y) override; // game/control/Commands.cpp: panel clicks
    void Timer1Timer();                 // game/control/Scheduler.cpp: one timer event
    TTimer* FormTimer() override { return &Timer1; }

    // app/: start-up, the scheduler and the commands
    void run01();       // game/control/Startup.cpp: loads the tank pictures, calibrates the pacing
    void run19();       // game/control/Scheduler.cpp: one timer event, two sub-steps
    void run08();       // game/control/Commands.cpp: dispatches the key in KeyCode
    void toggleSound(); // game/control/Commands.cpp: S and the sound strip
    void stopOrQuit();  // game/control/Commands.cpp: Esc and the exit strip
    void newGame();     // game/control/Commands.cpp: Enter and the new-game strip
    enum class LevelStep { Up, Down, UpWrapping };
    void changeLevel(LevelStep step); // game/control/Commands.cpp: PgUp, PgDn and the level strip
    void showLevelAgain(); // game/control/Commands.cpp: panel, level read again and set up

    // enemies/
    void run04(); // game/enemies/EnemyMovement.cpp: the enemy pass
    void run05(); // game/enemies/EnemyMovement.cpp: draws every enemy
    void run06(); // game/enemies/EnemyMovement.cpp: marks the enemies' cells
    void run28(); // game/enemies/EnemyMovement.cpp: the clash test
    void run12(); // game/enemies/EnemyFire.cpp: the fire decision
    void run13(); // game/enemies/EnemyFire.cpp: moves the enemy shells
    void run14(); // game/enemies/EnemyFire.cpp: erases the enemy shells
    void run15(); // game/enemies/EnemyFire.cpp: the step of enemy shell CurIndex
    void run24(); // game/enemies/EnemyRemoval.cpp: removes destroyed enemies, victory

    // player/
    void steeringStep(); // game/player/Steering.cpp: the steering after an arrow key
    void run09();        // game/player/Steering.cpp: moves and draws the tank
    void run10();        // game/player/Steering.cpp: the look-ahead
    void run11();        // game/player/Steering.cpp: marks the tank's cells
    void run20();        // game/player/PlayerShells.cpp: fires a shell
    void run17();        // game/player/PlayerShells.cpp: moves the player's shells
    void run18();        // game/player/PlayerShells.cpp: the step of shell CurIndex
    void run21();        // game/player/PlayerShells.cpp: erases the player's shells

    // ui/: the panel, the clock and the pacing
    void run26(); // game/ui/Panel.cpp: clears the picture, draws the frame and the panel
    void run07(); // game/ui/Clock.cpp: the game's start, or its length in seconds
    void run29(); // game/ui/Clock.cpp: one pacing delay
    void hwTimerGetCounter(); // game/ui/Clock.cpp: fixes the pacing factor

    // state/: the levels file, set-up, walls and shells
    void run02(); // game/state/LevelFile.cpp: reads the settings block
    void run03(); // game/state/LevelFile.cpp: reads level Level, sets it up
    void run22(); // game/state/LevelSetup.cpp: walls, enemies and the player
    void run16(); // game/state/LevelSetup.cpp: redraws every wall
    void drawWallSquare(int row, int col); // game/state/LevelSetup.cpp: one wall's square
    void run27();                          // game/state/Shells.cpp: takes every shell out of flight

    PlatformServices& services() { return services_; }

  private:
    PlatformServices services_;
};

} // namespace zarvok
