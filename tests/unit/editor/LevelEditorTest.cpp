// The level editor's model: the game's rules kept as the author paints (one player start, at most
// nine enemies), undo and redo over every change, the levels and settings edited in the
// document's own lines, the check's warnings about the level being edited first, and a new file
// that the game reads.
#include "editor/LevelEditor.h"
#include "levels/LevelsFileCheck.h"
#include "support/EditorLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace zarvok::test {
namespace {

// The player start where a new level has it, and count enemies along the top row from the left.
LevelRows enemiesInTopRow(int count) {
    // The count must lie between 0 and the row's width: replace swaps count characters for as many
    // '3's, so a larger count would make the row longer than the field. With 8, columns 0 to 7
    // hold enemies.
    LevelRows rows = levelWith({{10, 5, '2'}});
    rows[0].replace(0, std::size_t(count), std::size_t(count), '3');
    return rows;
}

LevelRows nineEnemies() {
    // The enemies fill the top row from the left and the player start stays at 10,5, so cell 5,5,
    // which the tests paint, is free.
    return enemiesInTopRow(MaxEnemiesPerLevel);
}

// The rows with one more cell put.
LevelRows plus(LevelRows rows, Put put) {
    // The rows come in by value, so the caller's own stay as they were. The casts drop the sign
    // and nothing checks the position, so it must lie within the field.
    rows[std::size_t(put.row)][std::size_t(put.col)] = put.code;
    return rows;
}

// The tool that paints a cell's character.
EditorTool toolFor(char code) {
    // Turns toolCode round by trying each of the four tools, so that the test tables can name a
    // tool by the character expected in the file. A character none of them paints throws, which
    // fails the test instead of painting something else.
    for (const EditorTool tool :
         {EditorTool::Wall, EditorTool::Enemy, EditorTool::PlayerStart, EditorTool::Empty})
        if (toolCode(tool) == code) return tool;
    throw std::invalid_argument("no tool paints this");
}

LevelRows editedRows(const LevelEditor& editor, int level) {
    return rowsOf(editor.document(), level);
}

// The numbers of the lines (from 1) that differ between two files, lines added or removed
// included.
std::vector<int> changedLines(const std::vector<std::uint8_t>& before,
                              const std::vector<std::uint8_t>& after) {
    // Each line keeps its '\n', so a line end lost or gained counts as a difference too. Bytes
    // that end in '\n' give one more, empty, line: "a\nb\n" splits into "a\n", "b\n" and "".
    const auto split = [](const std::vector<std::uint8_t>& bytes) {
        std::vector<std::string> lines(1);
        for (const std::uint8_t byte : bytes) {
            lines.back().push_back(char(byte));
            if (byte == '\n') lines.emplace_back();
        }
        return lines;
    };
    const std::vector<std::string> left = split(before);
    const std::vector<std::string> right = split(after);
    std::vector<int> changed;
    // Lines are compared by position, not matched up: a line put in the middle shifts those after
    // it, and they are then reported wherever they differ from what stood there. The numbers come
    // out in rising order, which lets a test compare them with a list built row by row.
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i)
        if (i >= left.size() || i >= right.size() || left[i] != right[i])
            changed.push_back(int(i) + 1);
    return changed;
}

int rowLine(int level, int row) {
    // Levels count from 1 and rows from 0. Row 0 of level 1 is FirstLevelLine itself, and row 0 of
    // level 3 lies two whole levels further down.
    return FirstLevelLine + LinesPerLevel * (level - 1) + row;
}

// Nothing was changed: the same bytes, not marked as changed, and nothing to undo.
void expectUnchanged(LevelEditor& editor, const std::vector<std::uint8_t>& before) {
    EXPECT_EQ(editor.document().bytes(), before);
    EXPECT_FALSE(editor.modified());
    // An undo that finds no step still sets the message to "Nothing to undo.", so the message is
    // kept first and said again afterwards, leaving the editor as the caller had it.
    const std::string said = editor.message();
    EXPECT_FALSE(editor.undo()) << "no step to undo";
    editor.say(said);
}

// ---- The rules ----

