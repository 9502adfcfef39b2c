// The levels file: settings, level counting, loading, set-up and walls.
#include "support/GameFixture.h"

namespace zarvok::test {
namespace {

// Writes small levels files through the fixture, starts the game on them and compares its state,
// map cells and pixels with numbers worked out by hand. Levels use map coordinates, rows and
// columns 2 to 12 inside a wall ring at 1 and 13, or raw row strings whose index is two less. A
// tank at map row r, column c stands at X = (c - 2) * 40, Y = (r - 2) * 40. The file must be
// written before start.
class LevelLoading : public GameFixture {};

// No walls, enemies in the two upper corners and the player at map row 12, column 7, which is
// position 200, 400.
const LevelRows OpenLevel = makeLevel({12, 7}, {{2, 2}, {2, 12}});

TEST_F(LevelLoading, SettingsAreReadAndApplied) {
    writeLevels({OpenLevel, OpenLevel}, Settings{"20", "0.5", "7", "4", "5"});
    start(false);
    EXPECT_EQ(state().TickInterval, 20);
    EXPECT_EQ(form->Timer1.Interval, 20);
    EXPECT_FALSE(form->Timer1.Enabled);
    EXPECT_DOUBLE_EQ(state().FireThreshold, 0.5);
    EXPECT_EQ(state().KillBonus, 7);
    EXPECT_EQ(state().EnemyStartLives, 4);
    EXPECT_EQ(state().StartLives, 5);
    EXPECT_EQ(state().LevelCount, 2);
}

struct SettingsCase {
    Settings settings;
    int interval;
    double threshold;
    int enemyLives;
    int playerLives;
};

TEST_F(LevelLoading, SettingsEdgeValues) {
    // The timer takes only 1 to 30; 31, 0 and the unreadable "fast" leave it at 15. Lives keep
    // their low 8 bits: 256 becomes 0, 300 becomes 300 - 256 = 44 and -1 becomes 255. A blank
    // after 0.95 turns the threshold into 95, and a decimal comma turns it into 0.
    const SettingsCase cases[] = {
        {{"30", "0.95", "0", "256", "3"}, 30, 0.95, 0, 3},
        {{"31", "0.95 ", "0", "300", "-1"}, 15, 95.0, 44, 255},
        {{"0", "0,95", "0", "2", "3"}, 15, 0.0, 2, 3},
        {{"fast", "1", "0", "2", "3"}, 15, 1.0, 2, 3},
        {{"1", "0", "0", "2", "3"}, 1, 0.0, 2, 3},
    };
    for (const auto& c : cases) {
        writeLevels({OpenLevel, OpenLevel}, c.settings);
        start(false);
        SCOPED_TRACE(c.settings.tickInterval + " / " + c.settings.fireThreshold);
        EXPECT_EQ(form->Timer1.Interval, c.interval);
        EXPECT_DOUBLE_EQ(state().FireThreshold, c.threshold);
        EXPECT_EQ(state().EnemyStartLives, c.enemyLives);
        EXPECT_EQ(state().StartLives, c.playerLives);
    }
}

TEST_F(LevelLoading, LevelCountFollowsTheFileLength) {
    const std::string oneLevel = levelFileText({}, {OpenLevel});
    const std::string twoLevels = levelFileText({}, {OpenLevel, OpenLevel});
    const std::string withoutLastLine = twoLevels.substr(0, twoLevels.size() - 12); // 37 lines
    const std::string twelve = levelFileText({}, std::vector<LevelRows>(12, OpenLevel));
    const std::string thirteen = levelFileText({}, std::vector<LevelRows>(13, OpenLevel));
    // The counts follow (lines - 16) / 11 rounded down, with 14 settings lines and 12 lines a
    // level. One level has 26 lines and gives 0, two have 38 and give 22 / 11 = 2. As the divisor
    // is one less than a level's lines, the count runs ahead in long files: 13 levels have 170
    // lines and give 14. Files under 16 lines give 0, not a negative number.
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"", 0},
        {"1\n15\n", 0},
        {oneLevel, 0},
        {twoLevels, 2},
        {withoutLastLine, 1},
        {twelve, 12},
        {thirteen, 14},
        {twoLevels + "\x1A" + "more\nlines\n", 2},
    };
    for (const auto& c : cases) {
        writeFile("ZARVOK!.TXT", c.text);
        start(false);
        EXPECT_EQ(state().LevelCount, c.expected) << c.text.size() << " bytes";
    }
}

