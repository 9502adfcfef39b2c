#include "play/PlayBot.h"

#include <array>
#include <cstdlib>
#include <queue>

namespace zarvok::test {

namespace {

constexpr std::array<std::uint8_t, 4> Directions{DirUp, DirRight, DirDown, DirLeft};
constexpr int ReloadEvents = 10;   // a shot every 150 ms at most, as fast as a key repeats
constexpr int PressesToSetOff = 3; // turn, arm, run: enough for any state of the steering counter
constexpr int HalfCell = CellSize / 2;
// An enemy shell nearer than this to the tank's edge strikes before a sidestep has carried the
// tank's body out of its line.
constexpr int TooLateToDodge = 24;

struct Spot {
    int row;
    int col;
    friend bool operator==(const Spot&, const Spot&) = default;
};

Spot next(Spot spot, std::uint8_t dir) {
    switch (dir) {
    case DirUp: return {spot.row - 1, spot.col};
    case DirRight: return {spot.row, spot.col + 1};
    case DirDown: return {spot.row + 1, spot.col};
    default: return {spot.row, spot.col - 1};
    }
}

std::uint16_t keyFor(std::uint8_t dir) {
    switch (dir) {
    case DirUp: return vk::Up;
    case DirRight: return vk::Right;
    case DirDown: return vk::Down;
    default: return vk::Left;
    }
}

bool isVertical(std::uint8_t dir) {
    return dir == DirUp || dir == DirDown;
}

bool inField(Spot spot) {
    return inPlayArea(spot.row, spot.col);
}

int codeAt(const GameState& s, Spot spot) {
    return s.Map[std::size_t(spot.row)][std::size_t(spot.col)];
}

bool isEnemyCode(const GameState& s, int code) {
    return code > EnemyCodeBase && code < playerCode(s);
}

// A cell the tank may drive into: empty or already its own, as its look-ahead sees it.
bool isPassable(const GameState& s, Spot spot) {
    if (!inField(spot)) return false;
    const int code = codeAt(s, spot);
    return code == CellEmpty || code == playerCode(s);
}

// Cells from `from` to the first enemy along dir, walls stopping the view; 0 when none is seen.
int enemyDistance(const GameState& s, Spot from, std::uint8_t dir) {
    int distance = 0;
    for (Spot spot = next(from, dir); inField(spot); spot = next(spot, dir)) {
        ++distance;
        const int code = codeAt(s, spot);
        if (code == CellWall) return 0;
        if (isEnemyCode(s, code)) return distance;
    }
    return 0;
}

// The direction of the nearest enemy in a straight line of sight from `from`, if any.
std::optional<std::uint8_t> lineOfFire(const GameState& s, Spot from) {
    std::optional<std::uint8_t> best;
    int bestDistance = 0;
    for (std::uint8_t dir : Directions) {
        const int distance = enemyDistance(s, from, dir);
        if (distance > 0 && (!best || distance < bestDistance)) {
            best = dir;
            bestDistance = distance;
        }
    }
    return best;
}

// The first step of a shortest drive over passable cells to a cell with an enemy in sight.
std::optional<std::uint8_t> firstStepTowardsAShot(const GameState& s, Spot from) {
    std::array<std::array<std::uint8_t, MapSize + 1>, MapSize + 1> firstStep{};
    std::array<std::array<bool, MapSize + 1>, MapSize + 1> seen{};
    seen[std::size_t(from.row)][std::size_t(from.col)] = true;
    std::queue<Spot> todo;
    todo.push(from);
    while (!todo.empty()) {
        const Spot here = todo.front();
        todo.pop();
        for (std::uint8_t dir : Directions) {
            const Spot there = next(here, dir);
            if (!isPassable(s, there) || seen[std::size_t(there.row)][std::size_t(there.col)])
                continue;
            seen[std::size_t(there.row)][std::size_t(there.col)] = true;
            const std::uint8_t first =
                here == from ? dir : firstStep[std::size_t(here.row)][std::size_t(here.col)];
            firstStep[std::size_t(there.row)][std::size_t(there.col)] = first;
            if (lineOfFire(s, there)) return first;
            todo.push(there);
        }
    }
    return std::nullopt;
}

bool atRest(const GameState& s) {
    return s.PlayerSteps < 2 && onGrid(s.PlayerX) && onGrid(s.PlayerY);
}

Spot tankSpot(const GameState& s) {
    return {tankCell(s.PlayerY), tankCell(s.PlayerX)};
}

bool wallBetween(const GameState& s, Spot from, Spot to, std::uint8_t dir) {
    for (Spot spot = from; !(spot == to) && inField(spot); spot = next(spot, dir))
        if (codeAt(s, spot) == CellWall) return true;
    return false;
}

// Pixels between enemy shell k and the near edge of the tank at rest, when the shell flies
// straight at it with no wall between; none otherwise.
std::optional<int> shellGap(const GameState& s, int k) {
    const std::uint8_t dir = s.EShellDir[k];
    const int along = isVertical(dir) ? s.EShellY[k] : s.EShellX[k];
    const int across = isVertical(dir) ? s.EShellX[k] : s.EShellY[k];
    const int tankAlong = (isVertical(dir) ? s.PlayerY : s.PlayerX) + HalfCell;
    const int tankAcross = (isVertical(dir) ? s.PlayerX : s.PlayerY) + HalfCell;
    const bool towards =
        (dir == DirDown || dir == DirRight) ? along < tankAlong : along > tankAlong;
    if (across != tankAcross || !towards) return std::nullopt;
    const Spot shell{shellCell(s.EShellY[k]), shellCell(s.EShellX[k])};
    if (wallBetween(s, shell, tankSpot(s), dir)) return std::nullopt;
    return std::abs(tankAlong - along) - HalfCell;
}

} // namespace

void PlayBot::act() {
    if (reload_ > 0) --reload_;
    if (form_.S.Stopped != 0) return;
    if (atRest(form_.S))
        actAtRest();
    else
        actWhileMoving();
}

void PlayBot::press(std::uint16_t key) {
    platform_.key(form_, key);
}

void PlayBot::fireAt(std::uint8_t dir) {
    if (form_.S.PlayerDir != dir) press(keyFor(dir));
    if (reload_ > 0) return;
    press(vk::Space);
    reload_ = ReloadEvents;
    ++shots_;
}

void PlayBot::driveTowards(std::uint8_t dir) {
    for (int n = 0; n < PressesToSetOff && form_.S.PlayerSteps < 2; ++n) press(keyFor(dir));
    if (form_.S.PlayerSteps >= 2) ++cellsDriven_;
}

void PlayBot::actWhileMoving() {
    const GameState& s = form_.S;
    if (reload_ == 0 && enemyDistance(s, tankSpot(s), s.PlayerDir) > 0) fireAt(s.PlayerDir);
}

void PlayBot::actAtRest() {
    const GameState& s = form_.S;
    if (const auto dodge = dodgeDirection())
        driveTowards(*dodge);
    else if (const auto target = lineOfFire(s, tankSpot(s)))
        fireAt(*target);
    else if (const auto step = firstStepTowardsAShot(s, tankSpot(s)))
        driveTowards(*step);
}

// A free side cell to step into when an enemy shell flies at the tank and there is still time.
std::optional<std::uint8_t> PlayBot::dodgeDirection() const {
    const GameState& s = form_.S;
    for (int k = 1; k <= s.EnemyCount; ++k) {
        if (s.EShellActive[k] != 1) continue;
        const auto gap = shellGap(s, k);
        if (!gap || *gap < TooLateToDodge) continue;
        for (std::uint8_t side : Directions) {
            if (isVertical(side) == isVertical(s.EShellDir[k])) continue;
            if (isPassable(s, next(tankSpot(s), side))) return side;
        }
    }
    return std::nullopt;
}

} // namespace zarvok::test
