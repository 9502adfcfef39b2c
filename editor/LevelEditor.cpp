/*
 * Runs the editing commands on a levels document. An edit command first turns away refused or
 * pointless requests, then calls beginChange to store a snapshot, alters document_, and ends with
 * changed, which marks the document modified and reruns the file check. That order matters: a
 * snapshot taken after the alteration would leave undo nothing to go back to. Undo and redo move
 * whole snapshots between two stacks, while moving the cursor, choosing a tool or switching levels
 * adds no step.
 */
#include "editor/LevelEditor.h"

#include "levels/LevelsFileCheck.h"

#include <algorithm>
#include <cstdlib>

namespace zarvok {

namespace {

constexpr char EmptyCode = '0';
constexpr char WallCode = '1';
constexpr char PlayerCode = '2';
constexpr char EnemyCode = '3';
// Where a new level's player starts: the middle of the bottom row.
constexpr int NewStartRow = FieldSize - 1;
constexpr int NewStartCol = FieldSize / 2;

// A new file's settings, as the shipped file has them.
const std::array<std::string, 6> NewFileSettings{"15", "0.95", "100", "2", "3", "0"};

// The level a line of the file belongs to, 0 for the settings block.
int levelOfLine(int line) {
    // Lines from FirstLevelLine on fall into blocks of LinesPerLevel: the first block gives 1, and
    // the line FirstLevelLine + LinesPerLevel gives 2.
    return line < FirstLevelLine ? 0 : (line - FirstLevelLine) / LinesPerLevel + 1;
}

bool typableInSetting(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

} // namespace

const std::array<SettingLabel, 6> SettingLabels = {{
    {Setting::TickInterval, "Timer", "1-30"},
    {Setting::FireThreshold, "Fire", "0-1"},
    {Setting::KillBonus, "Bonus", ""},
    {Setting::EnemyHitPoints, "Hits", "1-127"},
    {Setting::PlayerLives, "Lives", "1-127"},
    {Setting::Unused, "Unused", ""},
}};

char toolCode(EditorTool tool) {
    switch (tool) {
    case EditorTool::Wall: return WallCode;
    case EditorTool::Enemy: return EnemyCode;
    case EditorTool::PlayerStart: return PlayerCode;
    case EditorTool::Empty: break;
    }
    return EmptyCode;
}

const char* toolName(EditorTool tool) {
    switch (tool) {
    case EditorTool::Wall: return "wall";
    case EditorTool::Enemy: return "enemy";
    case EditorTool::PlayerStart: return "player";
    case EditorTool::Empty: break;
    }
    return "empty";
}

LevelsDocument LevelEditor::newFile() {
    const std::string text = settingsBlockText(NewFileSettings) + "Level 1\n";
    LevelsDocument document =
        LevelsDocument::fromBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
    document.addLevel();
    document.setCell(1, NewStartRow, NewStartCol, PlayerCode);
    return document;
}

// A level added here bypasses beginChange, so undo cannot take it away. The check runs in either
// case, so warnings are there before the first edit.
LevelEditor::LevelEditor(LevelsDocument document) : document_(std::move(document)) {
    if (document_.levelsPresent() == 0) {
        document_.addLevel();
        document_.setCell(1, NewStartRow, NewStartCol, PlayerCode);
        // The level is not in the file yet.
        modified_ = true;
    }
    recheck();
}

void LevelEditor::recheck() {
    // With an empty file name a message begins with the colon before its line number. In ":12:
    // warning: text" the marker is found at 3, so substr(1, 2) gives "12" and the rest after the
    // marker is the text. Lines of another form are skipped.
    const std::string messages = checkLevelsBytes("", document_.bytes()).messages;
    warnings_.clear();
    static const std::string Marker = ": warning: ";
    for (std::size_t start = 0; start < messages.size();) {
        const std::size_t end = std::min(messages.find('\n', start), messages.size());
        const std::string line = messages.substr(start, end - start);
        start = end + 1;
        const std::size_t marker = line.find(Marker);
        if (marker == std::string::npos || line.empty() || line[0] != ':') continue;
        warnings_.push_back(
            {std::stoi(line.substr(1, marker - 1)), line.substr(marker + Marker.size())});
    }
}

std::vector<CheckWarning> LevelEditor::warningsForLevel() const {
    std::vector<CheckWarning> sorted = warnings_;
    // The partition is stable, so within both groups the warnings keep the order in which the
    // check reported them.
    std::stable_partition(sorted.begin(), sorted.end(), [this](const CheckWarning& warning) {
        return levelOfLine(warning.line) == level_;
    });
    return sorted;
}

void LevelEditor::beginChange() {
    // Redo is dropped even in the middle of a stroke, because its snapshots follow from a state
    // that this edit leaves behind.
    redo_.clear();
    if (stroke_ == Stroke::Kept) return;
    // The first change of an open stroke stores the state before it and turns Open into Kept;
    // later changes return above, so one undo reverts the whole drag. A stroke that changes
    // nothing leaves no step.
    if (stroke_ == Stroke::Open) stroke_ = Stroke::Kept;
    undo_.push_back(snapshot());
    if (undo_.size() > UndoDepth) undo_.erase(undo_.begin());
}

void LevelEditor::beginStroke() {
    stroke_ = Stroke::Open;
}

void LevelEditor::changed() {
    modified_ = true;
    recheck();
}

void LevelEditor::restore(const Snapshot& state) {
    document_ = state.document;
    // The inner max keeps clamp's upper bound from falling below 1, which clamp does not allow.
    level_ = std::clamp(state.level, 1, std::max(1, levelCount()));
    row_ = state.row;
    col_ = state.col;
    // Setting entry ends here, so after an undo or redo typed characters are ignored until a
    // setting is chosen again.
    editedSetting_.reset();
    changed();
}

// Goes back to the state on top of from, keeping the present one on to.
bool LevelEditor::stepThrough(std::vector<Snapshot>& from, std::vector<Snapshot>& to,
                              const char* done, const char* nothing) {
    endStroke();
    if (from.empty()) {
        say(nothing);
        return false;
    }
    // The present state goes on the other stack before restore overwrites it, and from is popped
    // only after restore has copied its top, which is passed by reference.
    to.push_back(snapshot());
    restore(from.back());
    from.pop_back();
    say(done);
    return true;
}

bool LevelEditor::undo() {
    return stepThrough(undo_, redo_, "Undone.", "Nothing to undo.");
}

bool LevelEditor::redo() {
    return stepThrough(redo_, undo_, "Redone.", "Nothing to redo.");
}

void LevelEditor::moveCursor(int rows, int cols) {
    placeCursor(row_ + rows, col_ + cols);
}

void LevelEditor::placeCursor(int row, int col) {
    // Positions outside the field stop at the nearest edge instead of wrapping: row -1 becomes 0.
    row_ = std::clamp(row, 0, FieldSize - 1);
    col_ = std::clamp(col, 0, FieldSize - 1);
}

int LevelEditor::countInLevel(char code) const {
    int count = 0;
    // Only the first FieldSize characters of a row count as cells; anything after them is ignored.
    for (const std::string& row : document_.rows(level_))
        count += int(std::count(row.begin(),
                                row.begin() + std::min<std::size_t>(row.size(), FieldSize), code));
    return count;
}

bool LevelEditor::paint(int row, int col, EditorTool tool) {
    placeCursor(row, col);
    const char code = toolCode(tool);
    // A cell that already holds the code counts as success but adds no undo step. It also means
    // that the enemy count below never includes the target cell.
    if (document_.cell(level_, row_, col_) == code) return true;
    if (code == EnemyCode && countInLevel(EnemyCode) >= MaxEnemiesPerLevel) {
        say("A level holds at most 9 enemies.");
        return false;
    }
    beginChange();
    say("");
    if (code == PlayerCode) {
        // One player start per level: placing it moves it.
        for (int r = 0; r < FieldSize; ++r)
            for (int c = 0; c < FieldSize; ++c)
                if (document_.cell(level_, r, c) == PlayerCode) {
                    // The scan goes on after a find, so a level that came with several player
                    // starts is left with just the new one.
                    document_.setCell(level_, r, c, EmptyCode);
                    say("The player start moved here.");
                }
    }
    document_.setCell(level_, row_, col_, code);
    changed();
    return true;
}

// The cells in the order a line from one to the other crosses them, one step along or across
// (or both) at a time, so that no cell is skipped.
void LevelEditor::paintLine(int fromRow, int fromCol, int toRow, int toCol, EditorTool tool) {
    const int rows = std::abs(toRow - fromRow);
    const int cols = std::abs(toCol - fromCol);
    const int rowStep = toRow < fromRow ? -1 : 1;
    const int colStep = toCol < fromCol ? -1 : 1;
    // The error term decides which axis steps. From (0,0) to (1,3) it starts at 2 and paints
    // (0,1), then (1,2) with both axes moving, then (1,3).
    int error = cols - rows;
    int row = fromRow;
    int col = fromCol;
    while (row != toRow || col != toCol) {
        const int twice = 2 * error;
        if (twice > -rows) {
            error -= rows;
            col += colStep;
        }
        if (twice < cols) {
            error += cols;
            row += rowStep;
        }
        paint(row, col, tool);
    }
}

void LevelEditor::cycleCellAtCursor() {
    static constexpr EditorTool Order[] = {EditorTool::Empty, EditorTool::Wall,
                                           EditorTool::PlayerStart, EditorTool::Enemy};
    const char now = document_.cell(level_, row_, col_);
    // A code that is not in Order leaves at on 4, and the next choice is then (4 + 1) % 4, the
    // wall.
    int at = 0;
    while (at < 4 && toolCode(Order[at]) != now) ++at;
    for (int step = 1; step <= 4; ++step) {
        const EditorTool next = Order[(at + step) % 4];
        // At a player start in a level full of enemies, step 1 lands on Enemy and is passed over,
        // and step 2 gives Empty.
        if (next == EditorTool::Enemy && countInLevel(EnemyCode) >= MaxEnemiesPerLevel) continue;
        paint(row_, col_, next);
        return;
    }
}

void LevelEditor::nextTool() {
    tool_ = EditorTool((int(tool_) + 1) % 4);
}

void LevelEditor::goToLevel(int level) {
    // Needs at least one level for a valid clamp range; the constructor and deleteLevel see to
    // that.
    level_ = std::clamp(level, 1, levelCount());
}

void LevelEditor::addLevel() {
    beginChange();
    document_.addLevel();
    level_ = levelCount();
    document_.setCell(level_, NewStartRow, NewStartCol, PlayerCode);
    say("Level " + std::to_string(level_) + " added.");
    changed();
}

void LevelEditor::duplicateLevel() {
    beginChange();
    document_.duplicateLevel(level_);
    // Relies on the copy standing directly after its source.
    ++level_;
    say("Level " + std::to_string(level_) + " is a copy.");
    changed();
}

void LevelEditor::deleteLevel() {
    if (levelCount() <= 1) {
        say("The file keeps at least one level.");
        return;
    }
    beginChange();
    document_.deleteLevel(level_);
    say("Level " + std::to_string(level_) + " deleted.");
    // Deleting level 5 of 5 reports 5, then selects 4; elsewhere the number stays and selects the
    // level that followed.
    level_ = std::min(level_, levelCount());
    changed();
}

void LevelEditor::moveLevel(int by) {
    const int to = level_ + by;
    if (to < 1 || to > levelCount()) return;
    beginChange();
    document_.moveLevel(level_, to);
    level_ = to;
    say("Level moved to " + std::to_string(to) + ".");
    changed();
}

void LevelEditor::appendLevels(const std::vector<LevelCells>& levels) {
    if (levels.empty()) return;
    beginChange();
    const int first = levelCount() + 1;
    for (const auto& cells : levels) {
        // Each new level becomes the last, so levelCount() is read afresh for its cells. They are
        // written directly, without paint's enemy limit or player start rule.
        document_.addLevel();
        for (int row = 0; row < FieldSize; ++row)
            for (int col = 0; col < FieldSize; ++col)
                if (const std::uint8_t code = cells[std::size_t(row)][std::size_t(col)]; code != 0)
                    document_.setCell(levelCount(), row, col, char('0' + code % 10));
    }
    level_ = first;
    changed();
}

void LevelEditor::nextSetting(int by) {
    // The six settings and the field (none) in a ring.
    const int count = int(SettingLabels.size()) + 1;
    const int now = editedSetting_ ? int(*editedSetting_) : count - 1;
    // C++ remainders keep the sign, hence the added count. With seven places, -1 from setting 0
    // gives 6, the field, and +1 from 6 gives 0.
    const int next = ((now + by) % count + count) % count;
    editedSetting_ = next == count - 1 ? std::nullopt : std::optional<Setting>(Setting(next));
}

void LevelEditor::typeIntoSetting(char c) {
    if (!editedSetting_ || !typableInSetting(c)) return;
    const std::string text = document_.setting(*editedSetting_);
    if (text.size() >= MaxSettingLength) return;
    // Outside a stroke, each typed character is its own undo step. The text is not parsed here, so
    // a half-typed number is accepted.
    beginChange();
    document_.setSetting(*editedSetting_, text + c);
    changed();
}

void LevelEditor::eraseFromSetting() {
    if (!editedSetting_) return;
    std::string text = document_.setting(*editedSetting_);
    if (text.empty()) return;
    beginChange();
    text.pop_back();
    document_.setSetting(*editedSetting_, text);
    changed();
}

} // namespace zarvok
