// The player's tank: steering keys through the real key handler, one-pixel moves, map marking.
#include "PlayerTestFixture.h"

#include <ostream>
#include <string>

namespace zarvok::test {
namespace {

// One step of a script: a key through FormKeyDown, or that many move sub-steps.
struct Action {
    // A value of 0 marks an entry without a key press: run() skips the key handler for it and goes
    // straight to the moves.
    std::uint16_t key;
    int moves;
};
// Sets moves to 0, so run() sends the key and its step loop does not execute; moves() is the
// mirror image with key 0.
Action press(std::uint16_t key) {
    return {key, 0};
}
Action moves(int count) {
    return {0, count};
}

constexpr std::uint16_t Up = vk::Up;
constexpr std::uint16_t Down = vk::Down;
constexpr std::uint16_t Left = vk::Left;
constexpr std::uint16_t Right = vk::Right;

// PlayerSteps as the scripts show it: 1 is armed but still, 3 is running after a second press, 2
// is running on after an arrival, and 0 is at rest. keyRepeat stays 1 after the tank has stopped,
// which is why a third Up in UpUpRunsOneCellAndStops' position needs no arming.
struct Expected {
    std::uint8_t dir;
    std::uint8_t steps;
    std::uint8_t keyRepeat;
    std::uint8_t moveAllowed;
    int dx; // position after the script, relative to the start
    int dy;
};

// Walls come before enemies here, while startLevel() takes enemies first. Both are vectors of
// Cell, so the compiler would not notice a swap.
struct SteeringCase {
    std::string name;
    Cell player;
    std::vector<Cell> walls;
    std::vector<Cell> enemies;
    std::vector<Action> script;
    Expected expected;
};

// GoogleTest prints a failing parameter through this operator instead of dumping its bytes. It has
// to live in the same namespace as the struct to be found.
std::ostream& operator<<(std::ostream& out, const SteeringCase& c) {
    return out << c.name;
}

// Pixel position (7 - 2) * 40 = 200 on both axes, the middle of the range 0 to 400, which leaves
// five free cells each way. The tables below copy it, so its definition has to come first.
const Cell Centre{7, 7};

// Each row reads name, start cell, walls, enemies, script, expected state. One move sub-step is
// one pixel and a cell is 40, so two Ups and 39 moves give dy -39 with the tank still running, and
// the 40th move gives -40 with steps 0. Y grows downwards, so up is negative. Moves beyond the
// arrival change nothing, as the row with 80 moves shows.
const SteeringCase SteeringCases[] = {
    // Keys at rest and while running.
    {"FirstUpAfterSetUpOnlyArms", Centre, {}, {}, {press(Up), moves(40)}, {1, 1, 0, 1, 0, 0}},
    {"FirstRightTurnsAndArms", Centre, {}, {}, {press(Right)}, {2, 1, 0, 1, 0, 0}},
    {"UpUpSetsThreeSteps", Centre, {}, {}, {press(Up), press(Up)}, {1, 3, 1, 1, 0, 0}},
    {"UpUpStillRunsAfter39Moves",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(39)},
     {1, 3, 1, 1, 0, -39}},
    {"UpUpRunsOneCellAndStops",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(40)},
     {1, 0, 1, 1, 0, -40}},
    {"UpUpDoesNotRunOnAfterArrival",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(80)},
     {1, 0, 1, 1, 0, -40}},
    {"ThirdUpMovesAtOnce",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(40), press(Up)},
     {1, 2, 1, 1, 0, -40}},
    {"ThirdUpRunsTheNextCell",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(40), press(Up), moves(40)},
     {1, 0, 1, 1, 0, -80}},
    {"DownDownRunsDown",
     Centre,
     {},
     {},
     {press(Down), press(Down), moves(40)},
     {3, 0, 1, 1, 0, 40}},
    {"RightRightRunsRight",
     Centre,
     {},
     {},
     {press(Right), press(Right), moves(40)},
     {2, 0, 1, 1, 40, 0}},
    {"LeftDuringRunChangesNothing",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(5), press(Left), moves(35)},
     {1, 0, 1, 1, 0, -40}},
    {"LeftAfterArrivalTurnsAndArms",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(5), press(Left), moves(35), press(Left)},
     {4, 1, 0, 1, 0, -40}},
    {"SecondLeftAfterArrivalRuns",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(5), press(Left), moves(35), press(Left), press(Left), moves(40)},
     {4, 0, 1, 1, -40, -40}},
    {"ReversalDuringRunTurnsAtOnce",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(5), press(Down)},
     {3, 3, 1, 1, 0, -5}},
    {"ReversalDuringRunReturnsAndStops",
     Centre,
     {},
     {},
     {press(Up), press(Up), moves(5), press(Down), moves(40)},
     {3, 0, 1, 1, 0, 0}},
    // Blocked look-ahead.
    {"WallAheadBlocks",
     Centre,
     {{6, 7}},
     {},
     {press(Up), press(Up), moves(40)},
     {1, 0, 1, 0, 0, 0}},
    {"WallRightTurnsWithoutArming", Centre, {{7, 8}}, {}, {press(Right)}, {2, 0, 0, 0, 0, 0}},
    {"EnemyCodeAheadBlocks",
     Centre,
     {},
     {{6, 7}},
     {press(Up), press(Up), moves(40)},
     {1, 0, 1, 0, 0, 0}},
    {"ArmedTurnTowardsWallLeavesAtRest",
     Centre,
     {{7, 6}},
     {},
     {press(Up), press(Left)},
     {4, 0, 0, 0, 0, 0}},
    {"WallBehindDoesNotBlockForwardRun",
     Centre,
     {{8, 7}},
     {},
     {press(Up), press(Up), moves(40)},
     {1, 0, 1, 1, 0, -40}},
    // A reversal before the tank has left its grid point is a key at rest.
    {"ReversalOnGridPointFreeBehindArms",
     Centre,
     {},
     {},
     {press(Up), press(Up), press(Down), moves(40)},
     {3, 1, 0, 1, 0, 0}},
    {"ReversalOnGridPointThenDownRuns",
     Centre,
     {},
     {},
     {press(Up), press(Up), press(Down), press(Down), moves(40)},
     {3, 0, 1, 1, 0, 40}},
    {"ReversalOnGridPointWallBehind",
     Centre,
     {{8, 7}},
     {},
     {press(Up), press(Up), press(Down), moves(40)},
     {3, 0, 0, 0, 0, 0}},
    {"ReversalOnGridPointEnemyBehind",
     Centre,
     {},
     {{8, 7}},
     {press(Up), press(Up), press(Down), moves(40)},
     {3, 0, 0, 0, 0, 0}},
    {"ReversalAtBottomEdge",
     {12, 7},
     {},
     {},
     {press(Up), press(Up), press(Down), moves(40)},
     {3, 0, 0, 0, 0, 0}},
    {"ReversalAtTopEdge",
     {2, 7},
     {},
     {},
     {press(Down), press(Down), press(Up), moves(40)},
     {1, 0, 0, 0, 0, 0}},
    {"ReversalAtLeftEdge",
     {7, 2},
     {},
     {},
     {press(Right), press(Right), press(Left), moves(40)},
     {4, 0, 0, 0, 0, 0}},
    {"ReversalAtRightEdge",
     {7, 12},
     {},
     {},
     {press(Left), press(Left), press(Right), moves(40)},
     {2, 0, 0, 0, 0, 0}},
    {"KeysAtTopEdgeStayInside",
     {3, 3},
     {},
     {},
     {press(Up), press(Up), moves(40), press(Up), press(Down), press(Up), moves(40)},
     {1, 0, 0, 0, 0, -40}},
};

