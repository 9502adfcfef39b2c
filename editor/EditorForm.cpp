/*
 * Turns keys and mouse presses into calls on the LevelEditor, then draws the whole window from
 * what the editor holds. A key goes first to shortcut, then to settingKey while a setting is being
 * edited, or else to fieldKey. A mouse press starts a stroke on the field or goes to the panel,
 * whose command rows meet the shortcuts in command. The form itself keeps only what belongs to the
 * window, such as the open stroke and the pending question about unsaved changes; level, cursor,
 * tool and message are read from the editor at each drawing.
 */
#include "editor/EditorForm.h"

#include "core/toolkit/Colors.h"
#include "core/toolkit/Spans.h"
#include "editor/LevelSharing.h"
#include "game/state/Form1.h"

#include <algorithm>

namespace zarvok {

namespace {

constexpr int FieldLeft = 10;
constexpr int FieldTop = 10;
constexpr int FieldRight = FieldLeft + FieldSize * CellSize;
constexpr int PanelX = 466;
constexpr int PanelWidth = 612 - PanelX;
// LevelY, ToolY, SettingsY and CommandsY place both the drawn rows and the spans clickPanel tests,
// so changing one moves both.
constexpr int LevelY = 38;
constexpr int ToolY = 82;
constexpr int SettingsY = 122;
constexpr int SettingHeight = 19;
constexpr int CommandsY = 256;
constexpr int CommandHeight = 17;
constexpr int SavedY = 430;
constexpr int MessageY = 458;
constexpr int WarningY = 473;
constexpr TColor CursorColor = rgb(255, 255, 0);
constexpr TColor GridColor = rgb(40, 40, 40);

struct CommandRow {
    const char* keys;
    const char* name;
};
// clickPanel casts a row's index to Command, so the rows must stay in the order of that enum's
// values.
constexpr CommandRow Commands[] = {
    {"F5", "Play-test"},          {"Ctrl+S", "Save"},
    {"Ctrl+Z", "Undo"},           {"Ctrl+Y", "Redo"},
    {"Ins", "Add level"},         {"Ctrl+D", "Copy level"},
    {"Ctrl+Del", "Delete level"}, {"Ctrl+C", "Share level"},
    {"Ctrl+V", "Paste code"},     {"Esc", "Leave"},
};
constexpr int CommandCount = int(std::size(Commands));

// The digit of a key, from the main row or the keypad.
std::optional<int> digitOf(std::uint16_t key) {
    if (key >= vk::Key0 && key <= vk::Key0 + 9) return key - vk::Key0;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return key - vk::Numpad0;
    return std::nullopt;
}

EditorTool toolOfCode(int digit) {
    switch (digit) {
    case 1: return EditorTool::Wall;
    case 2: return EditorTool::PlayerStart;
    case 3: return EditorTool::Enemy;
    default: return EditorTool::Empty;
    }
}

} // namespace

// The editor is never recorded; were it, its whole picture would be compared.
constexpr ComparedArea WholePicture{.pixels = {0, 0, ClientWidth, ClientHeight}, .skipped = {}};

const TFormDesign EditorDesign{.Caption = "Zarvok!  level editor",
                               .Left = Form1Design.Left,
                               .Top = Form1Design.Top,
                               .ClientWidth = ClientWidth,
                               .ClientHeight = ClientHeight,
                               .ErrorBoxTitle = "Zarvok!",
                               .Compared = WholePicture,
                               .ComparedInVersion1 = WholePicture};

TEditorForm::TEditorForm(const DrawingServices& drawing, LevelEditor& editor, DocumentSaver save,
                         std::string fileName, Clipboard& clipboard, std::string pageAddress)
    : TForm(drawing.text, EditorDesign), editor_(editor), pictures_(drawing.pictures),
      titleColor_(drawing.activeCaptionColor), save_(std::move(save)),
      fileName_(std::move(fileName)), clipboard_(clipboard), pageAddress_(std::move(pageAddress)) {}

void TEditorForm::FormCreate() {
    Caption = "Zarvok!  level editor - " + fileName_;
    drawAll();
    enemy_.LoadFromFile("pk01.bmp", pictures_);
    player_.LoadFromFile("pp01.bmp", pictures_);
    // Cells with a player's start or an enemy were drawn before their pictures were loaded, so
    // everything is drawn again.
    drawAll();
}

void TEditorForm::FormPaint() {
    drawAll();
}

// ---- Input ----

void TEditorForm::FormShiftedKeyDown(std::uint16_t& key, KeyShift held) {
    // An open stroke ends before the key acts, so that an undo or a change of level never falls in
    // the middle of one.
    endStroke();
    // The question about unsaved changes stands only until another key is pressed; after that, the
    // next Esc asks again.
    if (key != vk::Escape) leaveAsked_ = false;
    if (!shortcut(key, held)) {
        if (editor_.editedSetting())
            settingKey(key);
        else
            fieldKey(key, held);
    }
    if (!Closed()) drawAll();
}

// The keys that do the same wherever the author types.
bool TEditorForm::shortcut(std::uint16_t key, KeyShift held) {
    const bool ctrl = (held & shift::Ctrl) != 0;
    const bool shifted = (held & shift::Shift) != 0;
    if (ctrl && key == vk::KeyS) return command(Command::Save);
    if (ctrl && key == vk::KeyZ) return command(shifted ? Command::Redo : Command::Undo);
    if (ctrl && key == vk::KeyY) return command(Command::Redo);
    if (ctrl && key == vk::KeyD) return command(Command::CopyLevel);
    if (ctrl && key == vk::KeyC) return command(Command::ShareLevel);
    if (ctrl && key == vk::KeyV) return command(Command::PasteLevels);
    if (ctrl && key == vk::Delete) return command(Command::DeleteLevel);
    if (key == vk::Insert) return command(Command::AddLevel);
    if (key == vk::F5) return command(Command::PlayTest);
    if (key == vk::Tab) {
        editor_.nextSetting(shifted ? -1 : 1);
        return true;
    }
    if (key == vk::Prior || key == vk::Next) {
        const int by = key == vk::Prior ? -1 : 1;
        // No bound is checked here: on the last level, PgDn hands goToLevel a number one past it.
        if (shifted)
            editor_.moveLevel(by);
        else
            editor_.goToLevel(editor_.level() + by);
        return true;
    }
    // Esc steps back one stage at a time: it first ends the editing of a setting, and only the
    // next one goes to leave.
    if (key == vk::Escape) {
        if (editor_.editedSetting())
            editor_.editSetting(std::nullopt);
        else
            leave();
        return true;
    }
    return false;
}

bool TEditorForm::fieldKey(std::uint16_t key, KeyShift held) {
    // Turns away Ctrl and Alt combinations that shortcut did not take; otherwise Ctrl+T would
    // change the tool and Alt+1 would paint a wall.
    if ((held & (shift::Ctrl | shift::Alt)) != 0) return false;
    switch (key) {
    case vk::Left: editor_.moveCursor(0, -1); return true;
    case vk::Right: editor_.moveCursor(0, 1); return true;
    case vk::Up: editor_.moveCursor(-1, 0); return true;
    case vk::Down: editor_.moveCursor(1, 0); return true;
    case vk::Space: editor_.cycleCellAtCursor(); return true;
    case vk::Return: editor_.paintAtCursor(editor_.tool()); return true;
    case vk::KeyT: editor_.nextTool(); return true;
    default: break;
    }
    if (const std::optional<int> digit = digitOf(key); digit && *digit <= 3) {
        editor_.paintAtCursor(toolOfCode(*digit));
        return true;
    }
    return false;
}

bool TEditorForm::settingKey(std::uint16_t key) {
    if (const std::optional<int> digit = digitOf(key)) {
        editor_.typeIntoSetting(char('0' + *digit));
        return true;
    }
    switch (key) {
    case vk::OemPeriod:
    case vk::Decimal: editor_.typeIntoSetting('.'); return true;
    case vk::OemMinus: editor_.typeIntoSetting('-'); return true;
    case vk::Back: editor_.eraseFromSetting(); return true;
    case vk::Up: editor_.nextSetting(-1); return true;
    case vk::Down: editor_.nextSetting(1); return true;
    case vk::Return: editor_.editSetting(std::nullopt); return true;
    default: return false;
    }
}

// The constant true tells the key handler that the key is used up, even when the command only
// showed a message.
bool TEditorForm::command(Command which) {
    switch (which) {
    case Command::PlayTest:
        exit_ = EditorExit::PlayTest;
        Close();
        break;
    case Command::Save: save(); break;
    case Command::Undo: editor_.undo(); break;
    case Command::Redo: editor_.redo(); break;
    case Command::AddLevel: editor_.addLevel(); break;
    case Command::CopyLevel: editor_.duplicateLevel(); break;
    case Command::DeleteLevel: editor_.deleteLevel(); break;
    case Command::ShareLevel: shareEditedLevel(editor_, clipboard_, pageAddress_); break;
    case Command::PasteLevels: pasteLevelsCode(editor_, clipboard_); break;
    case Command::Leave: leave(); break;
    }
    return true;
}

void TEditorForm::save() {
    const SaveOutcome outcome = save_(editor_.document());
    // After a failed save the document is not marked as saved, so leave can still ask; the
    // outcome's message is shown either way.
    if (outcome.saved) editor_.markSaved();
    editor_.say(outcome.message);
}

// Leaving with changes not saved asks first: a second Esc (or close) leaves without them.
void TEditorForm::leave() {
    if (editor_.modified() && !leaveAsked_) {
        leaveAsked_ = true;
        editor_.say("Not saved: Esc again leaves without saving, Ctrl+S saves.");
        return;
    }
    exit_ = EditorExit::Leave;
    Close();
}

bool TEditorForm::FormCloseQuery() {
    endStroke();
    if (!editor_.modified() || leaveAsked_) return true;
    // This can only ask, not close: the test above has already let through an unmodified document
    // and a question asked before.
    leave();
    drawAll();
    return false;
}

void TEditorForm::FormMouseDown(int button, int x, int y) {
    leaveAsked_ = false;
    endStroke();
    // The press itself paints, so a click without a drag still fills one cell; stroke_ remembers
    // the button and the cell that a drag goes on from.
    if (const std::optional<Cell> cell = fieldCellAt(x, y)) {
        stroke_ = Stroke{button, *cell};
        editor_.beginStroke();
        editor_.paint(cell->row, cell->col, toolOfButton(button));
    } else if (x >= PanelX - 6) {
        clickPanel(x, y);
    }
    if (!Closed()) drawAll();
}

void TEditorForm::FormMouseMove(int button, int x, int y) {
    // Moves count only for the button that began the stroke. A press on the panel opens none, so
    // dragging from there onto the field paints nothing.
    if (!stroke_ || stroke_->button != button) return;
    const std::optional<Cell> cell = fieldCellAt(x, y);
    // Outside the field the stroke stays open with its last cell unchanged; when the pointer comes
    // back, the line starts from that cell.
    if (!cell || (cell->row == stroke_->last.row && cell->col == stroke_->last.col)) return;
    // The pointer may jump several cells between two moves. From column 3 to column 7 of a row,
    // painting just the new cell would leave 4 to 6 untouched.
    editor_.paintLine(stroke_->last.row, stroke_->last.col, cell->row, cell->col,
                      toolOfButton(button));
    stroke_->last = *cell;
    drawAll();
}

void TEditorForm::FormDeactivate() {
    endStroke();
}

std::optional<TEditorForm::Cell> TEditorForm::fieldCellAt(int x, int y) {
    // The bounds must be checked before dividing: integer division rounds toward zero, so x = 9
    // would give -1 / CellSize, which is 0, and count as the first column.
    if (!inSpan(x, FieldLeft, FieldRight) || !inSpan(y, FieldTop, FieldTop + FieldSize * CellSize))
        return std::nullopt;
    return Cell{(y - FieldTop) / CellSize, (x - FieldLeft) / CellSize};
}

// The right button empties; the others paint the tool.
EditorTool TEditorForm::toolOfButton(int button) const {
    return button == 1 ? EditorTool::Empty : editor_.tool();
}

// TForm has no hook for a button's release, so a stroke lasts until the next press, key, close
// request or loss of focus. This often runs with no stroke open, so the editor must accept an end
// without a beginning.
void TEditorForm::endStroke() {
    stroke_.reset();
    editor_.endStroke();
}

void TEditorForm::clickPanel(int x, int y) {
    if (inSpan(y, LevelY, LevelY + 22)) {
        editor_.goToLevel(editor_.level() + (x < PanelX + PanelWidth / 2 ? -1 : 1));
    } else if (inSpan(y, ToolY, ToolY + 22)) {
        editor_.nextTool();
    } else if (inSpan(y, SettingsY, SettingsY + int(SettingLabels.size()) * SettingHeight)) {
        const auto& label = SettingLabels[std::size_t((y - SettingsY) / SettingHeight)];
        editor_.editSetting(editor_.editedSetting() == label.setting
                                ? std::nullopt
                                : std::optional<Setting>(label.setting));
    } else if (inSpan(y, CommandsY, CommandsY + CommandCount * CommandHeight)) {
        // At y = 300, 44 / 17 gives 2, the Undo row, provided Command counts from 0 in the rows'
        // order.
        command(Command((y - CommandsY) / CommandHeight));
    }
}

// ---- Drawing ----

void TEditorForm::drawAll() {
    // The frame comes first, since its first rectangle fills the whole picture with black and so
    // wipes the previous drawing.
    drawFrame();
    drawField();
    drawPanel();
    drawStatus();
}

void TEditorForm::drawFrame() {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clBlack;
    Canvas.Rectangle(0, 0, ClientWidth(), ClientHeight());
    Canvas.Pen.Color = clMaroon;
    Canvas.Rectangle(5, 5, 620, 455);
    Canvas.Rectangle(455, 5, 620, 455);
}

void TEditorForm::drawField() {
    for (int row = 0; row < FieldSize; ++row)
        for (int col = 0; col < FieldSize; ++col) drawCell(row, col);
    // Drawn after the cells, or the cell under the cursor would cover its frame.
    drawCursor();
}

void TEditorForm::drawCell(int row, int col) {
    const int x = FieldLeft + col * CellSize;
    const int y = FieldTop + row * CellSize;
    Canvas.Pen.Color = GridColor;
    Canvas.Brush.Color = clBlack;
    Canvas.Rectangle(x, y, x + CellSize, y + CellSize);
    switch (editor_.document().cell(editor_.level(), row, col)) {
    case '1':
        Canvas.Pen.Color = clOlive;
        Canvas.Brush.Color = clOlive;
        Canvas.Rectangle(x + 1, y + 1, x + CellSize - 1, y + CellSize - 1);
        break;
    case '2': Canvas.Draw(x, y, player_); break;
    case '3': Canvas.Draw(x, y, enemy_); break;
    case '0': break;
    default:
        // 4 to 9: an obstacle the game never draws.
        if (const char code = editor_.document().cell(editor_.level(), row, col);
            code >= '4' && code <= '9') {
            Canvas.Pen.Color = clGray;
            Canvas.Brush.Color = clBlack;
            Canvas.Rectangle(x + 8, y + 8, x + CellSize - 8, y + CellSize - 8);
        }
        break;
    }
}

void TEditorForm::drawCursor() {
    const int x = FieldLeft + editor_.cursorCol() * CellSize;
    const int y = FieldTop + editor_.cursorRow() * CellSize;
    Canvas.Pen.Color = CursorColor;
    // LineTo leaves out its end point, but each line starts where the previous one ended, so all
    // four corners are drawn.
    Canvas.MoveTo(x, y);
    Canvas.LineTo(x + CellSize - 1, y);
    Canvas.LineTo(x + CellSize - 1, y + CellSize - 1);
    Canvas.LineTo(x, y + CellSize - 1);
    Canvas.LineTo(x, y);
}

// Cuts the line from its end until it fits maxWidth, and draws nothing if not even one character
// fits. The brush is set because TextOut fills the text's cell with it; Bold stays as the caller
// left it.
void TEditorForm::text(int x, int y, int size, TColor color, const std::string& line,
                       int maxWidth) {
    Canvas.Font.Size = size;
    Canvas.Font.Color = color;
    Canvas.Brush.Color = clBlack;
    std::string shown = line;
    while (!shown.empty() && Canvas.TextExtent(shown).width > maxWidth) {
        // A whole UTF-8 character at a time: its continuation bytes, then its first.
        while (shown.size() > 1 && (std::uint8_t(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        // For "é", bytes C3 A9, the inner loop drops A9 and this line drops C3.
        shown.pop_back();
    }
    if (!shown.empty()) Canvas.TextOut(x, y, shown);
}

void TEditorForm::drawPanel() {
    Canvas.Font.Bold = true;
    text(PanelX, 12, 14, titleColor_, "Level editor", PanelWidth);
    // Without this, the rest of the panel and the status lines would come out bold too, since text
    // does not reset it.
    Canvas.Font.Bold = false;
    text(PanelX, LevelY, 13, clAqua,
         "< Level " + std::to_string(editor_.level()) + " of " +
             std::to_string(editor_.levelCount()) + " >",
         PanelWidth);
    text(PanelX, LevelY + 22, 9, clGray, "PgUp/PgDn (Shift: move)", PanelWidth);
    text(PanelX, ToolY, 13, clAqua, std::string("Tool: ") + toolName(editor_.tool()), PanelWidth);
    text(PanelX, ToolY + 20, 9, clGray, "T; 0-3 or Space on a cell", PanelWidth);
    drawSettings();
    drawCommands();
    text(PanelX, SavedY, 11, editor_.modified() ? clRed : clLime,
         editor_.modified() ? "Not saved" : "Saved", PanelWidth);
}

void TEditorForm::drawSettings() {
    for (std::size_t k = 0; k < SettingLabels.size(); ++k) {
        const SettingLabel& label = SettingLabels[k];
        const bool edited = editor_.editedSetting() == label.setting;
        const int y = SettingsY + int(k) * SettingHeight;
        std::string line =
            std::string(label.name) + " " + editor_.document().setting(label.setting);
        if (edited) line += "_";
        text(PanelX, y, 11, edited ? CursorColor : clAqua, line, 100);
        // The limits start two pixels past the 100 given to name and value, leaving them 44 of the
        // panel's 146.
        text(PanelX + 102, y + 2, 9, clGray, label.limits, PanelWidth - 102);
    }
    text(PanelX, SettingsY + int(SettingLabels.size()) * SettingHeight + 2, 9, clGray,
         "Tab: edit the settings", PanelWidth);
}

void TEditorForm::drawCommands() {
    for (int k = 0; k < CommandCount; ++k) {
        const int y = CommandsY + k * CommandHeight;
        text(PanelX, y, 10, clGray, commandsByTap_ ? "Tap" : Commands[k].keys, 58);
        text(PanelX + 60, y, 11, clAqua, Commands[k].name, PanelWidth - 60);
    }
}

void TEditorForm::drawStatus() {
    text(10, MessageY, 10, clLime, editor_.message(), 600);
    const std::vector<CheckWarning> warnings = editor_.warningsForLevel();
    // The return must come before front(), which is undefined on an empty vector.
    if (warnings.empty()) {
        text(10, WarningY, 9, clGray, "The check finds nothing to warn of.", 600);
        return;
    }
    const CheckWarning& first = warnings.front();
    text(10, WarningY, 9, clFuchsia,
         std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings") +
             ", line " + std::to_string(first.line) + ": " + first.text,
         600);
}

} // namespace zarvok
