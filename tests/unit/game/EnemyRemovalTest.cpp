// The removal pass: destroyed enemies leave every table, the map codes are renumbered, and the
// last enemy's removal is the victory.
#include "EnemyFixture.h"

#include <algorithm>

namespace zarvok::test {
namespace {

// Where the enemies of these tests stand: each between two grid points, moving, so that the
// extra enemy pass of the removal moves it one pixel without a choice or a shot.
struct Placement {
    Cell cell;
    std::uint8_t dir;
    int dx;
    int dy;
    std::vector<Cell> cells; // the cells its marking holds
};

const std::vector<Placement> Placements = {
    {{3, 3}, DirRight, 5, 0, {{3, 3}, {3, 4}}},      {{3, 7}, DirDown, 0, 5, {{3, 7}, {4, 7}}},
    {{7, 3}, DirLeft, 5, 0, {{7, 3}, {7, 4}}},       {{7, 9}, DirUp, 0, 5, {{7, 9}, {8, 9}}},
    {{10, 11}, DirDown, 0, 5, {{10, 11}, {11, 11}}},
};

const Cell PlayerStart{11, 7}; // facing up: it holds (11, 7) and (12, 7)
const Cell Wall{5, 5};

// What one enemy row held before the pass.
struct Row {
    std::int32_t x, y;
    std::uint8_t dir;
    std::int32_t shellX, shellY;
    std::uint8_t shellDir, shellActive;
    std::int8_t lives;
};

class EnemyRemoval : public EnemyFixture {
  protected:
    // A running game with one enemy per entry of lives, placed and marked, every row filled
    // with values of its own.
    void setUpGame(const std::vector<std::int8_t>& lives) {
        std::vector<Cell> starts;
        for (std::size_t k = 0; k < lives.size(); ++k) starts.push_back(Placements[k].cell);
        startLevel(PlayerStart, starts, {Wall});
        state().Stopped = 0;
        form->Timer1.Enabled = true;
        state().DirCycle = 10;
        for (int k = 1; k <= int(lives.size()); ++k) {
            const Placement& p = Placements[std::size_t(k - 1)];
            placeEnemy(k, p.cell, p.dir, p.dx, p.dy);
            state().EShellX[k] = 100 + k;
            state().EShellY[k] = 200 + k;
            state().EShellDir[k] = std::uint8_t(1 + k % 4);
            state().EShellActive[k] = std::uint8_t(k % 2);
            state().EnemyLives[k] = lives[std::size_t(k - 1)];
        }
        markAllTanks();
        for (int k = 1; k <= int(lives.size()); ++k) before.push_back(rowOf(k));
    }

    Row rowOf(int k) {
        const GameState& s = state();
        return {s.EnemyX[k],  s.EnemyY[k],    s.EnemyDir[k],     s.EShellX[k],
                s.EShellY[k], s.EShellDir[k], s.EShellActive[k], s.EnemyLives[k]};
    }

    // Expects enemy row k to hold what row old held before the pass, moved by one pixel.
    void expectMovedRow(int k, int old) {
        const Row& was = before[std::size_t(old - 1)];
        const Row now = rowOf(k);
        const int dx = (was.dir == DirRight) - (was.dir == DirLeft);
        const int dy = (was.dir == DirDown) - (was.dir == DirUp);
        EXPECT_EQ(now.x, was.x + dx) << "row " << k << " from " << old;
        EXPECT_EQ(now.y, was.y + dy) << "row " << k << " from " << old;
        EXPECT_EQ(now.dir, was.dir) << "row " << k << " from " << old;
        EXPECT_EQ(now.shellX, was.shellX) << "row " << k << " from " << old;
        EXPECT_EQ(now.shellY, was.shellY) << "row " << k << " from " << old;
        EXPECT_EQ(now.shellDir, was.shellDir) << "row " << k << " from " << old;
        EXPECT_EQ(now.shellActive, was.shellActive) << "row " << k << " from " << old;
        EXPECT_EQ(now.lives, was.lives) << "row " << k << " from " << old;
    }

