#pragma once
// The level editor's model: a levels document, the level and the cell being edited, the tool,
// the setting being typed, undo and redo, and the game's rules for a level kept as the author
// paints (one player start, at most nine enemies). The check of the file runs after every change.
#include "levels/LevelsDocument.h"
#include "levels/LevelsShareCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvok {

enum class EditorTool : std::uint8_t { Wall, Enemy, PlayerStart, Empty };

// The cell's digit a tool writes, and the tool's name as the panel shows it.
char toolCode(EditorTool tool);
const char* toolName(EditorTool tool);

inline constexpr int MaxEnemiesPerLevel = 9;
// Undo keeps this many steps back.
inline constexpr std::size_t UndoDepth = 1000;
// The longest text a setting's line takes from the keyboard.
inline constexpr std::size_t MaxSettingLength = 12;

// The settings as the panel lists them: a short name and the values the game takes well.
struct SettingLabel {
    Setting setting;
    const char* name;
    const char* limits;
};
extern const std::array<SettingLabel, 6> SettingLabels;

// A warning of the file's check and the line of the file it is about.
struct CheckWarning {
    int line = 0;
    std::string text;
};

class LevelEditor {
  public:
    // Edits document; one without levels gets one, with its player start, and counts as changed.
    explicit LevelEditor(LevelsDocument document);
    // What a new levels file holds: the settings block with its labels and one level.
    static LevelsDocument newFile();

    const LevelsDocument& document() const { return document_; }
    int level() const { return level_; }
    int levelCount() const { return document_.levelsPresent(); }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    EditorTool tool() const { return tool_; }
    std::optional<Setting> editedSetting() const { return editedSetting_; }
    bool modified() const { return modified_; }
    // What the last command said (a rule kept, a refusal, a save), or empty.
    const std::string& message() const { return message_; }
    void say(std::string message) { message_ = std::move(message); }
    const std::vector<CheckWarning>& warnings() const { return warnings_; }
    // The warnings about the level being edited first, then the file's others.
    std::vector<CheckWarning> warningsForLevel() const;

    // The field: cells are counted from 0, row 0 at the top.
    void moveCursor(int rows, int cols);
    void placeCursor(int row, int col);
    // Writes the tool's cell, keeping the rules; returns false when refused (said in message()).
    bool paint(int row, int col, EditorTool tool);
    bool paintAtCursor(EditorTool tool) { return paint(row_, col_, tool); }
    // Paints every cell on the straight line after the cell (fromRow, fromCol) up to and with
    // (toRow, toCol), each by paint's rules: a cell refused leaves the others painted.
    void paintLine(int fromRow, int fromCol, int toRow, int toCol, EditorTool tool);
    // A stroke: the cells one drag paints, undone and redone as one step. Undo, redo and the
    // next stroke end it.
    void beginStroke();
    void endStroke() { stroke_ = Stroke::None; }
    // Empty, wall, player start, enemy, empty again (an enemy refused is passed over).
    void cycleCellAtCursor();
    void setTool(EditorTool tool) { tool_ = tool; }
    void nextTool();

    // The levels: every change moves to the level it made or moved.
    void goToLevel(int level);
    void addLevel();
    void duplicateLevel();
    void deleteLevel();
    void moveLevel(int by);
    // Adds levels of cell codes (0 to 9) after the last one present, as one step, and moves to
    // the first of them.
    void appendLevels(const std::vector<LevelCells>& levels);

    // A setting's line, typed into: digits, '.' and '-'.
    void editSetting(std::optional<Setting> setting) { editedSetting_ = setting; }
    // Tab: the next setting (by -1: the one before), and after the last one back to the field.
    void nextSetting(int by);
    void typeIntoSetting(char c);
    void eraseFromSetting();

    bool undo();
    bool redo();

    void markSaved() { modified_ = false; }
    // A document not yet in a file (a new one) counts as changed.
    void markUnsaved() { modified_ = true; }

  private:
    struct Snapshot {
        LevelsDocument document;
        int level = 1;
        int row = 0;
        int col = 0;
    };
    // Whether a stroke is open, and whether its first change kept the state before it.
    enum class Stroke : std::uint8_t { None, Open, Kept };

    Snapshot snapshot() const { return {document_, level_, row_, col_}; }
    void restore(const Snapshot& state);
    bool stepThrough(std::vector<Snapshot>& from, std::vector<Snapshot>& to, const char* done,
                     const char* nothing);
    // Keeps the state before an edit for undo (once in a stroke) and forgets what redo held.
    void beginChange();
    void changed();
    int countInLevel(char code) const;
    void recheck();

    LevelsDocument document_;
    int level_ = 1;
    int row_ = FieldSize / 2;
    int col_ = FieldSize / 2;
    EditorTool tool_ = EditorTool::Wall;
    std::optional<Setting> editedSetting_;
    bool modified_ = false;
    std::string message_;
    std::vector<CheckWarning> warnings_;
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    Stroke stroke_ = Stroke::None;
};

} // namespace zarvok
