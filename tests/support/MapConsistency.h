#pragma once
// A check of the map's occupancy codes against the tanks, for unit and soak tests.
//
// The map is consistent when the border ring holds walls and every cell of the play area holds
//   - 0, 1 or 4..9 (empty, wall, or a level digit that only blocks), or
//   - 10 + k for a live enemy k (k = 1..EnemyCount), in a cell joined to enemy k's cells by a
//     chain of side-by-side cells that all hold 10 + k, or
//   - the player's code 11 + EnemyCount, in one of the player's cells.
// A tank's cells are the cells its picture overlaps plus the second cell its marking writes on
// a grid point (below it when it faces up or down, to its right when it faces left or right).
// An enemy's codes may trail behind it along the way it came (a cell claimed on arrival is only
// purged at its next grid point), so they are only required to hang together with its cells;
// a code left behind by another tank, or one that names no tank, is an inconsistency.
#include "game/state/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvok::test {

// An empty string when the map is consistent, else a readable description of the first cell
// that is not (border first, then the play area row by row).
std::string mapInconsistency(const GameState& s);

// The same check for EXPECT_TRUE / ASSERT_TRUE.
::testing::AssertionResult mapIsConsistent(const GameState& s);

} // namespace zarvok::test
