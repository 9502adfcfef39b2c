/*
 * Reads the settings and level rows of a levels file in order through a line counter, and turns
 * their text into numbers and map cells. The reader only moves forward, so each function relies on
 * where the one before it stopped: counting levels continues after the settings block, while
 * skipping to a level needs a reader at the file's start. Reading past the end gives empty lines
 * rather than a failure.
 */
#include "levels/LevelsFile.h"

#include "levels/NumberConversion.h"

namespace zarvok {

namespace {

// Reads a label line and returns the value line after it.
NumberedLine readValueLine(LevelsFileLines& file) {
    file.next();
    return file.next();
}

void setBorderRing(MapGrid& map) {
    for (int i = 1; i <= MapSize; ++i) {
        map[1][std::size_t(i)] = CellWall;
        map[MapSize][std::size_t(i)] = CellWall;
        map[std::size_t(i)][1] = CellWall;
        map[std::size_t(i)][MapSize] = CellWall;
    }
}

// The order must match the reading order in readSettingsBlock(), since a value is known only by
// its line.
constexpr std::array<const char*, 6> SettingLabels{
    "Timer interval in ms (1-30)",
    "Enemy fire threshold (0-1; an enemy fires when a random number reaches it)",
    "Bonus points per destroyed enemy",
    "Hits needed to destroy an enemy",
    "Player lives",
    "Reserved (unused)",
};
constexpr char LevelsFollowLabel[] =
    "Levels follow: 11 rows of 11 cells, 0 empty, 1 wall, 2 player start, 3 enemy start";

} // namespace

std::string settingsBlockText(const std::array<std::string, 6>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += std::string(SettingLabels[i]) + "\n" + values[i] + "\n";
    return text + LevelsFollowLabel + "\n";
}

NumberedLine LevelsFileLines::next() {
    NumberedLine line;
    line.number = ++linesRead_;
    // Asked before the read, because after the last line has been read the file is at its end. The
    // line number goes on growing past the end; linesInFile_ does not.
    line.inFile = !file_.Eof();
    if (line.inFile) ++linesInFile_;
    line.text = file_.ReadLine();
    return line;
}

SettingsBlock readSettingsBlock(LevelsFileLines& file) {
    SettingsBlock block;
    block.tickInterval = readValueLine(file);
    block.fireThreshold = readValueLine(file);
    block.killBonus = readValueLine(file);
    block.enemyHitPoints = readValueLine(file);
    block.playerLives = readValueLine(file);
    block.unused = readValueLine(file);
    for (int line = SettingsLines - 1; line <= FirstLevelLine; ++line) file.next();
    return block;
}

// A refused interval is still stored as read; only the flag tells. The byte casts wrap: 300 hit
// points become 44.
SettingValues convertSettings(const SettingsBlock& block) {
    SettingValues settings;
    settings.tickInterval = convertWholeNumber(block.tickInterval.text);
    settings.tickIntervalAccepted =
        settings.tickInterval >= MinTickInterval && settings.tickInterval <= MaxTickInterval;
    settings.fireThreshold = convertRealNumber(block.fireThreshold.text);
    settings.killBonus = convertWholeNumber(block.killBonus.text);
    settings.enemyHitPoints = std::uint8_t(convertWholeNumber(block.enemyHitPoints.text));
    settings.playerLives = std::uint8_t(convertWholeNumber(block.playerLives.text));
    return settings;
}

std::int32_t countLevels(LevelsFileLines& file) {
    std::int32_t count = 0;
    while (true) {
        for (int line = 0; line < RowsPerLevel; ++line) {
            file.next();
            if (file.atEnd()) break;
        }
        if (file.atEnd()) return count;
        ++count;
    }
}

void skipToLevel(LevelsFileLines& file, std::int32_t level) {
    for (int line = 0; line < SettingsLines; ++line) file.next();
    for (std::int64_t skip = 0; skip < std::int64_t(LinesPerLevel) * (level - 1); ++skip) {
        file.next();
        if (file.atEnd()) break;
    }
}

LevelLines readRows(LevelsFileLines& file) {
    // Past the end of the file every row reads as an empty line: rows of empty cells.
    LevelLines rows;
    for (NumberedLine& row : rows) row = file.next();
    return rows;
}

LevelLines readLevelRows(LevelsFileLines& file, std::int32_t level) {
    skipToLevel(file, level);
    return readRows(file);
}

std::uint8_t cellCode(const std::string& row, std::size_t position) {
    if (position >= row.size()) return CellEmpty;
    // Converts one character alone, so "12" is two cells, 1 and 2.
    return std::uint8_t(convertWholeNumber(std::string_view(&row[position], 1)));
}

// Every play cell is written, empty ones too, so nothing of an earlier level remains there.
// Position 0 of a row lands on FirstPlayCell, just inside the ring.
void storeLevel(MapGrid& map, const LevelLines& rows) {
    setBorderRing(map);
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row) {
        const std::string& line = rows[std::size_t(row - FirstPlayCell)].text;
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col)
            map[std::size_t(row)][std::size_t(col)] =
                cellCode(line, std::size_t(col - FirstPlayCell));
    }
}

} // namespace zarvok