TEST_F(LevelLoading, CrLfAndLoneCrLines) {
    std::string text = levelFileText({}, {OpenLevel, OpenLevel});
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // If this CR ended a line, every later line would move down by one, the player's row would
    // land where the level's free line belongs, and PlayerY would not become 400.
    crlf.replace(crlf.find("Timer"), 5, "Ti\rmer"); // a lone CR is dropped, the line goes on
    writeFile("ZARVOK!.TXT", crlf);
    start(false);
    EXPECT_EQ(state().LevelCount, 2);
    EXPECT_EQ(state().PlayerY, 400);
    EXPECT_EQ(state().EnemyCount, 2);
}

TEST_F(LevelLoading, SetUpPlacesTanksAndClearsStarts) {
    writeLevels({makeLevel({12, 7}, {{2, 2}, {2, 12}, {5, 4}}, {{6, 6}})},
                Settings{"15", "0.95", "0", "2", "3"});
    start(false);
    const GameState& s = state();
    ASSERT_EQ(s.EnemyCount, 3);
    const int expected[][2] = {{0, 0}, {400, 0}, {80, 120}}; // reading order: row by row
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(s.EnemyX[k], expected[k - 1][0]);
        EXPECT_EQ(s.EnemyY[k], expected[k - 1][1]);
        EXPECT_EQ(s.EnemyDir[k], DirDown);
        EXPECT_EQ(s.EnemyLives[k], 2);
    }
    EXPECT_EQ(s.PlayerX, 200);
    EXPECT_EQ(s.PlayerY, 400);
    EXPECT_EQ(s.PlayerDir, DirUp);
    EXPECT_EQ(s.PlayerLives, 3);
    EXPECT_EQ(s.Map[6][6], CellWall);
    for (int row = 2; row <= 12; ++row)
        for (int col = 2; col <= 12; ++col) {
            EXPECT_NE(s.Map[std::size_t(row)][std::size_t(col)], CellPlayerStart);
            EXPECT_NE(s.Map[std::size_t(row)][std::size_t(col)], CellEnemyStart);
        }
}

TEST_F(LevelLoading, AtMostNineEnemiesInReadingOrder) {
    std::vector<Cell> twelve;
    // Eleven starts fill map row 2 and a twelfth begins row 3. The ninth is in column 10, so its X
    // is (10 - 2) * 40 = 320. The three after it get no tank, yet their cells are cleared too.
    for (int col = 2; col <= 12; ++col) twelve.push_back({2, col});
    twelve.push_back({3, 2});
    writeLevels({makeLevel({12, 7}, twelve)});
    start();
    EXPECT_EQ(state().EnemyCount, 9);
    EXPECT_EQ(state().EnemyX[9], 8 * 40);
    EXPECT_EQ(state().EnemyY[9], 0);
    for (auto [row, col] : {std::pair{2, 11}, {2, 12}, {3, 2}}) {
        EXPECT_EQ(cell(row, col), CellEmpty);
        EXPECT_EQ(pixel(formX((col - 2) * 40 + 20), formY((row - 2) * 40 + 20)), clBlack)
            << "no tank drawn at a dropped start";
    }
}

TEST_F(LevelLoading, TwoPlayerStartsPlaceThePlayerAtTheLater) {
    LevelRows rows = makeLevel({12, 7}, {{2, 2}});
    rows[3][3] = '2'; // map row 5, column 5: earlier in reading order
    writeLevels({rows});
    start();
    EXPECT_EQ(state().PlayerX, 200);
    EXPECT_EQ(state().PlayerY, 400);
    // The earlier start, at (5 - 2) * 40 = 120 both ways, still shows a drawn tank although the
    // player's position comes from the later one.
    EXPECT_NE(pixel(formX(120 + 20), formY(120 + 20)), clBlack) << "drawn at the earlier start";
}

TEST_F(LevelLoading, BorderRingIsAlwaysWall) {
    LevelRows rows(11, std::string(11, '0'));
    rows[10][5] = '2';
    writeLevels({rows});
    start(false);
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(state().Map[1][std::size_t(i)], CellWall);
        EXPECT_EQ(state().Map[13][std::size_t(i)], CellWall);
        EXPECT_EQ(state().Map[std::size_t(i)][1], CellWall);
        EXPECT_EQ(state().Map[std::size_t(i)][13], CellWall);
    }
}