    // Expects exactly these cells to hold code.
    void expectCells(int code, std::vector<Cell> expected) {
        std::vector<Cell> found = cellsWith(code);
        auto order = [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
        std::sort(found.begin(), found.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        auto same = [](Cell a, Cell b) { return a.row == b.row && a.col == b.col; };
        EXPECT_TRUE(std::equal(found.begin(), found.end(), expected.begin(), expected.end(), same))
            << "code " << code << " is in " << found.size() << " cells, expected "
            << expected.size();
    }

    std::vector<Row> before;
};

struct RemovalCase {
    const char* what;
    std::vector<std::int8_t> lives;
};

class EnemyRemovalPass : public EnemyRemoval, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(EnemyRemovalPass, KeepsTheSurvivorsInOrderWithTheirCodes) {
    const RemovalCase& c = GetParam();
    setUpGame(c.lives);
    std::vector<int> survivors;
    for (int k = 1; k <= int(c.lives.size()); ++k)
        if (c.lives[std::size_t(k - 1)] >= 1) survivors.push_back(k);
    const int n = int(survivors.size());

    form->run24();

    ASSERT_EQ(state().EnemyCount, n) << c.what;
    for (int k = 1; k <= n; ++k) {
        expectMovedRow(k, survivors[std::size_t(k - 1)]);
        expectCells(10 + k, Placements[std::size_t(survivors[std::size_t(k - 1)] - 1)].cells);
    }
    expectCells(11 + n, {{11, 7}, {12, 7}});
    for (int code = 12 + n; code <= 16; ++code) expectCells(code, {});
    EXPECT_TRUE(mapIsConsistent(state())) << c.what;
    EXPECT_EQ(state().DirCycle, 11) << "one extra enemy pass";
    EXPECT_EQ(state().Stopped, n == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyRemovalPass,
    ::testing::Values(RemovalCase{"enemy 2 of 4", {1, 0, 1, 1}},
                      RemovalCase{"enemy 2 of 5", {3, 0, 2, 1, 4}},
                      RemovalCase{"the last of several", {1, 1, 1, 1, 0}},
                      RemovalCase{"nobody: the struck enemy has lives left", {1, 2, 1, 1, 1}},
                      RemovalCase{"the first, at -56 (200 as a byte)", {-56, 1, 1, 1, 1}},
                      RemovalCase{"two apart in one sub-step", {1, 0, 1, 0, 1}},
                      RemovalCase{"two side by side", {1, 0, 0, 1, 1}},
                      RemovalCase{"two, the last at -1", {1, 1, 0, 1, -1}},
                      RemovalCase{"three of five", {0, 1, 0, 1, 0}},
                      RemovalCase{"every one", {0, 0, -1, 0, 0}}));

TEST_F(EnemyRemoval, Enemy2Of4MovesRowsAndLowersTheCodes) {
    setUpGame({1, 0, 1, 1});
    ASSERT_EQ(cell(7, 3), 13);
    ASSERT_EQ(cell(7, 9), 14);
    ASSERT_EQ(cell(11, 7), 15);
    form->run24();
    EXPECT_EQ(state().EnemyCount, 3);
    EXPECT_EQ(cell(3, 7), 0) << "the destroyed enemy's cells are freed";
    EXPECT_EQ(cell(4, 7), 0);
    EXPECT_EQ(cell(7, 3), 12);
    EXPECT_EQ(cell(7, 9), 13);
    EXPECT_EQ(cell(11, 7), 14);
    EXPECT_EQ(playerCode(state()), 14);
}

TEST_F(EnemyRemoval, StrikeThatDestroysNobodyStillMovesTheEnemiesAndRepaints) {
    setUpGame({1, 1, 1});
    cell(3, 2) = 11; // codes trailing behind enemy 1 (moving right) and enemy 3 (moving left)
    cell(7, 5) = 13;
    form->Canvas.Pen.Color = clWhite;
    form->Canvas.Brush.Color = clWhite;
    form->Canvas.Rectangle(formX(300), formY(300), formX(310), formY(310));
    form->run24();
    EXPECT_EQ(state().EnemyCount, 3);
    EXPECT_EQ(cell(3, 2), 11) << "enemy 1's codes are left as they are";
    EXPECT_EQ(cell(7, 5), 0) << "the last enemy's cells pass through 0 and only its own return";
    EXPECT_EQ(cell(7, 3), 13);
    EXPECT_EQ(pixel(formX(305), formY(305)), clBlack) << "the panel routine cleared the field";
    EXPECT_EQ(pixel(formX(fieldOf(Wall.col) + 20), formY(fieldOf(Wall.row) + 20)), clOlive);
    EXPECT_EQ(state().Message1, "");
}

TEST_F(EnemyRemoval, TheOnlyEnemyDestroyedIsTheVictory) {
    setUpGame({0});
    state().GameStartSecs = 12 * 3600 - 42; // the fixed clock says 12:00:00
    state().PShellActive[2] = 1;
    state().PShellX[2] = 77;
    form->run24();
    EXPECT_EQ(state().EnemyCount, 0);
    EXPECT_EQ(state().Stopped, 1);
    EXPECT_EQ(state().Message1, "Game over.");
    EXPECT_EQ(state().Message2, "Victory !");
    EXPECT_EQ(state().SecondsText, "42");
    EXPECT_TRUE(form->Timer1.Enabled) << "the countdown runs on the timer";
    for (int k = 1; k <= EnemySlots; ++k) EXPECT_EQ(state().EShellActive[k], 0);
    EXPECT_EQ(state().PShellActive[2], 0);
    EXPECT_EQ(state().PShellX[2], 0);
    expectCells(11, {{11, 7}, {12, 7}});
}

TEST_F(EnemyRemoval, TwoEnemiesStruckInOneShellSubStepLeaveAConsistentMap) {
    // Two player shells fly up into enemies 2 and 3, which stand on their start cells; both
    // strike in the first shell sub-step and the removal pass follows at once.
    Settings oneHit;
    oneHit.enemyHitPoints = "1";
    writeLevels({makeLevel({11, 7}, {{3, 3}, {3, 7}, {3, 11}, {7, 9}})}, oneHit);
    start();
    newGame();
    ASSERT_EQ(state().Stopped, 0);
    for (int k = 1; k <= 4; ++k) state().EnemyDir[k] = DirNone;
    markAllTanks();
    form->run05(); // the new game's panel cleared the field; the sub-steps draw the tanks
    for (int slot : {1, 2}) {
        const int col = slot == 1 ? 7 : 11;
        state().PShellActive[slot] = 1;
        state().PShellDir[slot] = DirUp;
        state().PShellX[slot] = centreOf(col);
        state().PShellY[slot] = centreOf(3) + 5;
    }
    ticks(1);

    ASSERT_EQ(state().EnemyCount, 2);
    EXPECT_EQ(state().EnemyX[1], fieldOf(3));
    EXPECT_EQ(state().EnemyX[2], fieldOf(9));
    EXPECT_EQ(cell(3, 3), 11);
    EXPECT_EQ(cell(7, 9), 12);
    EXPECT_EQ(cell(3, 7), 0);
    EXPECT_EQ(cell(3, 11), 0);
    EXPECT_EQ(cell(11, 7), 13) << "the player's code is 11 + EnemyCount";
    EXPECT_TRUE(mapIsConsistent(state()));
}

} // namespace
} // namespace zarvok::test
