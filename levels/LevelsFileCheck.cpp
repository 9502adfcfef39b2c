#include "levels/LevelsFileCheck.h"

#include "core/files/FileError.h"
#include "levels/LevelsFile.h"
#include "levels/NumberConversion.h"

#include <cstdio>
#include <ostream>
#include <string_view>
#include <vector>

namespace zarvok {

namespace {

// The interval the form's timer has before any levels file is read.
constexpr int FormTickInterval = 15;
// 128 is -128 as a signed byte, the only count that a hit turns positive.
constexpr std::uint8_t LowestSignedByte = 128;
// Where start-up puts the tank, facing up, when level 1 placed it nowhere: field pixels
// (320, 320), the map cell 10 on both axes.
constexpr int StartUpTankCell = 320 / CellSize + FirstPlayCell;

struct Cell {
    int row = 0; // 1..11 as the level author counts them
    int col = 0;
    int line = 0;
};

// A cell of the map (2..12 on both axes) as the level author counts it.
Cell authorsCell(int mapRow, int mapCol, int line) {
    return {mapRow - 1, mapCol - 1, line};
}

std::string at(const Cell& cell) {
    return "row " + std::to_string(cell.row) + ", column " + std::to_string(cell.col);
}

std::string plural(int count, const std::string& word, const std::string& words = "") {
    const std::string many = words.empty() ? word + "s" : words;
    return std::to_string(count) + " " + (count == 1 ? word : many);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Six significant digits, as a stream writes a double.
std::string formatReal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Collects the messages and whether any of them is a warning: facts say what the game reads,
// notes point at text the game reads as it looks all the same, warnings at what it reads
// otherwise or at play that will surprise.
class Report {
  public:
    Report(const std::string& name, std::string& out) : name_(name), out_(out) {}

    void fact(int line, const std::string& message) { write(line, message); }
    void note(int line, const std::string& message) { write(line, "note: " + message); }
    void warn(int line, const std::string& message) {
        write(line, "warning: " + message);
        warned_ = true;
    }
    int status() const { return warned_ ? CheckWarnings : CheckClean; }

  private:
    void write(int line, const std::string& message) {
        out_ += name_ + ':' + std::to_string(line) + ": " + message + '\n';
    }

    const std::string& name_;
    std::string& out_;
    bool warned_ = false;
};

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// A value line that is missing, empty or not wholly a number reads otherwise than it looks;
// blanks after a number are only noted when the game reads the number as it stands.
void reportPlainness(Report& report, const NumberedLine& line, const std::string& what, bool fits,
                     bool readsAsWritten, const std::string& readAs) {
    if (!line.inFile) {
        report.warn(line.number, what + ": the file ends before this line; it reads as 0");
    } else if (line.text.empty()) {
        report.warn(line.number, what + ": the line is empty; it reads as 0");
    } else if (!fits && readsAsWritten) {
        report.note(line.number, what + ": the blanks after " +
                                     std::string(withoutTrailingBlanks(line.text)) +
                                     " are ignored");
    } else if (!fits) {
        report.warn(line.number, what + ": " + quoted(line.text) +
                                     " is not a plain number; the game reads it as " + readAs);
    }
}

// A whole-number line: plain, noted, or read as another number (its form, or 32 bits that cannot
// hold it).
void reportWholeNumberLine(Report& report, const NumberedLine& line, const std::string& what) {
    const WholeNumberReading reading = readWholeNumber(line.text);
    const WholeNumberReading trimmed = readWholeNumber(withoutTrailingBlanks(line.text));
    const bool readsAsWritten = trimmed.fits && trimmed.value == reading.value;
    if (reading.wrapped) {
        report.warn(line.number, what + ": " + quoted(line.text) +
                                     " does not fit in 32 bits; the game reads it as " +
                                     std::to_string(reading.value));
        return;
    }
    reportPlainness(report, line, what, reading.fits, readsAsWritten,
                    std::to_string(reading.value));
}

void reportTickInterval(Report& report, const NumberedLine& line, const SettingValues& settings) {
    reportWholeNumberLine(report, line, "timer interval");
    if (settings.tickIntervalAccepted) {
        report.fact(line.number,
                    "timer interval: " + std::to_string(settings.tickInterval) + " ms");
    } else {
        report.warn(line.number, "timer interval " + std::to_string(settings.tickInterval) +
                                     " is outside 1 to 30; the timer keeps " +
                                     std::to_string(FormTickInterval) + " ms");
    }
}

void reportFireThreshold(Report& report, const NumberedLine& line, const SettingValues& settings) {
    const RealNumberReading reading = readRealNumber(line.text);
    const std::string value = formatReal(settings.fireThreshold);
    // A real is read as it looks only when it fits: "0.95 " reads as 95.
    reportPlainness(report, line, "enemy fire threshold", reading.fits, false, value);
    if (settings.fireThreshold >= 1) {
        report.warn(line.number,
                    "enemy fire threshold " + value + " is 1 or more; enemies never fire");
    } else if (settings.fireThreshold <= 0) {
        report.warn(line.number, "enemy fire threshold " + value +
                                     " is 0 or less; enemies fire at every chance");
    } else {
        report.fact(line.number, "enemy fire threshold: " + value + " (an enemy fires at " +
                                     formatReal(100 * (1 - settings.fireThreshold)) +
                                     "% of its chances)");
    }
}

void reportKillBonus(Report& report, const NumberedLine& line, const SettingValues& settings) {
    reportWholeNumberLine(report, line, "kill bonus");
    report.fact(line.number,
                "kill bonus: " + std::to_string(settings.killBonus) + " (no effect on play)");
}

// Hit points and lives keep the low 8 bits of what the line reads as.
void reportByteSetting(Report& report, const NumberedLine& line, const std::string& what,
                       std::uint8_t stored) {
    reportWholeNumberLine(report, line, what);
    const std::int32_t value = readWholeNumber(line.text).value;
    if (value != stored) {
        report.warn(line.number, what + " " + std::to_string(value) +
                                     " keeps its low 8 bits: " + std::to_string(stored));
    }
    report.fact(line.number, what + ": " + std::to_string(stored));
}

// An enemy is alive while its hit points, read as a signed byte, are at least 1: with none, or
// with a count that reads as negative, every enemy goes at the first strike on any of them; but
// the strike turns -128 into 127, so with 128 the enemy struck stays.
void reportEnemyHitPoints(Report& report, const NumberedLine& line, std::uint8_t stored) {
    reportByteSetting(report, line, "enemy hit points", stored);
    const auto counted = std::int8_t(stored);
    if (counted >= 1) return;
    const std::string how = counted == 0 ? "enemy hit points 0 leave every enemy without a hit"
                                         : "enemy hit points " + std::to_string(stored) +
                                               " count as " + std::to_string(counted);
    const std::string what =
        stored == LowestSignedByte
            ? "the first strike removes every other enemy and leaves the one struck with 127"
            : "the first strike on any enemy removes them all and wins the level";
    report.warn(line.number, how + "; " + what);
}

// Lives are shown and tested as a signed byte: 0 and 129 to 255 end the game at the first hit;
// 128 shows as -128 and the first hit turns it into 127.
void reportPlayerLives(Report& report, const NumberedLine& line, std::uint8_t stored) {
    reportByteSetting(report, line, "player lives", stored);
    const auto shown = std::to_string(std::int8_t(stored));
    if (stored == 0) {
        report.warn(line.number,
                    "player lives 0: the panel shows 0 and the first hit ends the game");
    } else if (stored == LowestSignedByte) {
        report.note(line.number, "player lives 128 show as " + shown +
                                     "; the first hit makes them 127 and the game goes on");
    } else if (stored > LowestSignedByte) {
        report.warn(line.number, "player lives " + std::to_string(stored) + " show as " + shown +
                                     " and the first hit ends the game");
    }
}

void reportSettings(Report& report, const SettingsBlock& block) {
    const SettingValues settings = convertSettings(block);
    reportTickInterval(report, block.tickInterval, settings);
    reportFireThreshold(report, block.fireThreshold, settings);
    reportKillBonus(report, block.killBonus, settings);
    reportEnemyHitPoints(report, block.enemyHitPoints, settings.enemyHitPoints);
    reportPlayerLives(report, block.playerLives, settings.playerLives);
}

// The levels whose first row is in a file of this many lines.
int levelsPresent(int lines) {
    if (lines < FirstLevelLine) return 0;
    return (lines - FirstLevelLine) / LinesPerLevel + 1;
}

int firstLineOfLevel(int level) {
    return FirstLevelLine + LinesPerLevel * (level - 1);
}

void reportLevelCount(Report& report, std::int32_t count, int lines) {
    const int present = levelsPresent(lines);
    const std::string shown = "the panel shows \"Zarvok ! (" + std::to_string(count) + ")\"";
    const std::string rule =
        " (the whole part of (lines - 16) / 11, with " + plural(lines, "line") + ")";
    if (present == 0) {
        report.warn(std::max(lines, 1), "the file holds no level: the game plays an empty field");
    } else if (count == present) {
        report.fact(lines, plural(present, "level") + "; " + shown);
    } else if (count < present) {
        const int firstHidden = std::max(count, 1) + 1;
        std::string message = shown + rule + " but the file holds " + plural(present, "level");
        if (count == 0) message += "; level 1 still plays";
        if (firstHidden <= present) {
            message += "; " + (firstHidden == present
                                   ? "level " + std::to_string(present) + " cannot be chosen"
                                   : "levels " + std::to_string(firstHidden) + " to " +
                                         std::to_string(present) + " cannot be chosen");
        }
        report.warn(firstLineOfLevel(firstHidden <= present ? firstHidden : 1), message);
    } else {
        report.warn(lines, shown + rule + " but the file holds " + plural(present, "level") +
                               "; levels past " + std::to_string(present) +
                               " are empty fields without tanks");
    }
}

// Rows that are missing, short, long, or hold characters that read as empty cells.
void reportRows(Report& report, int level, const LevelLines& rows) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const NumberedLine& row = rows[j];
        const std::string where =
            "level " + std::to_string(level) + ", row " + std::to_string(j + 1);
        const int length = int(row.text.size());
        if (!row.inFile) {
            report.warn(row.number, where + ": the file ends before it; read as 11 empty cells");
            continue;
        }
        if (length < RowsPerLevel) {
            report.warn(row.number, where + " has " + plural(length, "character") +
                                        "; the missing ones read as empty cells");
        } else if (length > RowsPerLevel) {
            report.note(row.number, where + " has " + plural(length, "character") +
                                        "; those after the 11th are ignored");
        }
        std::string odd;
        for (std::size_t i = 0; i < row.text.size() && i < std::size_t(RowsPerLevel); ++i) {
            const char c = row.text[i];
            if (c >= '0' && c <= '9') continue;
            odd += (odd.empty() ? "" : ", ") + std::string("'") + c + "' at column " +
                   std::to_string(i + 1);
        }
        if (!odd.empty()) report.warn(row.number, where + ": read as empty cells: " + odd);
    }
}

// Set-up places the tank only at a player start, giving it the file's lives; without one the
// tank keeps its place and lives. At start-up no level has placed it yet: start-up puts it on
// its own cell, facing up, and it has the 0 lives it began with.
std::string withoutPlayerStart(int level) {
    const std::string kept =
        "the tank stays where the last game or level left it, with the lives it had left";
    if (level != 1) return kept;
    return "the game starts with the tank at " +
           at(authorsCell(StartUpTankCell, StartUpTankCell, 0)) +
           " facing up and no lives: the panel shows \"Live: 0\" and the first hit ends the "
           "game; after that " +
           kept;
}

void reportLevel(Report& report, int level, const LevelLines& rows) {
    MapGrid map{};
    storeLevel(map, rows);
    int walls = 0;
    int obstacles = 0;
    std::vector<Cell> enemies;
    std::vector<Cell> players;
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row) {
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col) {
            const std::uint8_t code = map[std::size_t(row)][std::size_t(col)];
            const Cell cell = authorsCell(row, col, rows[std::size_t(row - FirstPlayCell)].number);
            if (code == CellWall) ++walls;
            if (code == CellPlayerStart) players.push_back(cell);
            if (code == CellEnemyStart) enemies.push_back(cell);
            if (code > CellEnemyStart) ++obstacles;
        }
    }
    const std::string name = "level " + std::to_string(level);
    const int firstLine = rows.front().number;
    const int counted = std::min<int>(int(enemies.size()), MaxEnemies);
    report.fact(
        firstLine,
        name + ": " + plural(walls, "wall") + ", " + plural(obstacles, "invisible obstacle") +
            ", " + plural(counted, "enemy", "enemies") + ", " +
            (players.empty() ? "no player start" : "player start at " + at(players.back())));
    reportRows(report, level, rows);
    for (std::size_t k = MaxEnemies; k < enemies.size(); ++k) {
        report.warn(enemies[k].line, name + ": the enemy start at " + at(enemies[k]) +
                                         " is ignored; only the first nine count");
    }
    if (enemies.empty()) {
        report.warn(firstLine, name + " has no enemy start; a game on it cannot be won");
    }
    if (players.empty()) {
        report.warn(firstLine, name + " has no player start; " + withoutPlayerStart(level));
    }
    for (std::size_t k = 0; k + 1 < players.size(); ++k) {
        report.warn(players[k].line, name + ": the player start at " + at(players[k]) +
                                         " does not count; the last one, at " + at(players.back()) +
                                         ", does");
    }
}

