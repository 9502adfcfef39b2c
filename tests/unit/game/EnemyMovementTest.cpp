// The enemy pass: the beat, the turn decision, the claim of the next cell with its side turns,
// the clash test, the map marking and the drawing.
#include "EnemyFixture.h"

#include <algorithm>

namespace zarvok::test {
namespace {

// Every test scripts the random draws in the order the pass takes them: the turn decision, then
// new directions or side directions if needed, then the fire decision if the enemy sets off. A
// draw count or an emptied script at the end therefore shows which branches ran.
class EnemyMovement : public EnemyFixture {
  protected:
    // One move sub-step of the enemies: the pass, then the marking.
    void movePass() {
        // The pass moves the tanks first and the marking then reads their new positions. In the
        // other order the map would lag one pixel behind, which shows as a wrong cell on every
        // pass that crosses a cell edge.
        form->run04();
        form->run06();
    }

    // Sets the beat so that the next pass is the one with DirCycle = 40.
    void beforeBeat() { state().DirCycle = 39; }

    // Both lists are sorted by row, then column, so the order in which the map is searched does
    // not matter. The four-iterator std::equal also fails on different lengths, so a surplus cell
    // is caught as well as a missing one.
    bool holdsCells(int code, std::vector<Cell> expected) {
        std::vector<Cell> found = cellsWith(code);
        auto order = [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
        std::sort(found.begin(), found.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        return std::equal(found.begin(), found.end(), expected.begin(), expected.end(),
                          [](Cell a, Cell b) { return a.row == b.row && a.col == b.col; });
    }
};

TEST_F(EnemyMovement, StandsOnItsGridPointUntilTheBeatThenCrossesOneCellPer40Passes) {
    startLevel({12, 12}, {{7, 5}});
    placeEnemy(1, {7, 5}, DirNone);
    state().DirCycle = 0;
    markAllTanks();
    // With 0.3 the turn decision falls outside its window and a random direction comes out as
    // right, so one repeated number serves both kinds of draw.
    scriptRepeated(0.3, 1000); // every random direction is 2 (right); no turn ever

    // Passes 1 to 39: the standing enemy gets a direction, stands again and claims nothing.
    for (int pass = 1; pass <= 39; ++pass) {
        movePass();
        ASSERT_EQ(state().DirCycle, pass);
        ASSERT_EQ(state().EnemyX[1], fieldOf(5)) << "pass " << pass;
        ASSERT_EQ(state().EnemyDir[1], DirNone);
        ASSERT_EQ(cell(7, 6), 0) << "a standing enemy claims nothing, pass " << pass;
    }

    // From the beat on it moves one pixel every pass, through grid points without a pause, and
    // reaches each grid point at the end of a pass with DirCycle = 39.
    for (int pass = 1; pass <= 3 * 40; ++pass) {
        const int before = state().EnemyX[1];
        movePass();
        ASSERT_EQ(state().EnemyX[1], before + 1) << "pass " << pass;
        ASSERT_EQ(state().EnemyDir[1], DirRight);
        // The first moving pass has DirCycle 40 and takes X from 120 to 121; the fortieth has
        // DirCycle 39 and brings it to 160, a grid point. The enemy thus stands exactly on the
        // point when the next beat comes and can choose again without losing a pass.
        ASSERT_EQ(state().EnemyX[1] % 40 == 0, state().DirCycle == 39) << "pass " << pass;
    }
    EXPECT_EQ(state().EnemyX[1], fieldOf(8));
    EXPECT_TRUE(mapIsConsistent(state()));
}

// The counter runs from 1 to 40 and has no 0 in its cycle, so one round is 40 passes, the width of
// a cell in pixels. With no enemies there is nobody to decide for and no random number is used.
TEST_F(EnemyMovement, BeatCounterWrapsFrom40To1AndAPassWithoutEnemiesOnlyCounts) {
    startLevel({12, 12}, {});
    state().DirCycle = 40;
    const int drawsBefore = platform->random.draws;
    form->run04();
    EXPECT_EQ(state().DirCycle, 1);
    form->run04();
    EXPECT_EQ(state().DirCycle, 2);
    EXPECT_EQ(platform->random.draws, drawsBefore);
}

TEST_F(EnemyMovement, EnemyOnAGridPointOutsideTheBeatStandsEvenWhenMoving) {
    startLevel({12, 12}, {{7, 5}});
    placeEnemy(1, {7, 5}, DirUp);
    markAllTanks();
    // The direction is changed only after marking. Marked while facing right, the enemy would
    // already hold (7, 6), and the check below for an empty cell could not show that nothing was
    // claimed.
    state().EnemyDir[1] = DirRight;
    state().DirCycle = 10;
    script({0.0}); // the turn decision
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], DirNone);
    EXPECT_EQ(state().EnemyX[1], fieldOf(5));
    EXPECT_EQ(cell(7, 6), 0);
    // The turn decision is drawn even outside the beat, but standing ends the choice there: no
    // side direction and no fire decision follow.
    EXPECT_EQ(platform->random.draws, 1);
}

// The enemy starts 7 pixels below its grid point and ends at 8, keeping its direction although
// this pass is the beat. Choices depend on the position first and on the beat second.
TEST_F(EnemyMovement, EnemyBetweenGridPointsNeitherChoosesNorDraws) {
    startLevel({12, 12}, {{7, 5}});
    placeEnemy(1, {7, 5}, DirDown, 0, 7);
    beforeBeat();
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], DirDown);
    EXPECT_EQ(state().EnemyY[1], fieldOf(7) + 8);
    EXPECT_EQ(platform->random.draws, 0);
}