// WithParamInterface adds GetParam() to a fixture that is already a GoogleTest test class;
// TestWithParam would bring in a second Test base.
class SteeringTable : public PlayerFixture, public ::testing::WithParamInterface<SteeringCase> {
  protected:
    // The tank stays inside rows and columns 2 to 12 at every point of the script.
    void expectInsidePlayArea() {
        const GameState& s = state();
        // The limits are the corners of the outermost cells: (2 - 2) * 40 = 0 and (12 - 2) * 40 =
        // 400. EXPECT lets the script run on, so the final state is still compared after an
        // overstep.
        EXPECT_GE(s.PlayerX, 0);
        EXPECT_LE(s.PlayerX, 400);
        EXPECT_GE(s.PlayerY, 0);
        EXPECT_LE(s.PlayerY, 400);
    }
    // Moves one sub-step at a time rather than passing the whole count on, so that a position
    // outside the area is caught even if the tank is back inside by the end of the script.
    void run(const std::vector<Action>& script) {
        for (const Action& action : script) {
            if (action.key != 0) key(action.key);
            for (int step = 0; step < action.moves; ++step) {
                moveSubSteps(1);
                expectInsidePlayArea();
            }
            // Repeated here for entries that only press a key, which never reach the check inside
            // the loop.
            expectInsidePlayArea();
        }
    }
};