// The check of the file that open() reads anew each time, as the game reads it.
template <typename Opener>
int checkReadable(const std::string& shownName, const Opener& open, std::string& out) {
    Report report(shownName, out);
    int lines = 0;
    std::int32_t count = 0;
    {
        LevelsFileLines file = open();
        reportSettings(report, readSettingsBlock(file));
        count = countLevels(file);
        lines = file.linesInFile();
    }
    // The levels one after the other, each as the game reads it, in one pass over the file.
    LevelsFileLines file = open();
    skipToLevel(file, 1);
    const int present = levelsPresent(lines);
    for (int level = 1; level <= present; ++level) {
        reportLevel(report, level, readRows(file));
        file.next(); // the free line after the level
    }
    reportLevelCount(report, count, lines);
    return report.status();
}

} // namespace

LevelsCheckReport checkLevelsFile(const std::string& shownName, const std::string& path) {
    LevelsCheckReport report;
    try {
        report.status = checkReadable(
            shownName, [&path] { return LevelsFileLines(path); }, report.messages);
    } catch (const EInOutError& error) {
        report.problem = shownName + ": " + error.what() + '\n';
        report.status = CheckUnreadable;
    }
    return report;
}

int checkLevelsFile(const std::string& shownName, const std::string& path, std::ostream& out,
                    std::ostream& err) {
    const LevelsCheckReport report = checkLevelsFile(shownName, path);
    out << report.messages;
    err << report.problem;
    return report.status;
}

LevelsCheckReport checkLevelsBytes(const std::string& shownName,
                                   const std::vector<std::uint8_t>& bytes) {
    LevelsCheckReport report;
    report.status = checkReadable(
        shownName, [&bytes] { return LevelsFileLines(bytes); }, report.messages);
    return report;
}

} // namespace zarvok
