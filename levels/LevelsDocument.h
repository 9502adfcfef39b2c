#pragma once
// A levels file as a document for editing: its lines as the game reads them (LevelsFile.h), each
// kept with the bytes it was written with (its line end, the lone CRs the game drops, whatever
// follows byte 26), so that writing an unchanged document gives the same bytes and an edit
// changes only the lines it must.
#include "levels/LevelsFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// The six settings, each on the value line after its label line.
enum class Setting : std::uint8_t {
    TickInterval,
    FireThreshold,
    KillBonus,
    EnemyHitPoints,
    PlayerLives,
    Unused,
};

// The line number (from 1) of a setting's value.
int settingLine(Setting setting);

// Rows and columns of a level's field, counted from 0 (row 0 is the field's top row).
inline constexpr int FieldSize = RowsPerLevel;

class LevelsDocument {
  public:
    // An empty document: no lines.
    LevelsDocument() = default;
    static LevelsDocument fromBytes(const std::vector<std::uint8_t>& bytes);
    // The file's bytes: the same as read when nothing was changed.
    std::vector<std::uint8_t> bytes() const;

    // The lines the game reads, counted from 1; a line past the end reads as empty.
    int lineCount() const { return int(lines_.size()); }
    std::string lineText(int number) const;
    // Gives a line new text, keeping its line end; a line past the end is added, with empty lines
    // before it where needed, each ending as the file's first line does (LF in a new file).
    void setLine(int number, const std::string& text);

    std::string setting(Setting setting) const { return lineText(settingLine(setting)); }
    void setSetting(Setting setting, const std::string& text);

    // The levels whose first row is in the file.
    int levelsPresent() const;
    // A cell's character as written ('0' where its row is too short or the level absent).
    char cell(int level, int row, int col) const;
    // Writes a cell's character of a level present; a short row is filled with '0' up to it.
    void setCell(int level, int row, int col, char code);
    // The level's 11 rows as the game reads them.
    std::array<std::string, RowsPerLevel> rows(int level) const;

    // A level of empty cells after the last one present, with its free line.
    void addLevel();
    // A copy of a level (its rows and its free line) right after it.
    void duplicateLevel(int level);
    // Removes a level's rows and its free line; the levels after it move up.
    void deleteLevel(int level);
    // Moves a level to another place among those present; the others keep their order.
    void moveLevel(int from, int to);
    // A document of this one's settings block and one of its levels, which becomes level 1 (and
    // the game's count of levels 1).
    LevelsDocument withOnlyLevel(int level) const;

  private:
    struct Line {
        std::string raw;    // the line's bytes without its end, lone CRs kept
        std::string ending; // "\n", "\r\n", or "" for a last line without one
    };
    void checkLevel(int level) const;
    std::vector<Line> levelBlock(int level) const;
    void insertLines(int atLine, const std::vector<Line>& lines);
    void endLastLine();

    std::vector<Line> lines_;
    std::vector<std::uint8_t> tail_; // byte 26 and everything after it
    std::string newline_ = "\n";     // the file's own line end, for new lines
};

} // namespace zarvok