TEST_F(LevelLoading, RowCharactersBecomeCellCodes) {
    LevelRows rows(11, std::string(11, '0'));
    // There is no 2 or 3 in this row, because set-up clears those start codes before the cells are
    // compared.
    rows[0] = "1456789 aZ-";      // digits, space, letters, sign
    rows[1] = "11111111111EXTRA"; // characters after the 11th are ignored
    rows[2] = "11";               // a short row: the rest are empty cells
    rows[3] = "";                 // an empty row: all empty
    rows[10][5] = '2';
    writeLevels({rows});
    start(false);
    const std::uint8_t expectedRow2[] = {1, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0};
    for (int col = 2; col <= 12; ++col) {
        EXPECT_EQ(cell(2, col), expectedRow2[col - 2]) << col;
        EXPECT_EQ(cell(3, col), CellWall);
        EXPECT_EQ(cell(4, col), col <= 3 ? CellWall : CellEmpty);
        EXPECT_EQ(cell(5, col), CellEmpty);
    }
}

TEST_F(LevelLoading, ShortFileAndLevelsBeyondItReadAsEmptyCells) {
    LevelRows walls(11, std::string(11, '1'));
    walls[10][5] = '2';
    std::string text = levelFileText({}, {walls});
    // A second level whose file ends after its fifth row.
    text += "10000000001\n10000000001\n10000000001\n10000000001\n10000000001";
    writeFile("ZARVOK!.TXT", text);
    start(false);
    state().Level = 2;
    form->run03();
    // Level 1 was all walls, so rows left over from it would show as walls from map row 7 down.
    // Map row 6 is the file's last line and counts without a line end.
    for (int col = 2; col <= 12; ++col) {
        EXPECT_EQ(cell(6, col), col == 2 || col == 12 ? CellWall : CellEmpty);
        EXPECT_EQ(cell(7, col), CellEmpty) << "rows past the end are empty, not left over";
        EXPECT_EQ(cell(12, col), CellEmpty);
    }
    state().Level = 40;
    form->run03();
    for (int row = 2; row <= 12; ++row)
        for (int col = 2; col <= 12; ++col) EXPECT_EQ(cell(row, col), CellEmpty);
}

TEST_F(LevelLoading, WallSquareCoversItsCellLessAOnePixelMargin) {
    writeLevels({makeLevel({12, 7}, {}, {{2, 2}, {2, 3}, {7, 8}})});
    start();
    // Map row 2, column 2: form pixels 11..48 across and down.
    EXPECT_EQ(pixel(11, 11), clOlive);
    EXPECT_EQ(pixel(48, 48), clOlive);
    EXPECT_EQ(pixel(10, 20), clBlack);
    EXPECT_EQ(pixel(49, 20), clBlack);
    EXPECT_EQ(pixel(20, 49), clBlack);
    EXPECT_EQ(pixel(50, 20), clBlack); // the next wall's margin: a two-pixel gap
    EXPECT_EQ(pixel(51, 20), clOlive);
    int olive = 0;
    for (int y = 0; y < ClientHeight; ++y)
        for (int x = 0; x < ClientWidth; ++x) olive += pixel(x, y) == clOlive;
    // A cell is 40 pixels wide and its wall 38, so a larger count means that a wall spills into
    // its margin.
    EXPECT_EQ(olive, 3 * 38 * 38);
    EXPECT_EQ(pixel(10 + 6 * 40 + 1, 10 + 5 * 40 + 1), clOlive);
}

TEST_F(LevelLoading, Run16OnAMapWithoutWallsDrawsNothing) {
    writeLevels({makeLevel({12, 7}, {})});
    start();
    const auto before = form->Canvas.pixelData();
    form->run16();
    EXPECT_EQ(form->Canvas.pixelData(), before);
    EXPECT_EQ(form->Canvas.Pen.Color, clOlive);
    EXPECT_EQ(form->Canvas.Brush.Color, clOlive);
}

TEST_F(LevelLoading, SetUpAgainOnASetUpMapFindsNoStarts) {
    writeLevels({makeLevel({12, 7}, {{2, 2}})});
    start();
    // No start in this level gives 40, so finding it after run22 shows that the position was left
    // alone.
    state().PlayerX = 40;
    form->run22();
    EXPECT_EQ(state().EnemyCount, 0);
    EXPECT_EQ(state().PlayerX, 40);
}

} // namespace
} // namespace zarvok::test
