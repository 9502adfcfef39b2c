// The level editor's window on the headless backend, driven through the form's loop: clicks and
// keys become the model's commands, the picture follows the level, and leaving, play-testing and
// saving go as the author asks.
#include "editor/EditorForm.h"
#include "core/toolkit/Colors.h"
#include "levels/LevelsShareCode.h"
#include "support/EditorLevels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zarvok::test {
namespace {

// These measures, in pixels, repeat the panel's layout, since the tests click at points worked out
// from them. If the form's layout moves, they must move with it or the clicks land on other rows.
constexpr int PanelX = 466;
constexpr int ToolLineY = 82;
constexpr int SettingsY = 122;
constexpr int SettingHeight = 19;
constexpr int CommandsY = 256;
constexpr int CommandHeight = 17;

// The panel's commands, in their order.
enum class PanelCommand {
    // The place in this list is the row number that clickCommand multiplies by the row height, so
    // the order must be that of the rows on the panel.
    PlayTest,
    Save,
    Undo,
    Redo,
    AddLevel,
    CopyLevel,
    DeleteLevel,
    ShareLevel,
    PasteCode,
    Leave
};

// A level with its player start at the bottom and an enemy in the top left corner.
LevelRows playable() {
    // Each entry is a row, a column and a code: 0 is empty, 1 a wall, 2 the player start and 3 an
    // enemy. Rows and columns run from 0 to 10.
    return levelWith({{10, 5, '2'}, {0, 0, '3'}});
}

// Input goes through the platform to the form, the form changes the editor, and the tests then
// look at the editor's document, at the form's canvas or at what was handed to the saver. A test
// that needs other levels or another page address calls open again, which starts with a new editor
// and a new form.
class EditorForm : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        open({playable(), playable()});
    }
    void open(const std::vector<LevelRows>& levels) {
        // The form works on the editor it was given, so the old form has to go before the next
        // line replaces that editor.
        editorForm.reset();
        editor = std::make_unique<LevelEditor>(documentOf(levels));
        editorForm = std::make_unique<TEditorForm>(
            headlessMedia(), *editor,
            [this](const LevelsDocument& document) {
                // Each save keeps a copy of the bytes. The outcome is read when the save happens,
                // so a test can change it after the form is open.
                saved.push_back(document.bytes());
                return saveOutcome;
            },
            "MINE.TXT", platform->window.clipboard(), pageAddress);
        // The form is created and painted once before any input, so the canvas already shows the
        // level when a test begins.
        ASSERT_TRUE(platform->create(*editorForm));
        ASSERT_TRUE(platform->paint(*editorForm));
    }
    void press(std::uint16_t key, KeyShift held = 0) {
        FormEvent event{FormEvent::Kind::Key};
        event.key = key;
        event.shift = held;
        // A failed ASSERT in a helper leaves only the helper; the test that called it runs on with
        // the failure noted.
        ASSERT_TRUE(platform->loop.dispatch(*editorForm, event));
    }
    void type(const std::string& digits) {
        // The key is found by counting from Key0, so only the characters 0 to 9 may be passed; a
        // dot has to be pressed as its own key.
        for (const char digit : digits) press(std::uint16_t(vk::Key0 + (digit - '0')));
    }
    void click(int x, int y, int button = LeftButton) {
        ASSERT_TRUE(platform->click(*editorForm, x, y, button));
    }
    void clickCell(int row, int col, int button = LeftButton) {
        // Cells are named row first, but the screen takes x first, so the column gives x and the
        // row gives y.
        click(cellMiddleX(col), cellMiddleY(row), button);
    }
    // The pointer moved onto a cell with the button held.
    void dragTo(int row, int col, int button = LeftButton) {
        ASSERT_TRUE(platform->drag(*editorForm, cellMiddleX(col), cellMiddleY(row), button));
    }
    void clickCommand(PanelCommand command) {
        // The click lands in the middle of the row: Undo has the number 2, so y is 256 + 2 * 17 +
        // 8 = 298.
        click(PanelX + 20, CommandsY + int(command) * CommandHeight + CommandHeight / 2);
    }
    // This reads the level being edited at the time of the call, so the answer can change after a
    // key that goes to another level.
    char cell(int row, int col) const { return editor->document().cell(editor->level(), row, col); }
    LevelRows level() const { return rowsOf(editor->document(), editor->level()); }
    TColor cellMiddle(int row, int col) const {
        // The colour comes from what was last painted, so it also shows whether the form redrew
        // itself after a change.
        return editorForm->Canvas.Pixels(cellMiddleX(col), cellMiddleY(row));
    }

    // The editor is declared before the form so that it is destroyed after it; the form still
    // refers to it.
    std::unique_ptr<LevelEditor> editor;
    std::unique_ptr<TEditorForm> editorForm;
    std::vector<std::vector<std::uint8_t>> saved;
    SaveOutcome saveOutcome{true, "Saved MINE.TXT."};
    // Left empty, it means that no page is known, and codes are copied without a link. The form is
    // given it in open, so it has to be set before that.
    std::string pageAddress;
};