struct TurnCase {
    double randValue;
    // These are the draws expected after a turn is decided: 0.1 gives up, 0.3 right, 0.6 down and
    // 0.8 left. For an enemy moving right, left is straight back, so 0.8 is rejected and another
    // number is drawn.
    std::vector<double> directionDraws; // random numbers for the new direction
    std::uint8_t expectedDir;
    bool reseeds;
};

class EnemyTurn : public EnemyMovement, public ::testing::WithParamInterface<TurnCase> {};

// An enemy moving right on a grid point in the beat; no wall or enemy near it.
TEST_P(EnemyTurn, TurnsOnlyInsideTheWindowAndNeverStraightBack) {
    const TurnCase& c = GetParam();
    startLevel({12, 12}, {{7, 7}});
    placeEnemy(1, {7, 7}, DirRight);
    markAllTanks();
    beforeBeat();
    script({c.randValue});
    platform->random.script.insert(platform->random.script.end(), c.directionDraws.begin(),
                                   c.directionDraws.end());
    script({0.0}); // the fire decision
    const int seedsBefore = platform->random.reseeds;
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], c.expectedDir);
    // The generator is reseeded once per turn, not once per draw: the case with three direction
    // draws still counts one.
    EXPECT_EQ(platform->random.reseeds - seedsBefore, c.reseeds ? 1 : 0);
    // RandValue must still hold the turn decision's number after the pass, so neither the
    // direction draws nor the fire draw may overwrite it.
    EXPECT_DOUBLE_EQ(state().RandValue, c.randValue);
    EXPECT_TRUE(platform->random.script.empty()) << "every scripted number is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Window, EnemyTurn,
    ::testing::Values(TurnCase{0.5, {}, DirRight, false},               // the window is open: 0.5
                      TurnCase{0.6, {}, DirRight, false},               // and 0.6 do not turn
                      TurnCase{0.55, {0.1}, DirUp, true},               // a turn: up
                      TurnCase{0.55, {0.3}, DirRight, true},            // may keep its direction
                      TurnCase{0.55, {0.8, 0.8, 0.6}, DirDown, true})); // left is redrawn

// The side is relative to the heading: 0.75 turns the enemy to its own left and 0.5 to its own
// right. Facing down, its left is the right of the field, so 0.75 gives DirRight there.
struct SideCase {
    std::uint8_t dir;
    double r;
    std::uint8_t expectedDir;
};

class EnemySideTurn : public EnemyMovement, public ::testing::WithParamInterface<SideCase> {};

