#include "support/MapConsistency.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace zarvok::test {

namespace {

struct Spot {
    int row;
    int col;
};

using Reached = std::array<std::array<bool, MapSize + 1>, MapSize + 1>;

int codeAt(const GameState& s, Spot spot) {
    return s.Map[std::size_t(spot.row)][std::size_t(spot.col)];
}

bool insideMap(Spot spot) {
    return spot.row >= 1 && spot.row <= MapSize && spot.col >= 1 && spot.col <= MapSize;
}

std::string spotText(Spot spot) {
    return "(" + std::to_string(spot.row) + ", " + std::to_string(spot.col) + ")";
}

// A tank's picture at (x, y) with a direction, seen from the map.
struct Tank {
    std::int32_t x;
    std::int32_t y;
    std::uint8_t dir;

    // The cell of the top-left corner: trunc(|v| / 40) + 2.
    Spot cell() const { return {std::abs(y) / CellSize + 2, std::abs(x) / CellSize + 2}; }

    // The cells the picture overlaps, and the cell below or to the right that the marking adds.
    std::vector<Spot> cells() const {
        const Spot own = cell();
        const Spot below{own.row + 1, own.col};
        const Spot right{own.row, own.col + 1};
        const bool vertical = y % CellSize != 0 || dir == DirUp || dir == DirDown;
        const bool horizontal = x % CellSize != 0 || dir == DirRight || dir == DirLeft;
        std::vector<Spot> spots{own};
        if (vertical) spots.push_back(below);
        if (horizontal) spots.push_back(right);
        if (y % CellSize != 0 && x % CellSize != 0) spots.push_back({own.row + 1, own.col + 1});
        return spots;
    }

    std::string describe() const {
        std::string text = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") facing " +
                           std::to_string(int(dir)) + ", cells";
        for (const Spot& spot : cells()) text += " " + spotText(spot);
        return text;
    }
};

Tank enemy(const GameState& s, int k) {
    return {s.EnemyX[k], s.EnemyY[k], s.EnemyDir[k]};
}
Tank player(const GameState& s) {
    return {s.PlayerX, s.PlayerY, s.PlayerDir};
}

bool isOneOf(Spot spot, const std::vector<Spot>& spots) {
    for (const Spot& other : spots)
        if (other.row == spot.row && other.col == spot.col) return true;
    return false;
}

// Marks every cell that holds code and hangs together with one of the starting cells through
// side-by-side cells that hold it too.
void spread(const GameState& s, int code, std::vector<Spot> pending, Reached& reached) {
    while (!pending.empty()) {
        const Spot spot = pending.back();
        pending.pop_back();
        if (!insideMap(spot) || reached[std::size_t(spot.row)][std::size_t(spot.col)]) continue;
        if (codeAt(s, spot) != code) continue;
        reached[std::size_t(spot.row)][std::size_t(spot.col)] = true;
        pending.push_back({spot.row - 1, spot.col});
        pending.push_back({spot.row + 1, spot.col});
        pending.push_back({spot.row, spot.col - 1});
        pending.push_back({spot.row, spot.col + 1});
    }
}

// The cells that hold an enemy's code and hang together with that enemy's cells.
Reached enemyCodesInPlace(const GameState& s) {
    Reached reached{};
    for (int k = 1; k <= s.EnemyCount && k <= EnemySlots; ++k)
        spread(s, EnemyCodeBase + k, enemy(s, k).cells(), reached);
    return reached;
}

std::string borderInconsistency(const GameState& s) {
    for (int row = 1; row <= MapSize; ++row)
        for (int col = 1; col <= MapSize; ++col) {
            const Spot spot{row, col};
            const bool border = row == 1 || row == MapSize || col == 1 || col == MapSize;
            if (border && codeAt(s, spot) != CellWall)
                return "border cell " + spotText(spot) + " holds " +
                       std::to_string(codeAt(s, spot)) + " instead of a wall (1)";
        }
    return "";
}

std::string cellInconsistency(const GameState& s, Spot spot, const Reached& enemyCodes) {
    const int code = codeAt(s, spot);
    const int count = s.EnemyCount;
    const int playerCode = EnemyCodeBase + 1 + count;
    // Put into words only when something is wrong: the soak checks every cell after every event.
    const auto where = [&] { return "cell " + spotText(spot) + " holds " + std::to_string(code); };
    if (code == CellEmpty || code == CellWall || (code >= 4 && code <= 9)) return "";
    if (code == playerCode) {
        if (isOneOf(spot, player(s).cells())) return "";
        return where() + ", the player's code, but the player is " + player(s).describe();
    }
    const int k = code - EnemyCodeBase;
    if (k < 1 || k > count)
        return where() + ", which belongs to no tank (EnemyCount " + std::to_string(count) +
               ", player's code " + std::to_string(playerCode) + ")";
    if (enemyCodes[std::size_t(spot.row)][std::size_t(spot.col)]) return "";
    return where() + ", the code of enemy " + std::to_string(k) +
           ", but is not joined to that enemy's cells: enemy " + std::to_string(k) + " is " +
           enemy(s, k).describe();
}

} // namespace

std::string mapInconsistency(const GameState& s) {
    if (std::string border = borderInconsistency(s); !border.empty()) return border;
    const Reached enemyCodes = enemyCodesInPlace(s);
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row)
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col)
            if (std::string problem = cellInconsistency(s, {row, col}, enemyCodes);
                !problem.empty())
                return problem;
    return "";
}

::testing::AssertionResult mapIsConsistent(const GameState& s) {
    const std::string problem = mapInconsistency(s);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

} // namespace zarvok::test