TEST_F(EditorForm, OpensWithTheFileNamedAndTheLevelDrawn) {
    EXPECT_EQ(editorForm->Caption, "Zarvok!  level editor - MINE.TXT");
    EXPECT_EQ(cellMiddle(4, 4), clBlack);
    EXPECT_NE(cellMiddle(0, 0), clBlack) << "the enemy's picture";
    EXPECT_NE(cellMiddle(10, 5), clBlack) << "the player's picture";
    EXPECT_NE(cellMiddle(0, 0), cellMiddle(10, 5));
    EXPECT_TRUE(platform->errors.messages.empty());
}

TEST_F(EditorForm, AClickOnACellPaintsTheToolsCellAndTheRightButtonEmpties) {
    const struct {
        const char* name;
        int toolPresses; // T pressed before the click: wall, enemy, player start, empty
        int button;
        char painted;
    } cases[] = {
        {"a wall", 0, LeftButton, '1'},
        {"an enemy", 1, LeftButton, '3'},
        {"the player start", 2, LeftButton, '2'},
        {"the empty tool", 3, LeftButton, '0'},
        {"the right button with the wall tool", 0, RightButton, '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form starts with the wall tool, so the number of T presses alone decides the tool
        // of each case.
        open({playable(), playable()});
        for (int pressed = 0; pressed < c.toolPresses; ++pressed) press(vk::KeyT);
        // The first click puts down the tool's cell. For the left button the second one shows that
        // painting the same cell again does not toggle it; for the right button it has a wall to
        // take away.
        clickCell(3, 7, LeftButton);
        clickCell(3, 7, c.button);
        EXPECT_EQ(cell(3, 7), c.painted);
        EXPECT_EQ(editor->cursorRow(), 3);
        EXPECT_EQ(editor->cursorCol(), 7);
        // Only empty cells and walls have one plain colour to compare with; the enemy and the
        // player start are drawn as pictures.
        if (c.painted == '0' || c.painted == '1') {
            EXPECT_EQ(cellMiddle(3, 7), c.painted == '0' ? clBlack : clOlive);
        }
        // A level has one player start, so putting it at row 3 must empty its old cell, and the
        // other tools must leave it there.
        EXPECT_EQ(cell(10, 5), c.painted == '2' ? '0' : '2');
    }
}

TEST_F(EditorForm, DigitsPaintTheCursorsCellAndArrowsMoveIt) {
    // Each step goes on from the one before, and the cursor starts at row 5, column 5. At row 4,
    // column 3 the cell goes from 2 to 3 with Space and to 1 with Return, and the 9, which is no
    // cell code, leaves it as it was.
    const struct {
        std::uint16_t key;
        int row;
        int col;
        char atCursor;
    } steps[] = {
        {vk::Up, 4, 5, '0'},          {vk::Left, 4, 4, '0'},     {vk::Key0 + 1, 4, 4, '1'},
        {vk::Numpad0 + 3, 4, 4, '3'}, {vk::Key0 + 0, 4, 4, '0'}, {vk::Left, 4, 3, '0'},
        {vk::Key0 + 2, 4, 3, '2'},    {vk::Space, 4, 3, '3'},    {vk::Return, 4, 3, '1'},
        {vk::Key0 + 9, 4, 3, '1'},    {vk::Right, 4, 4, '0'},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("key " + std::to_string(step.key));
        press(step.key);
        EXPECT_EQ(editor->cursorRow(), step.row);
        EXPECT_EQ(editor->cursorCol(), step.col);
        EXPECT_EQ(cell(step.row, step.col), step.atCursor);
    }
    EXPECT_EQ(cell(10, 5), '0') << "the player start moved to row 4, column 3 with the 2";
    // Twelve presses are more than the field has rows or columns, so the cursor must stop at the
    // edge and not wrap round or leave it.
    for (int pressed = 0; pressed < 12; ++pressed) {
        press(vk::Down);
        press(vk::Right);
    }
    EXPECT_EQ(editor->cursorRow(), 10) << "the cursor stays on the field";
    EXPECT_EQ(editor->cursorCol(), 10);
}

TEST_F(EditorForm, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoes) {
    // The cursor starts on the empty cell at row 5, column 5, so the digit paints there.
    press(vk::Key0 + 1);
    ASSERT_EQ(cell(5, 5), '1');
    press(vk::KeyZ);
    EXPECT_EQ(cell(5, 5), '1') << "Z alone is no command";
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(cell(5, 5), '0');
    EXPECT_EQ(editor->message(), "Undone.");
    press(vk::KeyY, shift::Ctrl);
    EXPECT_EQ(cell(5, 5), '1');
    // This undo is needed so that Ctrl+Shift+Z has a step to redo.
    press(vk::KeyZ, shift::Ctrl);
    press(vk::KeyZ, shift::Ctrl | shift::Shift);
    EXPECT_EQ(cell(5, 5), '1');
    EXPECT_EQ(editor->message(), "Redone.");
    press(vk::Key0 + 3, shift::Ctrl);
    EXPECT_EQ(cell(5, 5), '1') << "a digit with Ctrl paints nothing";
}

TEST_F(EditorForm, TabThenDigitsEditASettingAndReturnGoesBackToTheField) {
    // The bytes are kept so that at the end the whole file can be compared, and not only the two
    // values that were edited.
    const std::vector<std::uint8_t> before = editor->document().bytes();
    press(vk::Tab);
    press(vk::Tab);
    ASSERT_EQ(editor->editedSetting(), Setting::FireThreshold);
    // Four presses have to clear the old value: a character left over would show up in the
    // comparison below.
    for (int erase = 0; erase < 4; ++erase) press(vk::Back);
    type("0");
    press(vk::OemPeriod);
    type("8");
    press(vk::Decimal);
    // Both dot keys type a dot, and the second one is taken although "0.8." is no number: a
    // setting holds the text as typed.
    EXPECT_EQ(editor->document().setting(Setting::FireThreshold), "0.8.");
    press(vk::Back);
    type("5");
    EXPECT_EQ(editor->document().setting(Setting::FireThreshold), "0.85");
    EXPECT_EQ(cell(5, 5), '0') << "digits typed into a setting paint nothing";
    press(vk::Return);
    EXPECT_EQ(editor->editedSetting(), std::nullopt);
    type("1");
    EXPECT_EQ(cell(5, 5), '1');
    // The expected file is the old one with just these two changes, so a byte altered elsewhere
    // fails the test. Levels count from 1, rows and columns from 0.
    LevelsDocument expected = LevelsDocument::fromBytes(before);
    expected.setSetting(Setting::FireThreshold, "0.85");
    expected.setCell(1, 5, 5, '1');
    EXPECT_EQ(editor->document().bytes(), expected.bytes());
}

TEST_F(EditorForm, EscLeavesTheSettingFirstAndShiftTabGoesBack) {
    // Going back from the field enters the settings at their end, and Up then moves to the one
    // before.
    press(vk::Tab, shift::Shift);
    EXPECT_EQ(editor->editedSetting(), Setting::Unused);
    press(vk::Up);
    EXPECT_EQ(editor->editedSetting(), Setting::PlayerLives);
    // While a setting is edited Esc only ends the editing; the form stays open, so one key press
    // cannot do both.
    press(vk::Escape);
    EXPECT_EQ(editor->editedSetting(), std::nullopt);
    EXPECT_FALSE(editorForm->Closed());
}

TEST_F(EditorForm, F5ClosesTheFormForAPlayTest) {
    press(vk::F5);
    EXPECT_TRUE(editorForm->Closed());
    EXPECT_EQ(editorForm->exit(), EditorExit::PlayTest);
}

TEST_F(EditorForm, EscWithoutChangesLeavesAtOnce) {
    press(vk::Escape);
    EXPECT_TRUE(editorForm->Closed());
    EXPECT_EQ(editorForm->exit(), EditorExit::Leave);
}

TEST_F(EditorForm, EscWithUnsavedChangesAsksAndASecondEscLeaves) {
    press(vk::Key0 + 1);
    press(vk::Escape);
    EXPECT_FALSE(editorForm->Closed());
    EXPECT_EQ(editor->message(), "Not saved: Esc again leaves without saving, Ctrl+S saves.");
    // A key that is not Esc withdraws the question, so the next Esc asks again and only two in a
    // row leave.
    press(vk::Left);
    press(vk::Escape);
    EXPECT_FALSE(editorForm->Closed()) << "another key in between asks again";
    press(vk::Escape);
    EXPECT_TRUE(editorForm->Closed());
    EXPECT_EQ(editorForm->exit(), EditorExit::Leave);
}

TEST_F(EditorForm, TheCloseButtonWithUnsavedChangesAsksOnce) {
    // The answer says only whether the window may close; asking does not close the form by itself.
    EXPECT_TRUE(editorForm->FormCloseQuery()) << "nothing to lose";
    press(vk::Key0 + 1);
    EXPECT_FALSE(editorForm->FormCloseQuery());
    EXPECT_EQ(editor->message(), "Not saved: Esc again leaves without saving, Ctrl+S saves.");
    EXPECT_FALSE(editorForm->Closed());
    // The first refusal counts as the question, so the second request is granted although nothing
    // was saved.
    EXPECT_TRUE(editorForm->FormCloseQuery());
}

TEST_F(EditorForm, CtrlSSavesTheDocumentAndShowsWhatTheSaverSaid) {
    press(vk::Key0 + 1);
    press(vk::KeyS, shift::Ctrl);
    ASSERT_EQ(saved.size(), 1u);
    // The saver gets the bytes of the document as it stands, with the wall just painted.
    EXPECT_EQ(saved[0], editor->document().bytes());
    EXPECT_EQ(editor->message(), "Saved MINE.TXT.");
    EXPECT_FALSE(editor->modified());
    press(vk::Escape);
    EXPECT_TRUE(editorForm->Closed()) << "nothing left to lose";
}

TEST_F(EditorForm, ASaveThatFailedLeavesTheChangesUnsaved) {
    // The form is already open here; the change works because the saver reads this member at each
    // save.
    saveOutcome = {false, "Not saved: MINE.TXT: Permission denied. The old file is as it was."};
    press(vk::Key0 + 1);
    press(vk::KeyS, shift::Ctrl);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(editor->message(), saveOutcome.message);
    // Only a save that succeeded may clear the mark. Otherwise the Esc below would leave and the
    // changes would be lost without a question.
    EXPECT_TRUE(editor->modified());
    press(vk::Escape);
    EXPECT_FALSE(editorForm->Closed());
}

TEST_F(EditorForm, PanelClicksRunTheirCommands) {
    // A click on the tool line goes on to the next tool as T does, here from the wall to the
    // enemy.
    click(PanelX + 20, ToolLineY + 5);
    EXPECT_EQ(editor->tool(), EditorTool::Enemy);
    // The row with index 3 begins at 122 + 3 * 19 = 179, and five pixels more are inside it. The
    // same index is looked up in SettingLabels, so rows and labels must have the same order.
    click(PanelX + 20, SettingsY + 3 * SettingHeight + 5);
    EXPECT_EQ(editor->editedSetting(), SettingLabels[3].setting);
    // A second click on the setting being edited ends the editing.
    click(PanelX + 20, SettingsY + 3 * SettingHeight + 5);
    EXPECT_EQ(editor->editedSetting(), std::nullopt);

    clickCommand(PanelCommand::AddLevel);
    EXPECT_EQ(editor->levelCount(), 3);
    EXPECT_EQ(editor->level(), 3);
    clickCommand(PanelCommand::CopyLevel);
    EXPECT_EQ(editor->levelCount(), 4);
    // The counts show which step is undone: from two levels to three, four and three again; the
    // undo brings back the deleted one and the redo takes it away.
    clickCommand(PanelCommand::DeleteLevel);
    EXPECT_EQ(editor->levelCount(), 3);
    clickCommand(PanelCommand::Undo);
    EXPECT_EQ(editor->levelCount(), 4);
    clickCommand(PanelCommand::Redo);
    EXPECT_EQ(editor->levelCount(), 3);
    clickCommand(PanelCommand::Save);
    EXPECT_EQ(saved.size(), 1u);
    // This command comes last because it closes the form.
    clickCommand(PanelCommand::PlayTest);
    EXPECT_TRUE(editorForm->Closed());
    EXPECT_EQ(editorForm->exit(), EditorExit::PlayTest);
}

// What the panel's command rows say before their names: the keys, or "Tap" on a touch screen.
TEST_F(EditorForm, OnATouchScreenTheCommandRowsSayTapWhereTheyNameTheirKeys) {
    editorForm->Canvas.keepWrittenTexts(true);
    const auto commandHints = [this] {
        // The list of written texts is cleared before each painting, so the second call does not
        // return the hints of the first.
        editorForm->Canvas.forgetWrittenTexts();
        editorForm->FormPaint();
        std::vector<std::string> hints;
        // The hints are the texts that begin at the panel's left edge within the ten command rows,
        // from y 256 up to but not including 426. Other texts, such as the commands' names further
        // right, are passed over.
        for (const WrittenText& written : editorForm->Canvas.writtenTexts())
            if (written.x == PanelX && written.y >= CommandsY &&
                written.y < CommandsY + (int(PanelCommand::Leave) + 1) * CommandHeight)
                hints.push_back(written.text);
        return hints;
    };
    const std::vector<std::string> keys = commandHints();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], "F5");
    EXPECT_EQ(keys[1], "Ctrl+S");
    editorForm->nameCommandsByTaps();
    const std::vector<std::string> taps = commandHints();
    // The same number of hints is expected as before, so a row that lost its hint would fail as
    // well.
    EXPECT_EQ(taps, std::vector<std::string>(keys.size(), "Tap"));
}

