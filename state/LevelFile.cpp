// Reading the settings and levels file.
#include "platform/TextFile.h"
#include "state/Form1.h"
#include "state/NumberConversion.h"

namespace zarvok {

namespace {

constexpr int SettingsLines = 14;
constexpr int LinesPerLevel = 12;
constexpr int RowsPerLevel = 11;
constexpr int MinTickInterval = 1;
constexpr int MaxTickInterval = 30;

// Reads a label line and the value line after it.
std::string readValueLine(TextFileReader& file) {
    file.ReadLine();
    return file.ReadLine();
}

// Groups of 11 lines from line 16 on; a group counts when at least one more line follows it.
std::int32_t countLevels(TextFileReader& file) {
    std::int32_t count = 0;
    while (true) {
        for (int line = 0; line < RowsPerLevel; ++line) {
            file.ReadLine();
            if (file.Eof()) break;
        }
        if (file.Eof()) return count;
        ++count;
    }
}

void setBorderRing(MapGrid& map) {
    for (int i = 1; i <= MapSize; ++i) {
        map[1][std::size_t(i)] = CellWall;
        map[MapSize][std::size_t(i)] = CellWall;
        map[std::size_t(i)][1] = CellWall;
        map[std::size_t(i)][MapSize] = CellWall;
    }
}

// Each character of a row becomes a cell code; missing characters are empty cells.
void storeRow(MapGrid& map, int row, const std::string& line) {
    for (int col = FirstPlayCell; col <= LastPlayCell; ++col) {
        const std::size_t position = std::size_t(col - FirstPlayCell);
        const std::uint8_t code =
            position < line.size()
                ? std::uint8_t(convertWholeNumber(std::string_view(&line[position], 1)))
                : CellEmpty;
        map[std::size_t(row)][std::size_t(col)] = code;
    }
}

} // namespace

// run02: reads the settings block, applies the tick interval and counts the levels.
void TForm1::run02() {
    TextFileReader file(S.LevelFile);
    S.TickInterval = convertWholeNumber(readValueLine(file));
    if (S.TickInterval < MinTickInterval || S.TickInterval > MaxTickInterval)
        S.TickInterval = Timer1.Interval;
    Timer1.Interval = S.TickInterval;
    S.FireThreshold = convertRealNumber(readValueLine(file));
    S.KillBonus = convertWholeNumber(readValueLine(file));
    S.EnemyStartLives = std::uint8_t(convertWholeNumber(readValueLine(file)));
    S.StartLives = std::uint8_t(convertWholeNumber(readValueLine(file)));
    convertWholeNumber(readValueLine(file)); // read and not used
    for (int line = 13; line <= 15; ++line) file.ReadLine();
    S.LevelCount = countLevels(file);
}

// run03: reads level Level into the map, sets the border ring and sets the level up.
void TForm1::run03() {
    {
        TextFileReader file(S.LevelFile);
        for (int line = 0; line < SettingsLines; ++line) file.ReadLine();
        for (std::int64_t skip = 0; skip < std::int64_t(LinesPerLevel) * (S.Level - 1); ++skip) {
            file.ReadLine();
            if (file.Eof()) break;
        }
        setBorderRing(S.Map);
        // Past the end of the file every row reads as an empty line: rows of empty cells.
        for (int row = FirstPlayCell; row <= LastPlayCell; ++row)
            storeRow(S.Map, row, file.ReadLine());
    }
    run22();
}

} // namespace zarvok