// An enemy in the middle of the field faces a wall; both side cells are free.
TEST_P(EnemySideTurn, TurnsAsideFromAWallAndClaimsTheSideCellInTheSamePass) {
    const SideCase& c = GetParam();
    const Cell centre{7, 7};
    // Each comparison yields 0 or 1, so the sums step one cell in the direction, with rows growing
    // downwards. For DirUp the wall is at (6, 7); for DirRight it is at (7, 8).
    const Cell wall{centre.row + (c.dir == DirDown) - (c.dir == DirUp),
                    centre.col + (c.dir == DirRight) - (c.dir == DirLeft)};
    startLevel({12, 12}, {centre}, {wall});
    placeEnemy(1, centre, c.dir);
    markAllTanks();
    beforeBeat();
    script({0.0, c.r, 0.0}); // turn decision, side direction, fire decision
    form->run04();

    EXPECT_EQ(state().EnemyDir[1], c.expectedDir);
    const Cell side{centre.row + (c.expectedDir == DirDown) - (c.expectedDir == DirUp),
                    centre.col + (c.expectedDir == DirRight) - (c.expectedDir == DirLeft)};
    EXPECT_EQ(cell(side.row, side.col), 11);
    // The cell offset of -1, 0 or 1 is also the expected offset in pixels, because the enemy moves
    // one pixel in the very pass in which it turns. Turning left from (7, 7) gives -1 in X and 0
    // in Y.
    EXPECT_EQ(state().EnemyX[1] - fieldOf(7), side.col - centre.col);
    EXPECT_EQ(state().EnemyY[1] - fieldOf(7), side.row - centre.row);
    EXPECT_EQ(platform->random.draws, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnemySideTurn,
    ::testing::Values(SideCase{DirUp, 0.75, DirLeft}, SideCase{DirUp, 0.5, DirRight},
                      SideCase{DirRight, 0.75, DirUp}, SideCase{DirRight, 0.5, DirDown},
                      SideCase{DirDown, 0.75, DirRight}, SideCase{DirDown, 0.5, DirLeft},
                      SideCase{DirLeft, 0.75, DirDown}, SideCase{DirLeft, 0.5, DirUp}));

// Going straight back is barred only for a random turn; side turns add up and may reverse the
// enemy. The cell below already carries its own code 11, marked while it faced up, and that does
// not block it.
TEST_F(EnemyMovement, InADeadEndTwoSideTurnsLeadBack) {
    startLevel({12, 12}, {{7, 7}}, {{6, 7}, {7, 6}, {7, 8}});
    placeEnemy(1, {7, 7}, DirUp);
    markAllTanks();
    beforeBeat();
    script({0.0, 0.75, 0.75, 0.0}); // up -> left (wall) -> down
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], DirDown);
    EXPECT_EQ(cell(8, 7), 11);
    EXPECT_EQ(state().EnemyY[1], fieldOf(7) + 1);
}

TEST_F(EnemyMovement, WalledInOnAllSidesItGivesUpAfterTenAttempts) {
    // All four neighbours are walls, so the result is the same whichever sides the unscripted
    // generator picks.
    startLevel({12, 12}, {{7, 7}}, {{6, 7}, {7, 6}, {7, 8}, {8, 7}});
    placeEnemy(1, {7, 7}, DirUp);
    markAllTanks();
    beforeBeat();
    script({0.0}); // no turn; the side directions come from the generator
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], DirNone);
    EXPECT_EQ(state().EnemyY[1], fieldOf(7));
    EXPECT_EQ(platform->random.draws, 1 + 10) << "the turn decision and one side per attempt";
    // The marking takes Blocked = 1 as a request to purge, so the failed attempts must not leave
    // the flag set behind them.
    EXPECT_EQ(state().Blocked, 0);
}

TEST_F(EnemyMovement, ACellHoldingItsOwnCodeCountsAsFree) {
    startLevel({12, 12}, {{7, 7}});
    placeEnemy(1, {7, 7}, DirRight);
    markAllTanks(); // facing right it has marked (7, 8) already
    ASSERT_EQ(cell(7, 8), 11);
    beforeBeat();
    script({0.0, 0.0});
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], DirRight);
    EXPECT_EQ(state().EnemyX[1], fieldOf(7) + 1);
    // The two draws are the turn decision and the fire decision. If its own code blocked it, an
    // enemy would turn aside from the cell it had marked ahead of itself.
    EXPECT_EQ(platform->random.draws, 2) << "no side direction drawn";
}

