#pragma once
// Reading the settings and levels file "ZARVOK!.TXT": the one reader that the game's loads and
// the levels-file check share. Every read opens the file anew and starts at its first line.
#include "core/files/TextFile.h"
#include "levels/LevelMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

inline constexpr int SettingsLines = 14;
inline constexpr int LinesPerLevel = 12;
inline constexpr int RowsPerLevel = 11;
inline constexpr int FirstLevelLine = SettingsLines + 1;
inline constexpr int MinTickInterval = 1;
inline constexpr int MaxTickInterval = 30;

// A line of the file and its number, counted from 1. Past the end of the file a line reads as
// empty and is not in the file.
struct NumberedLine {
    int number = 0;
    std::string text;
    bool inFile = false;
};

// The file read line by line with the lines counted. Raises EInOutError as TextFileReader does.
class LevelsFileLines {
  public:
    explicit LevelsFileLines(const std::string& path) : file_(path) {}
    explicit LevelsFileLines(std::vector<std::uint8_t> bytes) : file_(std::move(bytes)) {}

    NumberedLine next();
    bool atEnd() { return file_.Eof(); }
    // Lines read so far that were in the file.
    int linesInFile() const { return linesInFile_; }

  private:
    TextFileReader file_;
    int linesRead_ = 0;
    int linesInFile_ = 0;
};

// The six value lines of the settings block, each after its label line.
struct SettingsBlock {
    NumberedLine tickInterval;   // line 2
    NumberedLine fireThreshold;  // line 4
    NumberedLine killBonus;      // line 6
    NumberedLine enemyHitPoints; // line 8
    NumberedLine playerLives;    // line 10
    NumberedLine unused;         // line 12, read and not used
};

// The settings as the game takes them from their lines.
struct SettingValues {
    std::int32_t tickInterval = 0;
    bool tickIntervalAccepted = false; // 1 to 30; else the timer keeps its interval
    double fireThreshold = 0;
    std::int32_t killBonus = 0;
    std::uint8_t enemyHitPoints = 0; // low 8 bits
    std::uint8_t playerLives = 0;    // low 8 bits
};

// The settings block as a new file writes it: each value after its label, then the line that
// tells how the levels follow: 13 lines, each ending in LF. The first level's label line follows.
std::string settingsBlockText(const std::array<std::string, 6>& values);

// Reads lines 1 to 15: the settings block and the line after it.
SettingsBlock readSettingsBlock(LevelsFileLines& file);
SettingValues convertSettings(const SettingsBlock& block);

// Counts the levels in the rest of the file: groups of 11 lines from line 16 on, each counted
// when at least one more line follows it.
std::int32_t countLevels(LevelsFileLines& file);

// The 11 row lines of a level.
using LevelLines = std::array<NumberedLine, RowsPerLevel>;
// Skips from the file's start to the first row of a level, or to the end of the file.
void skipToLevel(LevelsFileLines& file, std::int32_t level);
// Reads the 11 row lines from where the reader is.
LevelLines readRows(LevelsFileLines& file);
// Both: the rows of a level, read from the file's start.
LevelLines readLevelRows(LevelsFileLines& file, std::int32_t level);

// The cell code of the character at position 0..10 of a row line; missing characters are
// empty cells.
std::uint8_t cellCode(const std::string& row, std::size_t position);

// Stores the rows in the play area of the map and sets its border ring of walls.
void storeLevel(MapGrid& map, const LevelLines& rows);

} // namespace zarvok