TEST_F(EditorForm, PageKeysGoToLevelsAndShiftMovesTheLevel) {
    // The enemy is at column 1 in the second level and at column 0 in the first, so the corner
    // cell tells which one is drawn or stored.
    open({playable(), levelWith({{10, 5, '2'}, {0, 1, '3'}})});
    press(vk::Next);
    EXPECT_EQ(editor->level(), 2);
    EXPECT_EQ(cellMiddle(0, 0), clBlack) << "level 2 drawn";
    // The editor stays with the level it moves, so the number goes back to 1 while the rows are
    // those of the former level 2.
    press(vk::Prior, shift::Shift);
    EXPECT_EQ(editor->level(), 1);
    EXPECT_EQ(cell(0, 1), '3') << "the second level moved up";
    press(vk::Insert);
    EXPECT_EQ(editor->levelCount(), 3);
    press(vk::Delete, shift::Ctrl);
    EXPECT_EQ(editor->levelCount(), 2);
    press(vk::KeyD, shift::Ctrl);
    EXPECT_EQ(editor->levelCount(), 3);
}

// The level with these cells put into it.
LevelRows withCells(LevelRows rows, const std::vector<Put>& cells) {
    // The rows were passed by value, so the caller's level stays as it was and can serve for more
    // than one expectation.
    for (const Put& put : cells) rows[std::size_t(put.row)][std::size_t(put.col)] = put.code;
    return rows;
}