TEST_F(EnemyMovement, PlayerCellsBlockThroughTheMapAlone) {
    startLevel({7, 8}, {{7, 7}});
    // Enemies are marked before the player and write into any empty cell. Facing up, this one
    // takes (7, 7) and (8, 7) and leaves (7, 8) to the player; facing right, it would have put its
    // own code there first.
    placeEnemy(1, {7, 7}, DirUp);
    markAllTanks();
    state().EnemyDir[1] = DirRight;
    ASSERT_EQ(cell(7, 8), 12);
    beforeBeat();
    script({0.0, 0.75, 0.0});
    form->run04();
    EXPECT_EQ(state().EnemyDir[1], DirUp);
    EXPECT_EQ(cell(6, 7), 11);
}

struct ClashCase {
    const char* what;
    Cell other;
    std::uint8_t otherDir;
    int otherDx; // pixels past the other's grid point, along x
    Cell wanted;
    bool clashes;
};

class EnemyClash : public EnemyMovement, public ::testing::WithParamInterface<ClashCase> {};

// Enemy 1 is choosing; enemy 2 stands or moves near the wanted cell; enemy 3 is far away.
TEST_P(EnemyClash, BlocksTheOtherEnemysCellAndTheCellBehindIt) {
    const ClashCase& c = GetParam();
    // The tanks are not marked here, so the map holds only walls and the result comes from the
    // enemies' positions and directions alone.
    startLevel({12, 12}, {{3, 3}, {7, 7}, {11, 11}});
    placeEnemy(2, c.other, c.otherDir, c.otherDx);
    // The clash test takes its input from shared state: CurIndex names the choosing enemy, and
    // TargetRow and TargetCol the cell it wants. Blocked starts at 0 so that a 1 can only come
    // from this call.
    state().CurIndex = 1;
    state().TargetRow = std::uint8_t(c.wanted.row);
    state().TargetCol = std::uint8_t(c.wanted.col);
    state().Blocked = 0;
    form->run28();
    EXPECT_EQ(state().Blocked, c.clashes ? 1 : 0) << c.what;
}

// A moving enemy bars its own cell and the one opposite to its direction, a standing one just its
// own. With 25 pixels past column 7, X is 225 and the corner is still in column 7, so (7, 7)
// clashes and (7, 8) does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyClash,
    ::testing::Values(
        ClashCase{"standing enemy's cell", {7, 7}, DirNone, 0, {7, 7}, true},
        ClashCase{"a standing enemy blocks no neighbour", {7, 7}, DirNone, 0, {7, 8}, false},
        ClashCase{"standing, cell above", {7, 7}, DirNone, 0, {6, 7}, false},
        ClashCase{"moving up: the cell below is behind", {7, 7}, DirUp, 0, {8, 7}, true},
        ClashCase{"moving up: the cell above is ahead", {7, 7}, DirUp, 0, {6, 7}, false},
        ClashCase{"moving right: behind is left", {7, 7}, DirRight, 0, {7, 6}, true},
        ClashCase{"moving right: ahead is free here", {7, 7}, DirRight, 0, {7, 8}, false},
        ClashCase{"moving down: behind is above", {7, 7}, DirDown, 0, {6, 7}, true},
        ClashCase{"moving left: behind is right", {7, 7}, DirLeft, 0, {7, 8}, true},
        ClashCase{"moving left: the side is free", {7, 7}, DirLeft, 0, {8, 7}, false},
        ClashCase{"between grid points its cell is its top-left corner's",
                  {7, 7},
                  DirRight,
                  25,
                  {7, 7},
                  true},
        ClashCase{"between grid points the cell it enters is not looked at",
                  {7, 7},
                  DirRight,
                  25,
                  {7, 8},
                  false}));

// The wanted cell is the enemy's own, which would clash if the loop over the enemies did not pass
// over the one in CurIndex.
TEST_F(EnemyMovement, ClashTestIgnoresTheChoosingEnemyItself) {
    startLevel({12, 12}, {{7, 7}});
    state().CurIndex = 1;
    state().TargetRow = 7;
    state().TargetCol = 7;
    state().Blocked = 0;
    form->run28();
    EXPECT_EQ(state().Blocked, 0);
}

