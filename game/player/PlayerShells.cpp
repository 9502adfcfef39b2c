// The player's shells: firing, flight, the wall and strike tests, and the strike on an enemy.
#include "game/state/ShellRules.h"
#include "game/ui/Effects.h"

namespace zarvok {

namespace {

constexpr int NoFreeSlot = 0;
constexpr int FirstExplosionHalfSize = 1;
constexpr int DelaysAfterExplosion = 3;

int lowestFreeSlot(const GameState& s) {
    for (int slot = 1; slot <= PlayerShellSlots; ++slot)
        if (s.PShellActive[slot] == 0) return slot;
    return NoFreeSlot;
}

// The slot's shell strikes the enemy when its cell holds the enemy's code, the canvas shows a
// tank two pixels ahead of it and it is clear of the field's left and top edge.
bool strikesEnemy(TForm1& form, int slot, int enemy) {
    GameState& s = form.S;
    const std::int32_t x = s.PShellX[slot];
    const std::int32_t y = s.PShellY[slot];
    const std::uint8_t dir = s.PShellDir[slot];
    if (mapCell(s, shellCellOf(x, y, dir)) != EnemyCodeBase + enemy) return false;
    if (showsNoTank(colourAhead(form, x, y, dir))) return false;
    return clearOfTopLeftEdge(s, x, y);
}

// The explosion, the end of both shells, the sound, one hit off the enemy, and the walls that
// the explosion covered.
void strikeEnemy(TForm1& form, int slot, int enemy) {
    GameState& s = form.S;
    drawExplosion(form, s.FieldLeft + s.PShellX[slot], s.FieldTop + s.PShellY[slot],
                  FirstExplosionHalfSize);
    pacingDelays(form, DelaysAfterExplosion);
    s.PShellActive[slot] = 0;
    s.EShellActive[enemy] = 0;
    if (s.SoundOn == 1) form.MediaPlayer1.Play();
    s.EnemyLives[enemy] = std::int8_t(s.EnemyLives[enemy] - 1);
    s.KillPending = 1;
    form.run16();
}

} // namespace

// run20: fires a shell into the lowest free slot, 40 pixels ahead of the tank's centre.
void TForm1::run20() {
    const int slot = lowestFreeSlot(S);
    if (slot == NoFreeSlot) return;
    const Offset step = directionStep(S.PlayerDir);
    S.PShellActive[slot] = 1;
    S.PShellY[slot] = S.PlayerY + HalfCell + CellSize * step.dy;
    S.PShellX[slot] = S.PlayerX + HalfCell + CellSize * step.dx;
    S.PShellDir[slot] = S.PlayerDir;
}

// run17: moves every shell in flight one pixel and runs its shell step.
void TForm1::run17() {
    for (int slot = 1; slot <= PlayerShellSlots; ++slot) {
        if (S.PShellActive[slot] != 1) continue;
        const Offset step = directionStep(S.PShellDir[slot]);
        S.PShellX[slot] += step.dx;
        S.PShellY[slot] += step.dy;
        S.CurIndex = std::uint8_t(slot);
        run18();
    }
}

// run18: the step of shell CurIndex: a wall ends it, else it is drawn and tested on each enemy.
void TForm1::run18() {
    const int slot = S.CurIndex;
    const std::int32_t x = S.PShellX[slot];
    const std::int32_t y = S.PShellY[slot];
    const MapCell cell = shellCellOf(x, y, S.PShellDir[slot]);
    if (shellEndsInWall(*this, cell, S.PShellActive[slot], x, y)) return;
    for (int enemy = 1; enemy <= S.EnemyCount; ++enemy)
        if (strikesEnemy(*this, slot, enemy)) strikeEnemy(*this, slot, enemy);
}

// run21: erases every shell in flight with a black figure at its centre.
void TForm1::run21() {
    for (int slot = 1; slot <= PlayerShellSlots; ++slot)
        if (S.PShellActive[slot] == 1)
            drawShellFigure(*this, S.PShellX[slot], S.PShellY[slot], clBlack);
}

} // namespace zarvok