// A drag paints every cell on the line from the last cell painted to the pointer's, however far
// the pointer went between two moves: along a row, and on a slope with no cell skipped.
TEST_F(EditorForm, ADragPaintsEveryCellItCrossesAndTheFieldShowsThem) {
    clickCell(2, 1);
    dragTo(2, 6);
    // A move that ends on the cell already reached must add nothing.
    dragTo(2, 6);
    // From row 2, column 6 to row 6, column 8 the pointer goes down four rows and over two
    // columns, so one cell is painted in each row: columns 6, 7, 7 and 8.
    dragTo(6, 8);
    EXPECT_EQ(level(), withCells(playable(), {{2, 1, '1'},
                                              {2, 2, '1'},
                                              {2, 3, '1'},
                                              {2, 4, '1'},
                                              {2, 5, '1'},
                                              {2, 6, '1'},
                                              {3, 6, '1'},
                                              {4, 7, '1'},
                                              {5, 7, '1'},
                                              {6, 8, '1'}}));
    EXPECT_EQ(cellMiddle(4, 7), clOlive);
    EXPECT_EQ(editor->cursorRow(), 6) << "the cursor follows the stroke";
    EXPECT_EQ(editor->cursorCol(), 8);
}

// Off the field nothing is painted, and the stroke goes on from its last cell when the pointer
// comes back.
TEST_F(EditorForm, ADragOffTheFieldPaintsNothingUntilItComesBack) {
    clickCell(4, 0);
    ASSERT_TRUE(platform->drag(*editorForm, PanelX + 20, cellMiddleY(4)));
    EXPECT_EQ(level(), withCells(playable(), {{4, 0, '1'}}));
    // The line starts at the last painted cell, column 0, so column 1 is filled too although the
    // pointer was never seen there.
    dragTo(4, 2);
    EXPECT_EQ(level(), withCells(playable(), {{4, 0, '1'}, {4, 1, '1'}, {4, 2, '1'}}));
}