TEST_F(EnemyMovement, EnemyWantingTheCellBehindAnotherStandsForTheWholeBeat) {
    // Enemy 2 moves left between (7, 7) and (7, 8); enemy 1 on (7, 9) wants (7, 8), which the
    // map shows empty. Up and down would be free, but a clash turns it nowhere.
    startLevel({12, 12}, {{7, 9}, {7, 7}});
    placeEnemy(1, {7, 9}, DirLeft);
    // At X = 220 the corner lies in column 7, so moving left the cell behind is (7, 8). Marking is
    // left out on purpose of this setup: it would write code 12 there, and the map would block the
    // cell before the clash test mattered.
    placeEnemy(2, {7, 7}, DirLeft, 20);
    beforeBeat();
    script({0.0});
    form->run04();
    // Standing on a grid point, it can set off again only when DirCycle next reaches 40. The
    // single draw below shows that a clash, unlike a wall, leads to no side direction.
    EXPECT_EQ(state().EnemyDir[1], DirNone);
    EXPECT_EQ(state().EnemyX[1], fieldOf(9));
    EXPECT_EQ(cell(7, 8), 0);
    EXPECT_EQ(platform->random.draws, 1);
    EXPECT_EQ(state().EnemyX[2], fieldOf(7) + 19) << "the other enemy moves on";
}

TEST_F(EnemyMovement, MovingRightItHoldsTheCellsItOverlaps) {
    startLevel({12, 12}, {{7, 5}});
    placeEnemy(1, {7, 5}, DirRight);
    markAllTanks();
    beforeBeat();
    // With 0.0 the enemy neither turns nor fires, so it keeps going straight. Draws happen only on
    // grid points, so 100 numbers are more than enough.
    scriptRepeated(0.0, 100);
    movePass();
    EXPECT_TRUE(holdsCells(11, {{7, 5}, {7, 6}})) << "between (7, 5) and (7, 6)";
    for (int pass = 2; pass <= 39; ++pass) movePass();
    // After 39 passes X is 159 and the corner is still in column 5. The fortieth pass reaches 160:
    // the purge frees (7, 5) and the marking takes the new cell and the one ahead.
    ASSERT_EQ(state().EnemyX[1], fieldOf(6) - 1);
    EXPECT_TRUE(holdsCells(11, {{7, 5}, {7, 6}}));
    movePass();
    ASSERT_EQ(state().EnemyX[1], fieldOf(6));
    EXPECT_TRUE(holdsCells(11, {{7, 6}, {7, 7}})) << "on reaching (7, 6)";
}

// Moving up, the corner enters the next row with the first pixel: Y goes from 200 to 199, which is
// row 6. The marking then covers rows 6 and 7, while row 8 keeps its code because no purge happens
// between grid points.
TEST_F(EnemyMovement, MovingUpTheCellItLeftKeepsItsCodeUntilTheNextGridPoint) {
    startLevel({12, 12}, {{7, 5}});
    placeEnemy(1, {7, 5}, DirUp);
    state().Blocked = 1;
    form->run06();
    ASSERT_TRUE(holdsCells(11, {{7, 5}, {8, 5}})) << "on the grid point, facing up";
    beforeBeat();
    scriptRepeated(0.0, 100);
    movePass();
    EXPECT_TRUE(holdsCells(11, {{6, 5}, {7, 5}, {8, 5}})) << "(8, 5) is purged on (6, 5) only";
    for (int pass = 2; pass <= 40; ++pass) movePass();
    ASSERT_EQ(state().EnemyY[1], fieldOf(6));
    EXPECT_TRUE(holdsCells(11, {{6, 5}, {7, 5}})) << "on reaching (6, 5)";
    // The previous pass ended with DirCycle 39, so this one is the beat and the enemy claims (5,
    // 5) without a pause.
    movePass(); // goes on up
    EXPECT_TRUE(holdsCells(11, {{5, 5}, {6, 5}, {7, 5}}));
    for (int pass = 2; pass <= 40; ++pass) movePass();
    ASSERT_EQ(state().EnemyY[1], fieldOf(5));
    EXPECT_TRUE(holdsCells(11, {{5, 5}, {6, 5}})) << "(7, 5) is freed on reaching (5, 5)";
}