TEST(LevelEditorRules, PaintingKeepsOnePlayerStartAndAtMostNineEnemies) {
    // The accepted field tells whether paint took the cell, not whether anything changed: an enemy
    // painted over an enemy is accepted and yet leaves the file alone. An empty message means that
    // the editor says nothing.
    const struct {
        const char* name;
        LevelRows before;
        Put painted;
        bool accepted;
        LevelRows after;
        const char* message;
    } cases[] = {
        {"a wall on an empty cell",
         levelWith({{10, 5, '2'}}),
         {2, 3, '1'},
         true,
         levelWith({{10, 5, '2'}, {2, 3, '1'}}),
         ""},
        {"another player start moves the first",
         levelWith({{10, 5, '2'}, {0, 0, '3'}}),
         {3, 4, '2'},
         true,
         levelWith({{3, 4, '2'}, {0, 0, '3'}}),
         "The player start moved here."},
        {"a player start on a level without one is placed",
         levelWith({{0, 0, '3'}}),
         {3, 4, '2'},
         true,
         levelWith({{3, 4, '2'}, {0, 0, '3'}}),
         ""},
        {"an enemy over the player start takes its cell",
         levelWith({{10, 5, '2'}}),
         {10, 5, '3'},
         true,
         levelWith({{10, 5, '3'}}),
         ""},
        {"the ninth enemy",
         enemiesInTopRow(8),
         {5, 5, '3'},
         true,
         plus(enemiesInTopRow(8), {5, 5, '3'}),
         ""},
        {"the tenth enemy is refused",
         nineEnemies(),
         {5, 5, '3'},
         false,
         nineEnemies(),
         "A level holds at most 9 enemies."},
        {"the tenth enemy over the player start is refused",
         nineEnemies(),
         {10, 5, '3'},
         false,
         nineEnemies(),
         "A level holds at most 9 enemies."},
        {"an enemy over one of the nine changes nothing",
         nineEnemies(),
         {0, 4, '3'},
         true,
         nineEnemies(),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second level has a player start and an enemy of its own, so a rule applied to the
        // whole file would show. In the ninth enemy's case, eight in level 1 and this one make
        // nine already, and a count over the file would refuse a paint that has to succeed.
        const LevelRows untouched = levelWith({{10, 5, '2'}, {1, 1, '3'}});
        LevelEditor editor(documentOf({c.before, untouched}));
        const std::vector<std::uint8_t> before = editor.document().bytes();
        EXPECT_EQ(editor.paint(c.painted.row, c.painted.col, toolFor(c.painted.code)), c.accepted);
        EXPECT_EQ(editor.message(), c.message);
        EXPECT_EQ(editedRows(editor, 1), c.after);
        EXPECT_EQ(editedRows(editor, 2), untouched) << "each level keeps its own player start";
        // The cursor goes to the painted cell even when the paint is refused.
        EXPECT_EQ(editor.cursorRow(), c.painted.row);
        EXPECT_EQ(editor.cursorCol(), c.painted.col);
        // Decided by the rows and not by accepted, so that this covers both the refused paints and
        // the accepted one that changes nothing. Neither may leave a step of undo.
        if (c.after == c.before) {
            expectUnchanged(editor, before);
            continue;
        }
        EXPECT_TRUE(editor.modified());
        // Just the lines of the rows that differ may change. Moving the start from 10,5 to 3,4
        // touches two, rowLine(1, 3) and rowLine(1, 10); a wall at 2,3 touches one.
        std::vector<int> rowLines;
        for (int row = 0; row < FieldSize; ++row)
            if (c.after[std::size_t(row)] != c.before[std::size_t(row)])
                rowLines.push_back(rowLine(1, row));
        EXPECT_EQ(changedLines(before, editor.document().bytes()), rowLines);
    }
}

TEST(LevelEditorRules, TheEmptyToolEmptiesEvenThePlayerStart) {
    // The enemy at 0,0 keeps the warning about a missing enemy away, so the missing player start
    // is what the first warning has to be about.
    LevelEditor editor(documentOf({levelWith({{10, 5, '2'}, {0, 0, '3'}})}));
    EXPECT_TRUE(editor.paint(10, 5, EditorTool::Empty));
    EXPECT_EQ(editedRows(editor, 1), levelWith({{0, 0, '3'}}));
    EXPECT_TRUE(editor.warningsForLevel().front().text.starts_with("level 1 has no player start;"))
        << editor.warningsForLevel().front().text;
}

// Space: empty, wall, player start, enemy, empty again; an enemy the level has no room for is
// passed over.
TEST(LevelEditorRules, SpaceCyclesTheCellAndPassesOverARefusedEnemy) {
    // Each case sets the cell at 5,5 to before and presses once. With nineEnemiesElsewhere the
    // level is already full, so the enemy's turn in the cycle has to be skipped.
    const struct {
        const char* name;
        char before;
        bool nineEnemiesElsewhere;
        char after;
    } cases[] = {
        {"empty to wall", '0', false, '1'},
        {"wall to player start", '1', false, '2'},
        {"player start to enemy", '2', false, '3'},
        {"enemy to empty", '3', false, '0'},
        {"a wall to the player start with nine enemies", '1', true, '2'},
        {"the player start past the tenth enemy to empty", '2', true, '0'},
        {"another digit to wall", '7', false, '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRows level = c.nineEnemiesElsewhere ? nineEnemies() : levelWith({{10, 5, '2'}});
        // The level may hold one player start, so when the cell under test is to be the start, the
        // one at the bottom is taken out first.
        if (c.before == '2') level[10][5] = '0';
        level[5][5] = c.before;
        LevelEditor editor(documentOf({level}));
        editor.placeCursor(5, 5);
        editor.cycleCellAtCursor();
        EXPECT_EQ(editor.document().cell(1, 5, 5), c.after);
        // True in two situations: the start stood at 5,5 from the beginning, so 10,5 was emptied
        // above, or the cycle has just placed it there and the editor emptied 10,5. In the other
        // cases 10,5 still holds '2'.
        const bool startMoved = c.before == '2' || c.after == '2';
        EXPECT_EQ(editor.document().cell(1, 10, 5), startMoved ? '0' : '2')
            << "the player start at the bottom moves when the cycle places one";
        // Passing over the enemy is silent: '2' goes to '0' with nine enemies elsewhere and no
        // refusal is shown. The one message a cycle gives here is that of the moved start.
        EXPECT_EQ(editor.message(), c.after == '2' ? "The player start moved here." : "");
    }
}

// ---- Undo and redo ----

TEST(LevelEditorUndo, UndoAndRedoStepThroughThePaintingOneChangeAtATime) {
    LevelEditor editor(documentOf({levelWith({{10, 5, '2'}})}));
    // The third put moves the player start, so that single step changes two cells, 10,5 and 3,3.
    // Comparing whole files shows that undo and redo take both together.
    const Put painted[] = {{1, 1, '1'}, {2, 2, '3'}, {3, 3, '2'}};
    // states[n] holds the file after n paints, with states[0] before the first. Undoing step 3
    // must therefore give states[2], and redoing it states[3].
    std::vector<std::vector<std::uint8_t>> states{editor.document().bytes()};
    for (const Put& put : painted) {
        editor.paint(put.row, put.col, toolFor(put.code));
        states.push_back(editor.document().bytes());
    }
    // Moves the cursor off 3,3, the last cell painted, so that the first undo has to bring it back
    // there itself. Placing the cursor is no step: three undos still reach the start.
    editor.placeCursor(9, 9);
    for (int step = 3; step >= 1; --step) {
        SCOPED_TRACE("undo to step " + std::to_string(step - 1));
        EXPECT_TRUE(editor.undo());
        EXPECT_EQ(editor.message(), "Undone.");
        EXPECT_EQ(editor.document().bytes(), states[std::size_t(step - 1)]);
        EXPECT_EQ(editor.cursorRow(), painted[step - 1].row) << "the cursor on the cell undone";
        EXPECT_EQ(editor.cursorCol(), painted[step - 1].col);
    }
    EXPECT_FALSE(editor.undo());
    EXPECT_EQ(editor.message(), "Nothing to undo.");
    EXPECT_EQ(editor.document().bytes(), states[0]);
    for (std::size_t step = 1; step <= 3; ++step) {
        SCOPED_TRACE("redo to step " + std::to_string(step));
        EXPECT_TRUE(editor.redo());
        EXPECT_EQ(editor.message(), "Redone.");
        EXPECT_EQ(editor.document().bytes(), states[step]);
    }
    EXPECT_FALSE(editor.redo());
    EXPECT_EQ(editor.message(), "Nothing to redo.");
}

TEST(LevelEditorUndo, ANewChangeForgetsWhatRedoHeld) {
    LevelEditor editor(documentOf({levelWith({{10, 5, '2'}})}));
    editor.paint(1, 1, EditorTool::Wall);
    const std::vector<std::uint8_t> oneWall = editor.document().bytes();
    editor.paint(2, 2, EditorTool::Wall);
    // From here redo holds the wall at 2,2, which the enemy painted next must drop.
    editor.undo();
    editor.paint(3, 3, EditorTool::Enemy);
    EXPECT_FALSE(editor.redo());
    EXPECT_EQ(editor.message(), "Nothing to redo.");
    EXPECT_EQ(editor.document().cell(1, 2, 2), '0');
    // This takes back the enemy and lands on the single wall: the wall at 2,2, undone earlier, has
    // left no step behind in the history.
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editor.document().bytes(), oneWall);
}

TEST(LevelEditorUndo, KeepsTheLastThousandSteps) {
    LevelEditor editor(documentOf({levelWith({{10, 5, '2'}})}));
    // Makes one change more than the history holds. Wall and empty take turns so that each paint
    // really changes the cell, since painting the same thing twice would add no step. UndoDepth
    // has to be even for the last paint to be a wall.
    for (std::size_t step = 0; step <= UndoDepth; ++step)
        editor.paint(4, 4, step % 2 == 0 ? EditorTool::Wall : EditorTool::Empty);
    ASSERT_EQ(editor.document().cell(1, 4, 4), '1');
    // With a depth of 4, five paints give wall, empty, wall, empty, wall. Four undos lead back to
    // the first wall, whose own step was dropped when the fifth came in, so a further undo finds
    // nothing.
    for (std::size_t step = 0; step < UndoDepth; ++step) ASSERT_TRUE(editor.undo()) << step;
    EXPECT_EQ(editor.document().cell(1, 4, 4), '1') << "the first wall stays";
    EXPECT_FALSE(editor.undo());
}

// A line from the middle to every cell of the field: the cell it starts from is left as it was,
// and along its longer axis it paints exactly one cell at each step, each next to the one
// before, up to the end: no cell skipped, none painted twice.
TEST(LevelEditorStroke, ALineTakesOneCellAtEachStepAlongItsLongerAxis) {
    constexpr int From = FieldSize / 2;
    for (int toRow = 0; toRow < FieldSize; ++toRow) {
        for (int toCol = 0; toCol < FieldSize; ++toCol) {
            SCOPED_TRACE("to " + std::to_string(toRow) + "," + std::to_string(toCol));
            // A new editor for each end cell, on a level with nothing in it, so each '1' found
            // below was painted by this one line.
            LevelEditor editor(documentOf({levelWith({})}));
            editor.paintLine(From, From, toRow, toCol, EditorTool::Wall);
            // On an exact diagonal both axes are equally long and the columns are taken; either
            // would do, as each row and each column then gets one cell.
            const bool alongCols = std::abs(toCol - From) >= std::abs(toRow - From);
            // The length of the longer axis, which is also the number of cells the line paints.
            // From 5,5 to 7,10 that is 5 steps, one in each of the columns 6 to 10. A line to its
            // own starting cell has none, and the loop is skipped.
            const int steps = std::max(std::abs(toCol - From), std::abs(toRow - From));
            int lastAcross = From;
            for (int step = 1; step <= steps; ++step) {
                // The position along the longer axis after this step. Whenever the loop runs at
                // all, the two ends differ on that axis, so "not greater" does mean "less".
                const int along = From + (alongCols ? (toCol > From ? step : -step)
                                                    : (toRow > From ? step : -step));
                // Collects the painted cells over the full width of the field at this step, not
                // just near the expected place, so a second cell far off is found as well.
                std::vector<int> across;
                for (int other = 0; other < FieldSize; ++other) {
                    const int row = alongCols ? other : along;
                    const int col = alongCols ? along : other;
                    if (editor.document().cell(1, row, col) == '1') across.push_back(other);
                }
                // Stops here on a failure, because across[0] is read next and would not exist if
                // the step had painted nothing.
                ASSERT_EQ(across.size(), 1u) << "step " << step;
                EXPECT_LE(std::abs(across[0] - lastAcross), 1) << "step " << step;
                lastAcross = across[0];
            }
            // The last step is at the end cell on the longer axis by construction, so what remains
            // to compare is the other axis. With no steps lastAcross is still From, which is then
            // the end cell's own position.
            EXPECT_EQ(lastAcross, alongCols ? toRow : toCol) << "the line ends at its cell";
            // paintLine leaves out its first cell, which belongs to the paint or line before it.
            // Lines can thus be joined end to end without painting the joint twice.
            EXPECT_EQ(editor.document().cell(1, From, From), '0') << "the press painted it";
        }
    }
}

// A stroke is one step of undo however many cells it paints; one that changed nothing is none,
// and a stroke forgets what redo held as any change does.
TEST(LevelEditorStroke, AStrokeIsOneStepOfUndo) {
    LevelEditor editor(documentOf({levelWith({{10, 5, '2'}})}));
    editor.paint(1, 1, EditorTool::Wall);
    const LevelRows oneWall = editedRows(editor, 1);
    // This wall is painted and undone so that redo holds something when the stroke begins.
    editor.paint(9, 9, EditorTool::Wall);
    editor.undo();
    // Seven cells in one stroke: the press at 3,0, walls at columns 1 to 4 of row 3, then enemies
    // at 4,4 and 5,4. The joint at 3,4 stays a wall, as the second line starts from it.
    editor.beginStroke();
    editor.paint(3, 0, EditorTool::Wall);
    editor.paintLine(3, 0, 3, 4, EditorTool::Wall);
    editor.paintLine(3, 4, 5, 4, EditorTool::Enemy);
    editor.endStroke();
    EXPECT_FALSE(editor.redo()) << "the stroke forgot the wall at 9,9";
    // This stroke paints a wall where one already stands, so it must add no step. If it did, the
    // next undo would take back that empty step and leave the first stroke in place.
    editor.beginStroke();
    editor.paint(3, 0, EditorTool::Wall);
    editor.endStroke();
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editedRows(editor, 1), oneWall) << "one undo took back the whole stroke";
    // Takes back the wall at 1,1, the one step left, so the undo after it fails.
    EXPECT_TRUE(editor.undo());
    EXPECT_FALSE(editor.undo());
    // Two redos bring back both steps in order, first the wall at 1,1 and then the whole stroke
    // with its walls and its enemies.
    EXPECT_TRUE(editor.redo());
    EXPECT_TRUE(editor.redo());
    EXPECT_EQ(editor.document().cell(1, 5, 4), '3');
    EXPECT_EQ(editor.document().cell(1, 3, 2), '1');
}