TEST_P(SteeringTable, KeysAndMovesGiveTheExpectedState) {
    const SteeringCase& c = GetParam();
    // The arguments are in a different order from the fields of SteeringCase: enemies, then walls.
    startLevel(c.player, c.enemies, c.walls);
    // The script calls only the player's methods, so no enemy marks its own cell. The rows with an
    // enemy in the way rely on the codes written here.
    markEnemies();
    // Taken after the level is set up and before the first key, because dx and dy are relative to
    // the start cell of each row.
    const int startX = state().PlayerX;
    const int startY = state().PlayerY;
    run(c.script);
    // front() is evaluated only when the assertion fails, which means the list has an entry to
    // show.
    ASSERT_TRUE(platform->errors.messages.empty()) << platform->errors.messages.front();
    const GameState& s = state();
    // Converted to int because GoogleTest prints an 8-bit value as a character.
    EXPECT_EQ(int(s.PlayerDir), int(c.expected.dir));
    EXPECT_EQ(int(s.PlayerSteps), int(c.expected.steps));
    EXPECT_EQ(int(s.KeyRepeat), int(c.expected.keyRepeat));
    EXPECT_EQ(int(s.MoveAllowed), int(c.expected.moveAllowed));
    EXPECT_EQ(s.PlayerX - startX, c.expected.dx);
    EXPECT_EQ(s.PlayerY - startY, c.expected.dy);
    // Holds for every row, whether the script ended in a turn, a run or a blocked move.
    EXPECT_EQ(int(s.PrevDir), int(s.PlayerDir));
}

// The row's name becomes part of the test name, so names must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Player, SteeringTable, ::testing::ValuesIn(SteeringCases),
                         [](const auto& testCase) { return testCase.param.name; });

using PlayerSteering = PlayerFixture;

// Goes beyond the table row LeftDuringRunChangesNothing by reading LastKey: the handler records
// the Left key although direction and steps stay those of the run.
TEST_F(PlayerSteering, KeyDuringRunOnlyUpdatesLastKey) {
    startLevel(Centre);
    key(Up);
    key(Up);
    moveSubSteps(5);
    key(Left);
    EXPECT_EQ(int(state().LastKey), int(Left));
    EXPECT_EQ(int(state().PlayerDir), int(DirUp));
    EXPECT_EQ(int(state().PlayerSteps), 3);
}

// Esc raises PlayerSteps from 1 to 2, a value that moves the tank in ThirdUpRunsTheNextCell. Here
// it stands still because the stopped game delivers no ticks: ticks(10) returns 0.
TEST_F(PlayerSteering, EscDuringGameKeepsDirectionAndStopsTheTank) {
    startLevel(Centre);
    newGame();
    ASSERT_EQ(int(state().Stopped), 0);
    key(Up);
    ASSERT_EQ(int(state().PlayerSteps), 1);
    key(vk::Escape);
    EXPECT_EQ(int(state().Stopped), 1);
    EXPECT_FALSE(form->Closed());
    EXPECT_EQ(int(state().PlayerDir), int(DirUp));
    EXPECT_EQ(int(state().PlayerSteps), 2);
    const int y = state().PlayerY;
    EXPECT_EQ(ticks(10), 0);
    EXPECT_EQ(state().PlayerY, y);
}

// Covers the same run as UpUpRunsOneCellAndStops, but through timer events, where move sub-steps
// alternate with shell sub-steps.
TEST_F(PlayerSteering, RunsOneCellUnderTheTimer) {
    startLevel(Centre);
    newGame();
    key(Up);
    key(Up);
    // From Y 200 to 160, the top of row 6.
    const int target = state().PlayerY - 40;
    int ran = 0;
    while (state().PlayerY != target && ran < 200) ran += ticks(1);
    EXPECT_EQ(state().PlayerY, target);
    EXPECT_EQ(int(state().PlayerSteps), 0);
    // With two sub-steps per event and one in three a move, 90 ticks give 60 moves, enough to
    // expose a tank that runs on into another cell.
    ticks(90);
    EXPECT_EQ(state().PlayerY, target);
    EXPECT_EQ(cellsHolding(playerCode(state())),
              (std::vector<std::pair<int, int>>{{6, 7}, {7, 7}}));
}

// A key at rest wipes the player's code from the map, and run11 in the next sub-step writes it
// back. Code that reads the map in between finds no player.
TEST_F(PlayerSteering, KeyAtRestLeavesNoPlayerCodeUntilTheNextMoveSubStep) {
    startLevel(Centre);
    // Puts the marks on the map first; without them the empty result after the key would prove
    // nothing.
    moveSubSteps(1);
    ASSERT_FALSE(cellsHolding(playerCode(state())).empty());
    key(Up);
    EXPECT_TRUE(cellsHolding(playerCode(state())).empty());
    moveSubSteps(1);
    EXPECT_EQ(cellsHolding(playerCode(state())),
              (std::vector<std::pair<int, int>>{{7, 7}, {8, 7}}));
}

// Marking: the tank's cell and the next one to the right (horizontal) or below (vertical).
struct MarkingCase {
    std::string name;
    std::uint8_t dir;
    int dx; // offset of the tank from the centre cell's corner
    int dy;
    // Listed in reading order, because the comparison with cellsHolding() is element by element.
    std::vector<std::pair<int, int>> cells;
};

