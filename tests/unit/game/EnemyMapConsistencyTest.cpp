// The map-consistency check that the enemy and soak tests rely on: it accepts the maps a game
// produces and names the first cell of one that it does not.
#include "EnemyFixture.h"

namespace zarvok::test {
namespace {

// Enemy 1 stands on (3, 3); enemy 2 moves up between (7, 7) and (6, 7); the player stands on
// (11, 7) facing up. Their cells are marked as a running game marks them.
class MapConsistency : public EnemyFixture {
  protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        startLevel({11, 7}, {{3, 3}, {7, 7}}, {{5, 5}});
        placeEnemy(1, {3, 3}, DirNone);
        placeEnemy(2, {7, 7}, DirUp, 0, -10);
        markAllTanks();
    }
};

TEST_F(MapConsistency, AcceptsTheMarkedMapOfAGame) {
    ASSERT_EQ(cell(6, 7), 12);
    ASSERT_EQ(cell(11, 7), 13);
    EXPECT_EQ(mapInconsistency(state()), "");
}

TEST_F(MapConsistency, AcceptsAnEnemysCodeTrailingBehindIt) {
    cell(8, 7) = 12; // left behind on the way up: purged at the next grid point
    cell(9, 7) = 12;
    cell(4, 4) = 7; // a level digit that only blocks
    EXPECT_EQ(mapInconsistency(state()), "");
}

struct BrokenCase {
    const char* what;
    Cell at;
    std::uint8_t code;
    const char* message;
};

class MapConsistencyBroken : public MapConsistency,
                             public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MapConsistencyBroken, NamesTheFirstBadCell) {
    const BrokenCase& c = GetParam();
    cell(c.at.row, c.at.col) = c.code;
    EXPECT_EQ(mapInconsistency(state()), c.message) << c.what;
    EXPECT_FALSE(mapIsConsistent(state())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapConsistencyBroken,
    ::testing::Values(
        BrokenCase{"a code above the player's",
                   {9, 9},
                   14,
                   "cell (9, 9) holds 14, which belongs to no tank (EnemyCount 2, player's code "
                   "13)"},
        BrokenCase{"code 10",
                   {9, 9},
                   10,
                   "cell (9, 9) holds 10, which belongs to no tank (EnemyCount 2, player's code "
                   "13)"},
        BrokenCase{"a start code left over",
                   {2, 2},
                   3,
                   "cell (2, 2) holds 3, which belongs to no tank (EnemyCount 2, player's code "
                   "13)"},
        BrokenCase{"the player's code away from the player",
                   {10, 7},
                   13,
                   "cell (10, 7) holds 13, the player's code, but the player is at (200, 360) "
                   "facing 1, cells (11, 7) (12, 7)"},
        BrokenCase{"an enemy's code by another tank",
                   {3, 4},
                   12,
                   "cell (3, 4) holds 12, the code of enemy 2, but is not joined to that "
                   "enemy's cells: enemy 2 is at (200, 190) facing 1, cells (6, 7) (7, 7)"},
        BrokenCase{"a hole in the border",
                   {13, 4},
                   0,
                   "border cell (13, 4) holds 0 instead of a wall (1)"}));

} // namespace
} // namespace zarvok::test