// A stroke is one step of undo and redo; the next press starts another.
TEST_F(EditorForm, OneUndoTakesBackTheWholeStroke) {
    clickCell(1, 1);
    dragTo(1, 4);
    clickCell(3, 1);
    dragTo(3, 3);
    // Only the second stroke is gone after one undo, so both the press and the drag of the first
    // must still be there.
    const LevelRows firstStroke =
        withCells(playable(), {{1, 1, '1'}, {1, 2, '1'}, {1, 3, '1'}, {1, 4, '1'}});
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(level(), firstStroke);
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(level(), playable());
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(editor->message(), "Nothing to undo.") << "two steps back in all";
    press(vk::KeyY, shift::Ctrl);
    EXPECT_EQ(level(), firstStroke);
}

// A drag that follows no press on the field, a key or the loss of focus, or that holds another
// button than the stroke's, paints nothing.
TEST_F(EditorForm, ADragPaintsOnlyInTheStrokeOfItsButton) {
    const struct {
        const char* name;
        // This runs after the form of the case is opened. It works through the fixture, so it
        // finds the new form and editor and not those of the case before.
        std::function<void()> before;
        int button;
    } cases[] = {
        {"a press on the panel", [this] { click(PanelX + 20, 5); }, LeftButton},
        {"a key after the press",
         [this] {
             clickCell(5, 0);
             press(vk::Left);
         },
         LeftButton},
        {"focus lost after the press",
         [this] {
             clickCell(5, 0);
             ASSERT_TRUE(platform->deactivate(*editorForm));
         },
         LeftButton},
        {"an undo after the press",
         [this] {
             clickCell(5, 0);
             press(vk::KeyZ, shift::Ctrl);
         },
         LeftButton},
        {"another button than the press's", [this] { clickCell(5, 0); }, RightButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({playable(), playable()});
        c.before();
        // The level is read after the preparation, since some cases paint a cell or undo it; only
        // what the drag itself adds counts.
        const LevelRows before = level();
        dragTo(5, 3, c.button);
        EXPECT_EQ(level(), before);
    }
}

TEST_F(EditorForm, ARightDragEmptiesTheCellsItCrosses) {
    // The wall at column 5 lies one cell beyond the end of the drag and shows that the stroke
    // stops where the pointer does.
    open({levelWith({{10, 5, '2'}, {7, 1, '1'}, {7, 2, '1'}, {7, 3, '3'}, {7, 5, '1'}})});
    clickCell(7, 0, RightButton);
    dragTo(7, 4, RightButton);
    EXPECT_EQ(level(), levelWith({{10, 5, '2'}, {7, 5, '1'}}));
    EXPECT_EQ(cellMiddle(7, 2), clBlack);
    // One undo brings back two walls and an enemy, so the stroke keeps what each cell held before,
    // not only that it was emptied.
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(level(),
              levelWith({{10, 5, '2'}, {7, 1, '1'}, {7, 2, '1'}, {7, 3, '3'}, {7, 5, '1'}}));
}

// The player tool's drag moves the one start along with the pointer; one undo puts it back.
TEST_F(EditorForm, ADragWithThePlayerToolMovesTheStart) {
    // Two presses go from the wall past the enemy to the player start.
    press(vk::KeyT);
    press(vk::KeyT);
    ASSERT_EQ(editor->tool(), EditorTool::PlayerStart);
    clickCell(1, 1);
    // The start passes through columns 2 and 3 on its way, and each cell it leaves must be empty
    // again, or the level would hold several.
    dragTo(1, 4);
    EXPECT_EQ(level(), levelWith({{1, 4, '2'}, {0, 0, '3'}}));
    EXPECT_EQ(editor->message(), "The player start moved here.");
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(level(), playable());
}

// A drag with the enemy tool stops adding enemies at nine and says so, the cells refused left as
// they were; the stroke stays one step of undo.
TEST_F(EditorForm, ADragWithTheEnemyToolKeepsNineEnemies) {
    // Seven enemies leave room for two more: the press makes the eighth and the first dragged cell
    // the ninth, so columns 2 and 3 are refused.
    open({levelWith({{10, 5, '2'},
                     {0, 0, '3'},
                     {0, 1, '3'},
                     {0, 2, '3'},
                     {0, 3, '3'},
                     {0, 4, '3'},
                     {0, 5, '3'},
                     {0, 6, '3'}})});
    const LevelRows seven = level();
    press(vk::KeyT);
    ASSERT_EQ(editor->tool(), EditorTool::Enemy);
    clickCell(4, 0);
    dragTo(4, 3);
    EXPECT_EQ(level(), withCells(seven, {{4, 0, '3'}, {4, 1, '3'}}));
    EXPECT_EQ(editor->message(), "A level holds at most 9 enemies.");
    // The right button takes away one of the nine whatever the tool is, which makes room for the
    // next click.
    clickCell(4, 1, RightButton);
    clickCell(4, 4);
    EXPECT_EQ(cell(4, 4), '3') << "a new stroke after a place was freed";
    // Three strokes were made, the drag, the right click and the last click, so three undos lead
    // back to the seven enemies.
    press(vk::KeyZ, shift::Ctrl);
    press(vk::KeyZ, shift::Ctrl);
    press(vk::KeyZ, shift::Ctrl);
    EXPECT_EQ(level(), seven);
}

// ---- Level codes on the clipboard ----

// A level unlike the fixture's: walls in a corner and along a row, nine enemies.
LevelRows walled() {
    return levelWith({{0, 0, '1'},
                      {0, 1, '1'},
                      {5, 2, '1'},
                      {5, 3, '1'},
                      {5, 4, '1'},
                      {10, 0, '2'},
                      {1, 1, '3'},
                      {1, 3, '3'},
                      {1, 5, '3'},
                      {1, 7, '3'},
                      {1, 9, '3'},
                      {3, 1, '3'},
                      {3, 3, '3'},
                      {3, 5, '3'},
                      {3, 7, '3'}});
}

// The clipboard belongs to the platform and not to the form, so its text and its settings outlast
// a call of open. A test with several cases has to set them anew for each.
class EditorClipboard : public EditorForm {
  protected:
    TestClipboard& clipboard() { return platform->window.testClipboard(); }
    std::string message() const { return editor->message(); }
    // The clipboard's code as --open reads it: the levels it plays.
    SharedLevels openedFromClipboard() {
        // An empty clipboard is read as an empty text, which is refused, so the check below
        // reports it and no missing value is read.
        const LevelsCodeReading reading = readLevelsShareCode(clipboard().text.value_or(""));
        EXPECT_EQ(reading.refusal, "");
        return sharedLevelsOf(reading.file);
    }
    std::string codeOf(const std::vector<LevelRows>& levels) {
        // All the levels go into one code, as when a whole file is shared; a list of one gives the
        // code of a single level.
        return makeLevelsShareCode(documentOf(levels).bytes(), AllLevels).code;
    }
};

TEST_F(EditorClipboard, CtrlCPutsTheCodeOfTheLevelBeingEditedThatOpenPlaysAsTheLevel) {
    const struct {
        const char* name;
        std::string address;
        const char* said;
    } cases[] = {
        {"a bare code where no page is known", "", "Level 2 code copied."},
        {"the page's link", "https://example.org/zarvok/", "Level 2 link copied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The address must be set before open, where the form is given it.
        pageAddress = c.address;
        open({playable(), walled(), playable()});
        press(vk::Next);
        press(vk::KeyC, shift::Ctrl);
        EXPECT_EQ(message(), c.said);
        // The text is read through the optional below, so the test must stop here if nothing was
        // copied.
        ASSERT_TRUE(clipboard().text);
        // Searching backwards from position 0 finds the beginning only at the very start, so this
        // asks whether the text starts with the address and the code's first characters.
        EXPECT_EQ(
            clipboard().text->rfind(c.address + (c.address.empty() ? "ZL1" : "#level=ZL1"), 0), 0u)
            << *clipboard().text;
        const SharedLevels opened = openedFromClipboard();
        // The level alone with the file's settings, which the game counts as one level.
        SharedLevels edited = sharedLevelsOf(documentOf({walled()}).bytes());
        edited.levelCount = 1;
        EXPECT_EQ(opened, edited);
        EXPECT_FALSE(editor->modified()) << "sharing changes nothing";
    }
}

TEST_F(EditorClipboard, SharingSaysWhatBecameOfTheCode) {
    // The clipboard can report that the text was shared and not copied, and the message has to
    // follow what it reports.
    clipboard().putOutcome = ClipboardPut::Outcome::Shared;
    clickCommand(PanelCommand::ShareLevel);
    EXPECT_EQ(message(), "Level 1 code shared.");
    EXPECT_EQ(clipboard().puts, 1);

    clipboard().unavailable = "another program holds the clipboard";
    press(vk::KeyC, shift::Ctrl);
    EXPECT_EQ(message(), "The level code was not copied: another program holds the clipboard.");
    // The failed try is counted too: the form did ask the clipboard, and the refusal came from
    // there.
    EXPECT_EQ(clipboard().puts, 2);
    // The reason is told in the editor's message; no error is shown on the platform.
    EXPECT_TRUE(platform->errors.messages.empty());
}

TEST_F(EditorClipboard, APastedCodeAddsItsLevelsAfterTheLastAsOneStepToUndo) {
    const struct {
        const char* name;
        std::string text;
        std::vector<LevelRows> added;
        const char* said;
    } cases[] = {
        {"one level, as a chat program copies it",
         "  " + codeOf({walled()}) + "\r\n",
         {walled()},
         "Level 3 pasted from the code."},
        {"a whole file in the page's link",
         "https://example.org/zarvok/#level=" + codeOf({walled(), playable(), walled()}),
         {walled(), playable(), walled()},
         "Levels 3 to 5 pasted from the code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({playable(), playable()});
        const std::vector<std::uint8_t> before = editor->document().bytes();
        // The text is set after open but before the key, since the clipboard is read when the
        // paste is asked for.
        clipboard().text = c.text;
        press(vk::KeyV, shift::Ctrl);
        EXPECT_EQ(message(), c.said);
        // The loop below reads levels 3 and up, so the test stops here if they were not added.
        ASSERT_EQ(editor->levelCount(), 2 + int(c.added.size()));
        EXPECT_EQ(editor->level(), 3) << "the first level pasted is shown";
        for (std::size_t k = 0; k < c.added.size(); ++k)
            EXPECT_EQ(rowsOf(editor->document(), 3 + int(k)), c.added[k]) << "level " << 3 + k;
        EXPECT_EQ(rowsOf(editor->document(), 1), playable()) << "the file's own levels stay";
        EXPECT_TRUE(editor->modified());
        // The text after the check is built only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(editor->warnings().empty()) << editor->warnings().front().text;
        EXPECT_EQ(cellMiddle(5, 3), clOlive) << "the field shows the pasted level";

        press(vk::KeyZ, shift::Ctrl);
        EXPECT_EQ(editor->document().bytes(), before) << "one undo takes back every level";
        EXPECT_EQ(editor->levelCount(), 2);
        // One redo has to bring back all the levels of the paste, just as the single undo took
        // them away.
        press(vk::KeyY, shift::Ctrl);
        EXPECT_EQ(editor->levelCount(), 2 + int(c.added.size()));
    }
}

TEST_F(EditorClipboard, ADamagedCodeOrNoTextAddsNothingAndSaysWhy) {
    std::string damaged = codeOf({walled()});
    // Character 10 lies behind the three of the prefix, and A and B are both characters a code may
    // have. The text therefore still decodes, and it is the check that finds the change.
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        // No value means that the clipboard holds no text at all, which gets another message than
        // a text that is empty or blank.
        std::optional<std::string> text;
        std::string unavailable;
        std::string said;
    } cases[] = {
        {"a changed character", damaged, "",
         "Nothing pasted. This code is damaged or cut short: its check does not match."},
        {"a code cut short", codeOf({walled()}).substr(0, 12), "",
         "Nothing pasted. This code is cut short or damaged."},
        {"a link without its code", "https://example.org/zarvok/#sound=off", "",
         "Nothing pasted. This link holds no Zarvok! code: it has no #level= part."},
        {"text that is no code", "hello", "", "Nothing pasted. This is not a Zarvok! code."},
        {"blanks", "  \n", "", "Nothing pasted. There is no code: it is empty."},
        {"no text on the clipboard", std::nullopt, "",
         "Nothing pasted: the clipboard holds no text."},
        {"a clipboard held by another program", "", "another program holds the clipboard",
         "Nothing pasted: another program holds the clipboard."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({playable(), playable()});
        const std::vector<std::uint8_t> before = editor->document().bytes();
        clipboard().text = c.text;
        // This is set in each case, with an empty text for a clipboard that can be read, so that a
        // refusal does not carry over to the next.
        clipboard().unavailable = c.unavailable;
        clickCommand(PanelCommand::PasteCode);
        EXPECT_EQ(message(), c.said);
        EXPECT_EQ(editor->document().bytes(), before);
        EXPECT_FALSE(editor->modified());
        // An undo that finds nothing shows that the refused paste left no empty step behind; the
        // unchanged bytes alone would not show it.
        press(vk::KeyZ, shift::Ctrl);
        EXPECT_EQ(message(), "Nothing to undo.") << "a refused paste is no step";
        EXPECT_TRUE(platform->errors.messages.empty());
    }
}

} // namespace
} // namespace zarvok::test
