#pragma once
#include "platform/Form.h"
#include "platform/MediaPlayer.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "state/GameState.h"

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
    explicit TForm1(PlatformServices services); // state/Form1.cpp

    GameState S;               // the whole game state (state/GameState.h)
    TTimer Timer1;             // its events run Timer1Timer
    TMediaPlayer MediaPlayer1; // the one sound that is open

    // The handlers a backend runs
    void FormCreate() override;                            // app/Startup.cpp: start-up
    void FormPaint() override;                             // ui/Panel.cpp: repaint, the opening
    void FormDeactivate() override;                        // app/Startup.cpp: ends the program
    void FormKeyDown(std::uint16_t& key) override;         // app/Commands.cpp: keys
    void FormMouseDown(int button, int x, int y) override; // app/Commands.cpp: panel clicks
    void Timer1Timer();                                    // app/Scheduler.cpp: one timer event
    TTimer* FormTimer() override { return &Timer1; }

    // app/: start-up, the scheduler and the commands
    void run01();       // app/Startup.cpp: loads the tank pictures, calibrates the pacing
    void run19();       // app/Scheduler.cpp: one timer event, two sub-steps
    void run08();       // app/Commands.cpp: dispatches the key in KeyCode
    void toggleSound(); // app/Commands.cpp: S and the sound strip
    void stopOrQuit();  // app/Commands.cpp: Esc and the exit strip
    void newGame();     // app/Commands.cpp: Enter and the new-game strip
    enum class LevelStep { Up, Down, UpWrapping };
    void changeLevel(LevelStep step); // app/Commands.cpp: PgUp, PgDn and the level strip
    void showLevelAgain();            // app/Commands.cpp: panel, level read again and set up

    // enemies/
    void run04(); // enemies/EnemyMovement.cpp: the enemy pass
    void run05(); // enemies/EnemyMovement.cpp: draws every enemy
    void run06(); // enemies/EnemyMovement.cpp: marks the enemies' cells
    void run28(); // enemies/EnemyMovement.cpp: the clash test
    void run12(); // enemies/EnemyFire.cpp: the fire decision
    void run13(); // enemies/EnemyFire.cpp: moves the enemy shells
    void run14(); // enemies/EnemyFire.cpp: erases the enemy shells
    void run15(); // enemies/EnemyFire.cpp: the step of enemy shell CurIndex
    void run24(); // enemies/EnemyRemoval.cpp: removes destroyed enemies, victory

    // player/
    void steeringStep(); // player/Steering.cpp: the steering after an arrow key
    void run09();        // player/Steering.cpp: moves and draws the tank
    void run10();        // player/Steering.cpp: the look-ahead
    void run11();        // player/Steering.cpp: marks the tank's cells
    void run20();        // player/PlayerShells.cpp: fires a shell
    void run17();        // player/PlayerShells.cpp: moves the player's shells
    void run18();        // player/PlayerShells.cpp: the step of shell CurIndex
    void run21();        // player/PlayerShells.cpp: erases the player's shells

    // ui/: the panel, the clock and the pacing
    void run26();             // ui/Panel.cpp: clears the picture, draws the frame and the panel
    void run07();             // ui/Clock.cpp: the game's start, or its length in seconds
    void run29();             // ui/Clock.cpp: one pacing delay
    void hwTimerGetCounter(); // ui/Clock.cpp: fixes the pacing factor

    // state/: the levels file, set-up, walls and shells
    void run02();                          // state/LevelFile.cpp: reads the settings block
    void run03();                          // state/LevelFile.cpp: reads level Level, sets it up
    void run22();                          // state/LevelSetup.cpp: walls, enemies and the player
    void run16();                          // state/LevelSetup.cpp: redraws every wall
    void drawWallSquare(int row, int col); // state/LevelSetup.cpp: one wall's square
    void run27();                          // state/Shells.cpp: takes every shell out of flight

    PlatformServices& services() { return services_; }

  private:
    PlatformServices services_;
};

} // namespace zarvok
