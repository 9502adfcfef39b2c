// Enemy movement: the enemy pass with its beat, the clash test, the map marking and the drawing.
#include "game/state/Form1.h"
#include "game/state/Grid.h"

#include <cmath>
#include <optional>

namespace zarvok {

namespace {

constexpr std::uint8_t BeatLength = 40; // passes per beat; enemies choose when DirCycle is 40
constexpr int ClaimAttempts = 10;
constexpr double TurnLow = 0.5; // a turn happens when TurnLow < RandValue < TurnHigh
constexpr double TurnHigh = 0.6;
constexpr double SideSplit = 0.5; // above it the first side direction, else the second

std::uint8_t enemyCode(int k) {
    return std::uint8_t(EnemyCodeBase + k);
}

// The cell an enemy counts in: the cell of its top-left corner.
MapCell enemyCell(const GameState& s, int k) {
    return {tankCell(s.EnemyY[k]), tankCell(s.EnemyX[k])};
}

bool enemyOnGridPoint(const GameState& s, int k) {
    return onGridPoint(s.EnemyX[k], s.EnemyY[k]);
}

std::uint8_t randomDirection(TForm1& form) {
    return std::uint8_t(std::trunc(4.0 * form.services().random.next() + 1.0));
}

// The direction an enemy turns to when the neighbour cell ahead is taken.
std::uint8_t sideDirection(std::uint8_t dir, double r) {
    struct Sides {
        std::uint8_t above; // r > 0.5
        std::uint8_t below; // r <= 0.5
    };
    constexpr Sides sides[] = {{DirNone, DirNone},
                               {DirLeft, DirRight},
                               {DirUp, DirDown},
                               {DirRight, DirLeft},
                               {DirDown, DirUp}};
    if (dir > DirLeft) return DirNone;
    return r > SideSplit ? sides[dir].above : sides[dir].below;
}

// The cell behind an enemy as seen from its direction; its own cell when it stands.
MapCell cellBehind(const GameState& s, int k) {
    const Offset step = directionStep(s.EnemyDir[k]);
    const MapCell own = enemyCell(s, k);
    return {own.row - step.dy, own.col - step.dx};
}

bool sameCell(MapCell a, MapCell b) {
    return a.row == b.row && a.col == b.col;
}

void advanceBeat(GameState& s) {
    ++s.DirCycle;
    if (s.DirCycle == BeatLength + 1) s.DirCycle = 1;
}

// Now and then an enemy on a grid point turns: any direction but straight back.
void turnDecision(TForm1& form, int i) {
    GameState& s = form.S;
    s.RandValue = form.services().random.next();
    if (!(TurnLow < s.RandValue && s.RandValue < TurnHigh)) return;
    const std::uint8_t back = reverseOf(s.EnemyDir[i]);
    do s.EnemyDir[i] = randomDirection(form);
    while (s.EnemyDir[i] == back);
    form.services().random.reseed(form.services().clock.seedFromClock());
}

// One attempt to claim the neighbour cell in the enemy's direction. A taken cell turns the
// enemy aside for the next attempt; a clash with another enemy leaves its direction as it is.
bool tryClaim(TForm1& form, int i, MapCell own) {
    GameState& s = form.S;
    const std::uint8_t dir = s.EnemyDir[i];
    if (dir == DirNone) return false;
    const MapCell wanted = neighbour(own, dir);
    std::uint8_t& code = mapCell(s, wanted);
    if (code != CellEmpty && code != enemyCode(i)) {
        s.EnemyDir[i] = sideDirection(dir, form.services().random.next());
        return false;
    }
    s.TargetRow = std::uint8_t(wanted.row);
    s.TargetCol = std::uint8_t(wanted.col);
    form.run28();
    if (s.Blocked == 1) return false;
    code = enemyCode(i);
    return true;
}

// Up to ten attempts to claim a neighbour cell; an enemy that claims none stands.
void claimNeighbour(TForm1& form, int i) {
    GameState& s = form.S;
    const MapCell own = enemyCell(s, i);
    bool claimed = false;
    for (int attempt = 1; attempt <= ClaimAttempts && !claimed; ++attempt) {
        s.Blocked = 0;
        claimed = tryClaim(form, i, own);
    }
    s.Blocked = 0;
    if (!claimed) s.EnemyDir[i] = DirNone;
}

// An enemy's choice: a standing enemy gets a direction; on a grid point it may turn, stands
// outside the beat and otherwise claims the cell it is about to enter.
void choose(TForm1& form, int i) {
    GameState& s = form.S;
    s.CurIndex = std::uint8_t(i);
    if (s.EnemyDir[i] == DirNone) s.EnemyDir[i] = randomDirection(form);
    if (!enemyOnGridPoint(s, i)) return;
    turnDecision(form, i);
    if (s.DirCycle != BeatLength) s.EnemyDir[i] = DirNone;
    claimNeighbour(form, i);
}

void stepOnePixel(GameState& s, int i) {
    const Offset step = directionStep(s.EnemyDir[i]);
    s.EnemyX[i] += step.dx;
    s.EnemyY[i] += step.dy;
}

// Whether the wanted cell is enemy j's cell or the cell behind it.
bool clashesWith(const GameState& s, int j, MapCell wanted) {
    return sameCell(wanted, enemyCell(s, j)) || sameCell(wanted, cellBehind(s, j));
}

// The cell an enemy marks besides its own: below it when it moves vertically, to its right when
// it moves horizontally; none when it stands.
std::optional<MapCell> secondCell(const GameState& s, int k) {
    const MapCell own = enemyCell(s, k);
    const std::uint8_t dir = s.EnemyDir[k];
    if (dir == DirUp || dir == DirDown) return MapCell{own.row + 1, own.col};
    if (dir == DirRight || dir == DirLeft) return MapCell{own.row, own.col + 1};
    return std::nullopt;
}

void markEnemy(GameState& s, int k, bool purgeEverywhere) {
    if (purgeEverywhere || enemyOnGridPoint(s, k)) clearCode(s, enemyCode(k));
    claimIfEmpty(s, enemyCell(s, k), enemyCode(k));
    if (const auto second = secondCell(s, k)) claimIfEmpty(s, *second, enemyCode(k));
}

const TBitmap& enemyPicture(const GameState& s, std::uint8_t dir) {
    switch (dir) {
    case DirUp: return s.EnemyUp;
    case DirRight: return s.EnemyRight;
    case DirLeft: return s.EnemyLeft;
    default: return s.EnemyDown; // down, and a standing enemy
    }
}

} // namespace

// run04: the enemy pass: advances the beat; the enemies choose, claim, fire, move and are drawn.
void TForm1::run04() {
    advanceBeat(S);
    for (int i = 1; i <= S.EnemyCount; ++i) choose(*this, i);
    run12();
    for (int i = 1; i <= S.EnemyCount; ++i) stepOnePixel(S, i);
    run05();
}

// run28: clash test: Blocked := 1 when the target cell is another enemy's cell or behind it.
void TForm1::run28() {
    const MapCell wanted{S.TargetRow, S.TargetCol};
    for (S.OtherIndex = 1; S.OtherIndex <= S.EnemyCount; ++S.OtherIndex) {
        if (S.OtherIndex == S.CurIndex) continue;
        if (clashesWith(S, S.OtherIndex, wanted)) {
            S.Blocked = 1;
            return;
        }
    }
}

// run06: marks each enemy's cells, purging its old codes on a grid point or when Blocked is 1.
void TForm1::run06() {
    const bool purgeEverywhere = S.Blocked == 1;
    for (int k = 1; k <= S.EnemyCount; ++k) markEnemy(S, k, purgeEverywhere);
    S.Blocked = 0;
}

// run05: draws every enemy with the picture of its direction.
void TForm1::run05() {
    for (int k = 1; k <= S.EnemyCount; ++k)
        Canvas.Draw(S.FieldLeft + S.EnemyX[k], S.FieldTop + S.EnemyY[k],
                    enemyPicture(S, S.EnemyDir[k]));
}

} // namespace zarvok
