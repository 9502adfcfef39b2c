#pragma once
#include "platform/Form.h"
#include "platform/MediaPlayer.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "state/GameState.h"

#include <cstdint>
#include <string>

namespace zarvok {

// The size of the form's picture, in pixels.
inline constexpr int ClientWidth = 626;
inline constexpr int ClientHeight = 489;

// The window as the game's designer laid it out: caption, first place, picture size, error box.
extern const TFormDesign Form1Design;

// The game's window. Its methods are defined across the subsystem folders: app/ (start-up,
// scheduler, commands), state/ (levels file, set-up, walls), player/, enemies/ and ui/.
class TForm1 : public TForm {
  public:
    explicit TForm1(PlatformServices services);

    GameState S; // the whole game state
    TTimer Timer1;
    TMediaPlayer MediaPlayer1;

    // Event handlers
    void FormCreate() override;
    void FormPaint() override;
    void FormDeactivate() override;
    void FormKeyDown(std::uint16_t& key) override;
    void FormMouseDown(int button, int x, int y) override;
    void Timer1Timer();
    TTimer* FormTimer() override { return &Timer1; }

    // Start-up (app/)
    void run01();
    void hwTimerGetCounter();
    // Tick scheduler and commands (app/)
    void run19();
    void run08();
    void toggleSound();
    void stopOrQuit();
    void newGame();
    enum class LevelStep { Up, Down, UpWrapping };
    void changeLevel(LevelStep step);

    // Game state and levels (state/)
    void run27();
    void run02();
    void run03();
    void run22();
    void run16();
    void drawWallSquare(int row, int col);

    // Player (player/)
    void steeringStep();
    void run09();
    void run10();
    void run11();
    void run17();
    void run18();
    void run20();
    void run21();

    // Enemies (enemies/)
    void run04();
    void run05();
    void run06();
    void run28();
    void run12();
    void run13();
    void run14();
    void run15();
    void run24();

    // Presentation and timing (ui/)
    void run26();
    void run07();
    void run29();

    PlatformServices& services() { return services_; }

  private:
    PlatformServices services_;
};

// Helpers shared by the form's methods.
std::string currentDirectory();
// Draws the player's picture for PlayerDir at its place; nothing while it has no direction.
void drawPlayerTank(TForm1& form);
// The sound line of the panel: "S - sound " with "on  " or "off ".
std::string soundLine(std::uint8_t soundOn);
// Opens a sound (and plays it when asked). A sound that cannot be opened is reported and the
// game goes on without it.
void openSound(TForm1& form, const std::string& fileName, bool play);

} // namespace zarvok
