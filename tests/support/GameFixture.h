#pragma once
// A game on the headless backend in a fresh folder: the real pictures and sounds, a levels file
// written by the test, a scripted random source and a fixed clock.
#include "backends/headless/Headless.h"
#include "game/state/Form1.h"
#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zarvok::test {

// The settings block of a levels file.
struct Settings {
    std::string tickInterval = "15";
    std::string fireThreshold = "0.95";
    std::string killBonus = "100";
    std::string enemyHitPoints = "2";
    std::string playerLives = "3";
};

// A level as 11 rows of 11 characters ("0" empty, "1" wall, "2" player, "3" enemy).
using LevelRows = std::vector<std::string>;

// The text of a levels file with these settings and levels (12 lines per level).
std::string levelFileText(const Settings& settings, const std::vector<LevelRows>& levels);

// An open 11 by 11 level with the player start and enemy starts at the given map cells
// (row, column in 2..12) and walls at others.
struct Cell {
    int row;
    int col;
};
LevelRows makeLevel(Cell player, const std::vector<Cell>& enemies,
                    const std::vector<Cell>& walls = {});

// Walls on both sides of column 7 from the top down to row 10: an enemy there can only move up
// and down, in line with a player below it.
std::vector<Cell> columnSevenCorridor();

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the levels file into the game folder.
    void writeLevels(const std::vector<LevelRows>& levels, const Settings& settings = {});
    void writeFile(const std::string& name, const std::string& content);
    // Builds the form and runs start-up (and the first paint with its opening when asked).
    TForm1& start(bool firstPaint = true);
    // Starts a game as the Enter key does.
    void newGame();
    // Runs timer events while the timer is on; returns how many ran.
    int ticks(int count);
    void key(std::uint16_t virtualKey);

    GameState& state() { return form->S; }
    TColor pixel(int x, int y) const { return form->Canvas.Pixels(x, y); }
    std::uint8_t& cell(int row, int col) { return form->S.Map[std::size_t(row)][std::size_t(col)]; }
    // The game's field origin on the form plus a field coordinate.
    static int formX(int fieldX) { return 10 + fieldX; }
    static int formY(int fieldY) { return 10 + fieldY; }
    // Every map cell of the play area that holds code.
    std::vector<Cell> cellsWith(int code);

    std::unique_ptr<GameFolder> gameFolder;
    std::filesystem::path folder;
    std::filesystem::path previousFolder;
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<TForm1> form;
};

// While it lives, the test's process reads files with an ordinary user's rights, so that a file
// without read permission is refused as it is for a player: run as root (as the test command
// is, since it installs packages), it takes the user nobody's rights as its effective user and
// gives root's back at the end. why() says why files stay readable all the same (Windows has no
// read permission to take away), or is empty.
class ReadsAsOrdinaryUser {
  public:
    ReadsAsOrdinaryUser();
    ~ReadsAsOrdinaryUser();
    ReadsAsOrdinaryUser(const ReadsAsOrdinaryUser&) = delete;
    ReadsAsOrdinaryUser& operator=(const ReadsAsOrdinaryUser&) = delete;

    const std::string& why() const { return why_; }

  private:
    bool leftRoot_ = false;
    std::string why_;
};

} // namespace zarvok::test