// Every kind of change is one step: undone it gives the bytes and level before it, redone those
// after it.
TEST(LevelEditorUndo, EveryChangeUndoesAndRedoesWhole) {
    // Each change runs at level 2 of 3, so there is a level on either side and both moves have
    // somewhere to go.
    const struct {
        const char* name;
        std::function<void(LevelEditor&)> change;
    } cases[] = {
        {"paint", [](LevelEditor& e) { e.paint(4, 4, EditorTool::Wall); }},
        {"cycle", [](LevelEditor& e) { e.cycleCellAtCursor(); }},
        {"add a level", [](LevelEditor& e) { e.addLevel(); }},
        {"duplicate a level", [](LevelEditor& e) { e.duplicateLevel(); }},
        {"delete a level", [](LevelEditor& e) { e.deleteLevel(); }},
        {"move a level up", [](LevelEditor& e) { e.moveLevel(-1); }},
        {"move a level down", [](LevelEditor& e) { e.moveLevel(1); }},
        {"type into a setting",
         [](LevelEditor& e) {
             e.editSetting(Setting::PlayerLives);
             e.typeIntoSetting('7');
         }},
        {"erase from a setting",
         [](LevelEditor& e) {
             e.editSetting(Setting::FireThreshold);
             e.eraseFromSetting();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The levels differ by the column of a wall in the top row. Were they alike, moving one
        // would give the same bytes and the check that something changed would fail.
        LevelEditor editor(documentOf({levelWith({{10, 5, '2'}, {0, 0, '1'}}),
                                       levelWith({{10, 5, '2'}, {0, 1, '1'}}),
                                       levelWith({{10, 5, '2'}, {0, 2, '1'}})}));
        editor.goToLevel(2);
        const std::vector<std::uint8_t> before = editor.document().bytes();
        c.change(editor);
        const std::vector<std::uint8_t> after = editor.document().bytes();
        // Taken from the editor because it depends on the change: a move up ends at level 1, a
        // move down or a copy at level 3. Redo has to return to that level, and undo to level 2.
        const int levelAfter = editor.level();
        ASSERT_NE(after, before);
        EXPECT_TRUE(editor.undo());
        EXPECT_EQ(editor.document().bytes(), before);
        EXPECT_EQ(editor.level(), 2);
        EXPECT_TRUE(editor.redo());
        EXPECT_EQ(editor.document().bytes(), after);
        EXPECT_EQ(editor.level(), levelAfter);
        EXPECT_FALSE(editor.redo());
    }
}

// ---- Levels ----

// Three levels told apart by a wall in the top row at their own column.
LevelRows marked(int column) {
    // With a player start and an enemy the level draws no warning about a missing one, which the
    // warning tests rely on. The column must not be 0, where the wall would replace the enemy.
    LevelRows rows = levelWith({{10, 5, '2'}, {0, 0, '3'}});
    rows[0][std::size_t(column)] = '1';
    return rows;
}

TEST(LevelEditorLevels, AddDuplicateDeleteAndMoveRewriteJustTheLevelsLines) {
    const LevelRows a = marked(1), b = marked(2), c = marked(3);
    const struct {
        const char* name;
        int at;
        std::function<void(LevelEditor&)> change;
        // The levels expected in the file, in order, and the one then being edited. Deleting the
        // second of three stays at 2, where the third has moved up; deleting the last goes back to
        // 2, as there is no level 3 any more.
        std::vector<LevelRows> after;
        int levelAfter;
        const char* message;
    } cases[] = {
        {"duplicate the second",
         2,
         [](LevelEditor& e) { e.duplicateLevel(); },
         {a, b, b, c},
         3,
         "Level 3 is a copy."},
        {"duplicate the last",
         3,
         [](LevelEditor& e) { e.duplicateLevel(); },
         {a, b, c, c},
         4,
         "Level 4 is a copy."},
        {"delete the second",
         2,
         [](LevelEditor& e) { e.deleteLevel(); },
         {a, c},
         2,
         "Level 2 deleted."},
        {"delete the last",
         3,
         [](LevelEditor& e) { e.deleteLevel(); },
         {a, b},
         2,
         "Level 3 deleted."},
        {"delete the first",
         1,
         [](LevelEditor& e) { e.deleteLevel(); },
         {b, c},
         1,
         "Level 1 deleted."},
        {"move the second up",
         2,
         [](LevelEditor& e) { e.moveLevel(-1); },
         {b, a, c},
         1,
         "Level moved to 1."},
        {"move the second down",
         2,
         [](LevelEditor& e) { e.moveLevel(1); },
         {a, c, b},
         3,
         "Level moved to 3."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LevelEditor editor(documentOf({a, b, c}));
        editor.goToLevel(k.at);
        k.change(editor);
        // Compared with a whole file written afresh from the expected levels and the default
        // settings, so a settings line or a neighbouring level disturbed by the change shows up
        // too.
        EXPECT_EQ(editor.document().bytes(), bytesOf(levelFileText(Settings{}, k.after)));
        EXPECT_EQ(editor.level(), k.levelAfter);
        EXPECT_EQ(editor.levelCount(), int(k.after.size()));
        EXPECT_EQ(editor.message(), k.message);
        EXPECT_TRUE(editor.modified());
    }
}

TEST(LevelEditorLevels, ANewLevelComesLastWithItsPlayerStartAndLinesAddedAfterTheRest) {
    const LevelRows a = marked(1), b = marked(2);
    LevelEditor editor(documentOf({a, b}));
    const std::vector<std::uint8_t> before = editor.document().bytes();
    editor.addLevel();
    EXPECT_EQ(editor.level(), 3);
    EXPECT_EQ(editor.message(), "Level 3 added.");
    EXPECT_EQ(editedRows(editor, 3), levelWith({{10, 5, '2'}}));
    // A level's lines are its rows, each with a line end, and then its "End of level" line. They
    // are spelled out here so that the text added to the file is checked as such.
    std::string added;
    for (const std::string& row : levelWith({{10, 5, '2'}})) added += row + "\n";
    EXPECT_EQ(editor.document().bytes(),
              bytesOf(levelFileText(Settings{}, {a, b}) + added + "End of level 3\n"));
    // The first difference is the new level's first row, so no line before it was touched. The old
    // file's empty last item, after its final line end, stands at that very position.
    EXPECT_EQ(changedLines(before, editor.document().bytes()).front(), rowLine(3, 0));
}

// What changes nothing leaves no step to undo: the last level cannot go, and a level at an end
// moves no further.
TEST(LevelEditorLevels, TheLastLevelStaysAndTheEndsMoveNoFurther) {
    // Each case starts at a place where its change has no room to happen. Refusing to delete is
    // the one that gives a message; the moves and jumps past an end stay silent.
    const struct {
        const char* name;
        int levels;
        int at;
        std::function<void(LevelEditor&)> change;
        const char* message;
    } cases[] = {
        {"delete the only level", 1, 1, [](LevelEditor& e) { e.deleteLevel(); },
         "The file keeps at least one level."},
        {"move the first up", 2, 1, [](LevelEditor& e) { e.moveLevel(-1); }, ""},
        {"move the last down", 2, 2, [](LevelEditor& e) { e.moveLevel(1); }, ""},
        {"go past the last", 2, 2, [](LevelEditor& e) { e.goToLevel(3); }, ""},
        {"go before the first", 2, 1, [](LevelEditor& e) { e.goToLevel(0); }, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LevelEditor editor(documentOf(std::vector<LevelRows>(std::size_t(k.levels), marked(1))));
        editor.goToLevel(k.at);
        const std::vector<std::uint8_t> before = editor.document().bytes();
        k.change(editor);
        EXPECT_EQ(editor.level(), k.at);
        EXPECT_EQ(editor.message(), k.message);
        expectUnchanged(editor, before);
    }
}

// ---- Settings ----

TEST(LevelEditorSettings, TabReachesEachSettingAndTypingChangesJustItsLine) {
    for (std::size_t k = 0; k < SettingLabels.size(); ++k) {
        const Setting setting = SettingLabels[k].setting;
        SCOPED_TRACE(SettingLabels[k].name);
        LevelEditor editor(documentOf({marked(1)}));
        const std::vector<std::uint8_t> before = editor.document().bytes();
        // The first tab goes from the field to the first setting, so setting k takes k + 1 tabs.
        for (std::size_t tab = 0; tab <= k; ++tab) editor.nextSetting(1);
        ASSERT_EQ(editor.editedSetting(), setting);
        while (!editor.document().setting(setting).empty()) editor.eraseFromSetting();
        // Typed onto an emptied setting, the seven characters leave "-42.5": the 'x' and the final
        // blank are dropped, while the sign, the digits and the point are taken. The document
        // holds the text as typed, even empty or half finished; its value is a matter for the
        // warnings.
        for (const char c : std::string("-4x2.5 "))
            editor.typeIntoSetting(c); // a letter and a blank are not taken
        EXPECT_EQ(editor.document().setting(setting), "-42.5");
        // Settings are edited in place, so the line count stays the same and one line number is
        // the whole difference.
        EXPECT_EQ(changedLines(before, editor.document().bytes()),
                  std::vector<int>{settingLine(setting)});
        EXPECT_TRUE(editor.modified());
    }
}

TEST(LevelEditorSettings, TabRingsFromTheFieldThroughTheSettingsBackToTheField) {
    LevelEditor editor(documentOf({marked(1)}));
    EXPECT_EQ(editor.editedSetting(), std::nullopt);
    // The field, shown by an empty editedSetting, is one more stop on the ring beside the
    // settings. Going back from it therefore lands on the last setting, and one step forward from
    // there returns to the field.
    editor.nextSetting(-1);
    EXPECT_EQ(editor.editedSetting(), SettingLabels.back().setting);
    editor.nextSetting(1);
    EXPECT_EQ(editor.editedSetting(), std::nullopt);
    editor.nextSetting(1);
    EXPECT_EQ(editor.editedSetting(), SettingLabels.front().setting);
    editor.nextSetting(-1);
    EXPECT_EQ(editor.editedSetting(), std::nullopt);
}

TEST(LevelEditorSettings, ASettingTakesTwelveCharactersAndNothingWhileNoneIsEdited) {
    LevelEditor editor(documentOf({marked(1)}));
    const std::vector<std::uint8_t> before = editor.document().bytes();
    // With no setting being edited both keys must do nothing at all, not even leave a step of
    // undo.
    editor.typeIntoSetting('5');
    editor.eraseFromSetting();
    expectUnchanged(editor, before);
    editor.editSetting(Setting::KillBonus);
    // The setting starts as "100", so nine of the twenty digits fit before the twelve characters
    // are full; the other eleven are ignored.
    for (int typed = 0; typed < 20; ++typed) editor.typeIntoSetting('9');
    EXPECT_EQ(editor.document().setting(Setting::KillBonus), "100999999999");
    EXPECT_EQ(editor.document().setting(Setting::KillBonus).size(), MaxSettingLength);
}

// ---- Warnings ----

TEST(LevelEditorWarnings, TheLevelBeingEditedComesFirstAndAChangeRechecks) {
    // Levels 1 and 3 without an enemy.
    LevelEditor editor(
        documentOf({levelWith({{10, 5, '2'}}), marked(2), levelWith({{10, 5, '2'}})}));
    ASSERT_EQ(editor.warnings().size(), 2u);
    // A warning about a whole level carries the line of the level's first row, which is how the
    // checks below tell the levels apart.
    EXPECT_EQ(editor.warnings()[0].line, rowLine(1, 0));
    EXPECT_EQ(editor.warnings()[0].text, "level 1 has no enemy start; a game on it cannot be won");
    EXPECT_EQ(editor.warnings()[1].line, rowLine(3, 0));
    EXPECT_EQ(editor.warnings()[1].text, "level 3 has no enemy start; a game on it cannot be won");

    // Going to a level puts its warnings in front and leaves the others in the file's order after
    // them, so at level 3 the order becomes 3, 1.
    editor.goToLevel(3);
    std::vector<CheckWarning> forLevel = editor.warningsForLevel();
    ASSERT_EQ(forLevel.size(), 2u);
    EXPECT_EQ(forLevel[0].line, rowLine(3, 0));
    EXPECT_EQ(forLevel[1].line, rowLine(1, 0));
    // Level 2 has no warnings to put in front, so the order is that of the file.
    editor.goToLevel(2);
    EXPECT_EQ(editor.warningsForLevel()[0].line, rowLine(1, 0)) << "the file's order otherwise";

    editor.goToLevel(3);
    editor.paint(0, 0, EditorTool::Enemy);
    // Fetched again because forLevel is a copy taken before the enemy was painted. That enemy
    // settles level 3's warning, and level 1's is left.
    forLevel = editor.warningsForLevel();
    ASSERT_EQ(forLevel.size(), 1u);
    EXPECT_EQ(forLevel[0].line, rowLine(1, 0));
    editor.undo();
    EXPECT_EQ(editor.warnings().size(), 2u) << "undo checks again";
}

TEST(LevelEditorWarnings, ASettingTypedOutOfRangeIsWarnedOfAtItsLine) {
    // Two levels, because a file of one level draws a warning about its count. With 26 lines for
    // one level and 12 more for the next, (38 - 16) / 11 is exactly 2, so the list starts empty
    // and the typing alone accounts for what appears.
    LevelEditor editor(documentOf({marked(1), marked(2)}));
    ASSERT_TRUE(editor.warnings().empty());
    editor.editSetting(Setting::TickInterval);
    // The character goes after the default 15. Typing does not enforce the range: 150 stays in the
    // document and is merely warned about.
    editor.typeIntoSetting('0'); // 150
    ASSERT_EQ(editor.warnings().size(), 1u);
    EXPECT_EQ(editor.warnings()[0].line, settingLine(Setting::TickInterval));
    EXPECT_EQ(editor.warnings()[0].text,
              "timer interval 150 is outside 1 to 30; the timer keeps 15 ms");
}

// ---- A new file ----

TEST(LevelEditorNewFile, IsOneLevelWithAPlayerStartThatTheGameReads) {
    const LevelsDocument document = LevelEditor::newFile();
    EXPECT_EQ(document.levelsPresent(), 1);
    LevelsFileLines file(document.bytes());
    const SettingValues settings = convertSettings(readSettingsBlock(file));
    EXPECT_EQ(settings.tickInterval, 15);
    // The value alone would not prove that the line was read well, since the timer also keeps 15
    // when it turns a value down. This flag tells the two apart.
    EXPECT_TRUE(settings.tickIntervalAccepted);
    EXPECT_DOUBLE_EQ(settings.fireThreshold, 0.95);
    EXPECT_EQ(settings.enemyHitPoints, 2);
    EXPECT_EQ(settings.playerLives, 3);

    // A second reader over the same bytes, so that reading the level does not depend on where the
    // settings block left the first one.
    LevelsFileLines rows(document.bytes());
    MapGrid map{};
    storeLevel(map, readLevelRows(rows, 1));
    int starts = 0;
    // The game's map has a border around the playing field, so a cell's map position is its field
    // position plus 2: the start at 10,5 is found at map[12][7].
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row)
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col)
            starts += map[std::size_t(row)][std::size_t(col)] == CellPlayerStart;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(map[12][7], CellPlayerStart) << "the middle of the bottom row";
}

// Clean but for its missing enemy, and the game's count of a file of one level: the game counts
// (lines - 16) / 11 levels, which no file of one level (26 lines or fewer) makes 1.
TEST(LevelEditorNewFile, ChecksCleanButForTheMissingEnemyAndTheCountOfOneLevel) {
    // The check gets the bytes directly; the name serves as the label in front of each message.
    const LevelsCheckReport report = checkLevelsBytes("new.txt", LevelEditor::newFile().bytes());
    EXPECT_EQ(report.status, CheckWarnings);
    std::vector<std::string> warnings;
    std::istringstream lines(report.messages);
    // Keeps the warning lines and passes over whatever else the report says, so the comparison
    // below covers the warnings and their order. The full report is printed if it fails.
    for (std::string line; std::getline(lines, line);)
        if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "new.txt:15: warning: level 1 has no enemy start; a game on it cannot be won",
                  "new.txt:15: warning: the panel shows \"Zarvok ! (0)\" (the whole part of "
                  "(lines - 16) / 11, with 26 lines) but the file holds 1 level; level 1 still "
                  "plays"}))
        << report.messages;
}

