// Enemy fire: the decision to fire, the flight of enemy shells and their strikes on the player.
#include "game/enemies/Outcome.h"
#include "game/state/Form1.h"
#include "game/state/ShellRules.h"
#include "game/ui/Effects.h"

namespace zarvok {

namespace {

constexpr int ShellStartDistance = CellSize; // a shell starts at the centre of the cell ahead
constexpr int FirstDiscHalfSize = 2;         // the discs run from 2 to 26 pixels around the centre
constexpr int DelaysAfterExplosion = 3;
constexpr int DelaysOfClick = 3;
constexpr int DelaysAfterStrike = 3;

// An enemy fires when it sets off from a grid point with its last shell ended, by chance. The
// random number is drawn only when the other tests hold.
bool wantsToFire(TForm1& form, int k) {
    const GameState& s = form.S;
    return onGrid(s.EnemyY[k]) && onGrid(s.EnemyX[k]) && s.EShellActive[k] == 0 &&
           s.EnemyDir[k] != DirNone && form.services().random.next() >= s.FireThreshold;
}

void moveShell(GameState& s, int k, int distance) {
    const Offset step = directionStep(s.EShellDir[k]);
    s.EShellX[k] += distance * step.dx;
    s.EShellY[k] += distance * step.dy;
}

void fireShell(GameState& s, int k) {
    s.EShellActive[k] = 1;
    s.EShellY[k] = s.EnemyY[k] + HalfCell;
    s.EShellX[k] = s.EnemyX[k] + HalfCell;
    s.EShellDir[k] = s.EnemyDir[k];
    moveShell(s, k, ShellStartDistance);
}

// The cell that holds an enemy shell's centre; no absolute value, so -39..-1 still count as 2.
MapCell enemyShellCell(const GameState& s, int k) {
    return {shellCell(s.EShellY[k]), shellCell(s.EShellX[k])};
}

// Whether enemy shell k, in the player's cell, has the player's picture two pixels ahead.
bool strikesPlayer(TForm1& form, int k, MapCell cell) {
    GameState& s = form.S;
    if (mapCell(s, cell) != playerCode(s)) return false;
    const TColor ahead = colourAhead(form, s.EShellX[k], s.EShellY[k], s.EShellDir[k]);
    s.Probe = std::int32_t(ahead);
    s.Probe2 = std::int32_t(ahead);
    if (showsNoTank(ahead)) return false;
    return clearOfTopLeftEdge(s, s.EShellX[k], s.EShellY[k]);
}

// The hit sound; a wave file that cannot be opened raises its error and ends the event here.
void playHitSound(TForm1& form) {
    form.MediaPlayer1.FileName = form.S.GameDir + "\\CLICK.WAV";
    form.MediaPlayer1.Open();
    form.MediaPlayer1.Play();
    pacingDelays(form, DelaysOfClick);
    form.MediaPlayer1.FileName = form.S.GameDir + "\\ARROW.WAV";
    form.MediaPlayer1.Open();
}

void defeat(TForm1& form) {
    endGame(form, "Defeat !");
    form.run14();
    form.run21();
    form.run27();
}

// Shell k has struck the player: explosion, sound, one life less, and defeat at the last one.
void strikePlayer(TForm1& form, int k) {
    GameState& s = form.S;
    drawExplosion(form, s.FieldLeft + s.EShellX[k], s.FieldTop + s.EShellY[k], FirstDiscHalfSize);
    pacingDelays(form, DelaysAfterExplosion);
    s.EShellActive[k] = 0;
    if (s.SoundOn == 1) playHitSound(form);
    form.run26();
    form.run16();
    s.PlayerLives = std::int8_t(s.PlayerLives - 1);
    if (s.PlayerLives < 1) defeat(form);
    form.run26();
    form.run16();
    pacingDelays(form, DelaysAfterStrike);
    form.run16();
}

} // namespace

// run12: the fire decision: every enemy that sets off from a grid point may fire its shell.
void TForm1::run12() {
    for (int k = 1; k <= S.EnemyCount; ++k)
        if (wantsToFire(*this, k)) fireShell(S, k);
}

// run13: moves every enemy shell in flight one pixel and runs its shell step.
void TForm1::run13() {
    for (int k = 1; k <= S.EnemyCount; ++k) {
        if (S.EShellActive[k] != 1) continue;
        moveShell(S, k, 1);
        S.CurIndex = std::uint8_t(k);
        run15();
    }
}

// run15: the step of enemy shell CurIndex: the wall test, its dot, and the strike on the player.
void TForm1::run15() {
    const int k = S.CurIndex;
    const MapCell cell = enemyShellCell(S, k);
    if (shellEndsInWall(*this, cell, S.EShellActive[k], S.EShellX[k], S.EShellY[k])) return;
    if (strikesPlayer(*this, k, cell)) strikePlayer(*this, k);
}

// run14: erases every enemy shell in flight with a black figure.
void TForm1::run14() {
    for (int k = 1; k <= S.EnemyCount; ++k)
        if (S.EShellActive[k] == 1) drawShellFigure(*this, S.EShellX[k], S.EShellY[k], clBlack);
}

} // namespace zarvok