std::ostream& operator<<(std::ostream& out, const MarkingCase& c) {
    return out << c.name;
}

// At offset -5 the tank's Y is 195, which lies in row 6 (160 to 199), so rows 6 and 7 are marked.
// At +5 it is 205, still row 7, so rows 7 and 8 are marked. Columns work the same way for left and
// right.
const MarkingCase MarkingCases[] = {
    {"UpAtRest", DirUp, 0, 0, {{7, 7}, {8, 7}}},
    {"DownAtRest", DirDown, 0, 0, {{7, 7}, {8, 7}}},
    {"RightAtRest", DirRight, 0, 0, {{7, 7}, {7, 8}}},
    {"LeftAtRest", DirLeft, 0, 0, {{7, 7}, {7, 8}}},
    {"RunningUp", DirUp, 0, -5, {{6, 7}, {7, 7}}},
    {"RunningDown", DirDown, 0, 5, {{7, 7}, {8, 7}}},
    {"RunningLeft", DirLeft, -5, 0, {{7, 6}, {7, 7}}},
    {"RunningRight", DirRight, 5, 0, {{7, 7}, {7, 8}}},
};

class MarkingTable : public PlayerFixture, public ::testing::WithParamInterface<MarkingCase> {};

TEST_P(MarkingTable, MarksTheTwoCellsOnTheAxis) {
    const MarkingCase& c = GetParam();
    // Three enemies far away: the player's code is 14.
    startLevel(Centre, {{2, 2}, {2, 12}, {12, 12}});
    ASSERT_EQ(playerCode(state()), 14);
    // No expected list contains (3, 3), so the test also fails if run11 leaves old marks behind.
    cell(3, 3) = 14; // a stale code from an earlier position
    state().PlayerDir = c.dir;
    state().PlayerX += c.dx;
    state().PlayerY += c.dy;
    // Called without run09, so the position set above is exactly the one that gets marked.
    form->run11();
    EXPECT_EQ(cellsHolding(14), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Player, MarkingTable, ::testing::ValuesIn(MarkingCases),
                         [](const auto& testCase) { return testCase.param.name; });

// The wall lies below the tank and the enemy to its right, the second cell to mark when facing up
// and right respectively. Each time only the tank's own cell may take the player's code.
TEST_F(PlayerSteering, MarkingLeavesWallsAndEnemyCodes) {
    startLevel(Centre, {{7, 8}}, {{8, 7}});
    markEnemies();
    const int player = playerCode(state());
    state().PlayerDir = DirUp;
    form->run11();
    EXPECT_EQ(cellsHolding(player), (std::vector<std::pair<int, int>>{{7, 7}}));
    EXPECT_EQ(int(cell(8, 7)), int(CellWall));
    state().PlayerDir = DirRight;
    form->run11();
    EXPECT_EQ(cellsHolding(player), (std::vector<std::pair<int, int>>{{7, 7}}));
    // markEnemies() wrote 10 + 1 for the first enemy.
    EXPECT_EQ(int(cell(7, 8)), 11);
}

// The movement step draws the picture for the direction at the tank's position.
TEST_F(PlayerSteering, MoveSubStepDrawsThePictureForTheDirection) {
    startLevel(Centre);
    const GameState& s = state();
    const std::pair<std::uint8_t, const TBitmap*> pictures[] = {{DirUp, &s.PlayerUp},
                                                                {DirRight, &s.PlayerRight},
                                                                {DirDown, &s.PlayerDown},
                                                                {DirLeft, &s.PlayerLeft}};
    for (const auto& [dir, bitmap] : pictures) {
        state().PlayerDir = dir;
        form->run09();
        const Picture& picture = bitmap->picture();
        // An empty picture would compare no pixels and let the test pass.
        ASSERT_GT(picture.width, 0);
        // Counted rather than asserted per pixel, so a wrong picture gives one message per
        // direction.
        int mismatches = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (pixel(formX(s.PlayerX) + x, formY(s.PlayerY) + y) !=
                    picture.pixels[std::size_t(y * picture.width + x)])
                    ++mismatches;
        EXPECT_EQ(mismatches, 0) << "direction " << int(dir);
    }
}

// Arming does not expire: after 100 sub-steps the second Up still counts as a repeat and sets 3
// steps.
TEST_F(PlayerSteering, ArmedTankStaysArmedThroughMoveSubSteps) {
    startLevel(Centre);
    key(Up);
    moveSubSteps(100);
    EXPECT_EQ(int(state().PlayerSteps), 1);
    key(Up);
    EXPECT_EQ(int(state().PlayerSteps), 3);
}

} // namespace
} // namespace zarvok::test