TEST_F(EnemyMovement, MarkingWritesOnlyIntoEmptyCellsAndPurgesOnRequest) {
    startLevel({12, 12}, {{7, 5}}, {{8, 5}});
    // At 10 pixels down the enemy overlaps (7, 5) and (8, 5), and both are occupied, by the digit
    // 5 and the wall. The marking therefore has nowhere to write its code.
    placeEnemy(1, {7, 5}, DirDown, 0, 10); // between (7, 5) and the wall below
    cell(3, 3) = 11;                       // a stale code far away
    cell(7, 5) = 5;                        // a blocking level digit
    state().Blocked = 0;
    form->run06();
    EXPECT_EQ(cell(3, 3), 11) << "between grid points nothing is purged";
    EXPECT_EQ(cell(7, 5), 5);
    EXPECT_EQ(cell(8, 5), 1);

    state().Blocked = 1;
    form->run06();
    EXPECT_EQ(cell(3, 3), 0) << "Blocked = 1 purges everywhere";
    // The marking clears the request itself, so one purge is done for each time the flag is set.
    EXPECT_EQ(state().Blocked, 0);
}

// Without a direction there is no second cell to hold, unlike a moving enemy, which holds two even
// on a grid point.
TEST_F(EnemyMovement, StandingEnemyMarksOnlyItsOwnCell) {
    startLevel({12, 12}, {{7, 5}});
    placeEnemy(1, {7, 5}, DirNone);
    state().Blocked = 1;
    form->run06();
    EXPECT_TRUE(holdsCells(11, {{7, 5}}));
}

struct PictureCase {
    std::uint8_t dir;
    // A pointer to member lets the table name a picture before any game state exists; the test
    // applies it to the running state.
    TBitmap GameState::*picture;
};

class EnemyPicture : public EnemyMovement, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(EnemyPicture, IsDrawnForItsDirectionAtItsPosition) {
    startLevel({12, 12}, {{7, 5}});
    clearField();
    // The 3 pixels put the enemy off its grid point, so a picture drawn at the cell's corner
    // instead of the exact position would fail. A standing enemy uses the same picture as one
    // facing down.
    placeEnemy(1, {7, 5}, GetParam().dir, 3, 0);
    form->run05();
    EXPECT_TRUE(
        showsPicture(formX(fieldOf(5) + 3), formY(fieldOf(7)), state().*(GetParam().picture)));
}

INSTANTIATE_TEST_SUITE_P(Directions, EnemyPicture,
                         ::testing::Values(PictureCase{DirNone, &GameState::EnemyDown},
                                           PictureCase{DirUp, &GameState::EnemyUp},
                                           PictureCase{DirRight, &GameState::EnemyRight},
                                           PictureCase{DirDown, &GameState::EnemyDown},
                                           PictureCase{DirLeft, &GameState::EnemyLeft}));

TEST_F(EnemyMovement, FirstTwoMoveSubStepsOfAGameStandThenSetOff) {
    startLevel({12, 7}, {{3, 3}, {3, 11}, {7, 7}});
    newGame();
    ASSERT_EQ(state().Stopped, 0);
    ASSERT_EQ(state().DirCycle, 38);
    // Each tick runs two sub-steps and every third sub-step is a move, so two ticks hold one move
    // and the third tick brings the second.
    ticks(2); // shell, shell, move (DirCycle 39), shell
    EXPECT_EQ(state().DirCycle, 39);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(state().EnemyDir[k], DirNone) << "enemy " << k;
    ticks(1); // shell, move (DirCycle 40)
    EXPECT_EQ(state().DirCycle, 40);
    for (int k = 1; k <= 3; ++k) {
        // The random numbers are not scripted here, so the directions are unknown. Enemies start
        // on multiples of 40, so any remainder means that one has moved, and this must agree with
        // its having a direction.
        const bool moved = state().EnemyX[k] % 40 != 0 || state().EnemyY[k] % 40 != 0;
        EXPECT_EQ(moved, state().EnemyDir[k] != DirNone) << "enemy " << k;
    }
    EXPECT_TRUE(mapIsConsistent(state()));
}

} // namespace
} // namespace zarvok::test