TEST(LevelEditorNewFile, AnEditorOfNewFileStartsOnItsLevelWithItsWarnings) {
    LevelEditor editor(LevelEditor::newFile());
    EXPECT_EQ(editor.level(), 1);
    EXPECT_EQ(editor.levelCount(), 1);
    // The warnings are there before any change is made, so opening a document already runs the
    // check.
    EXPECT_FALSE(editor.warningsForLevel().empty());
    EXPECT_EQ(editor.warningsForLevel().front().text,
              "level 1 has no enemy start; a game on it cannot be won");
}

// A file without levels gets one, with its player start; the editor's document then differs from
// the file, so it counts as changed.
TEST(LevelEditorNewFile, AFileWithoutLevelsGetsOneAndCountsAsChanged) {
    // A file with its settings and no level lines at all, which the document still accepts.
    const std::string settingsOnly = levelFileText(Settings{}, {});
    LevelEditor editor(LevelsDocument::fromBytes(bytesOf(settingsOnly)));
    EXPECT_EQ(editor.levelCount(), 1);
    EXPECT_EQ(editedRows(editor, 1), levelWith({{10, 5, '2'}}));
    // No key was pressed, yet the added level is not in the file, and unless this counts as a
    // change it could be lost unnoticed. The editor below, opened on a file that has a level,
    // starts unmodified.
    EXPECT_TRUE(editor.modified());
    LevelEditor withLevels(documentOf({marked(1)}));
    EXPECT_FALSE(withLevels.modified());
}

} // namespace
} // namespace zarvok::test
