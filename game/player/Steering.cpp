// The player's tank: steering keys, grid-locked movement and the map cells it takes.
#include "game/player/Steering.h"

#include "game/state/Grid.h"

namespace zarvok {

namespace {

// The direction an arrow key names; none for any other key (Esc keeps the direction).
std::uint8_t keyDirection(std::uint8_t key) {
    switch (key) {
    case vk::Left: return DirLeft;
    case vk::Up: return DirUp;
    case vk::Right: return DirRight;
    case vk::Down: return DirDown;
    default: return DirNone;
    }
}

bool isHorizontal(std::uint8_t dir) {
    return dir == DirRight || dir == DirLeft;
}
bool isVertical(std::uint8_t dir) {
    return dir == DirUp || dir == DirDown;
}

bool playerOnGridPoint(const GameState& s) {
    return onGridPoint(s.PlayerX, s.PlayerY);
}

std::uint8_t playerMapCode(const GameState& s) {
    return std::uint8_t(playerCode(s));
}

// The cell that holds the tank's top-left corner.
MapCell playerCell(const GameState& s) {
    return {tankCell(s.PlayerY), tankCell(s.PlayerX)};
}

const TBitmap* playerPicture(const GameState& s) {
    switch (s.PlayerDir) {
    case DirUp: return &s.PlayerUp;
    case DirRight: return &s.PlayerRight;
    case DirDown: return &s.PlayerDown;
    case DirLeft: return &s.PlayerLeft;
    default: return nullptr;
    }
}

// A key that reverses a tank which is set to run but still stands on its grid point would send
// it into the cell behind without a look-ahead. It is taken as a key at rest instead.
void restIfReversedOnGridPoint(GameState& s, std::uint8_t wanted) {
    if (s.PlayerSteps >= 2 && wanted != DirNone && wanted == reverseOf(s.PlayerDir) &&
        playerOnGridPoint(s))
        s.PlayerSteps = 0;
}

// The direction after a steering key: a reversal always turns, any key turns a tank at rest or
// armed, and Esc keeps the direction.
void steer(GameState& s, std::uint8_t wanted) {
    if (wanted == DirNone) return;
    if (wanted == reverseOf(s.PlayerDir) || s.PlayerSteps < 2) s.PlayerDir = wanted;
}

// A tank at rest or armed: a new direction resets the counter, then the look-ahead decides
// whether the key arms the tank or lets it run (two steps when the key repeats).
void arm(TForm1& form) {
    GameState& s = form.S;
    if (s.PlayerDir != s.PrevDir) {
        s.PlayerSteps = 0;
        s.KeyRepeat = 0;
    }
    form.run11();
    s.MoveAllowed = 1;
    form.run10();
    if (s.MoveAllowed == 1)
        s.PlayerSteps = std::uint8_t(s.PlayerSteps + (s.KeyRepeat == 1 ? 2 : 1));
}

} // namespace

void drawPlayerTank(TForm1& form) {
    const GameState& s = form.S;
    if (const TBitmap* picture = playerPicture(s))
        form.Canvas.Draw(s.FieldLeft + s.PlayerX, s.FieldTop + s.PlayerY, *picture);
}

// The steering step after the key bookkeeping: direction, arming, then PrevDir.
void TForm1::steeringStep() {
    const std::uint8_t wanted = keyDirection(S.KeyCode);
    restIfReversedOnGridPoint(S, wanted);
    steer(S, wanted);
    if (S.PlayerSteps < 2) arm(*this);
    S.PrevDir = S.PlayerDir;
}

// run09: moves the tank one pixel while it runs, draws it, and ends the run on a grid point.
void TForm1::run09() {
    if (S.PlayerSteps > 1 && S.MoveAllowed == 1) {
        const Offset step = directionStep(S.PlayerDir);
        S.PlayerX += step.dx;
        S.PlayerY += step.dy;
    }
    drawPlayerTank(*this);
    if (playerOnGridPoint(S) && S.PlayerSteps != 1) S.PlayerSteps = 0;
}

// run10: look-ahead: clears MoveAllowed when the cell in front of the tank's cell is taken.
void TForm1::run10() {
    clearCode(S, playerMapCode(S));
    const std::uint8_t ahead = mapCell(S, neighbour(playerCell(S), S.PlayerDir));
    if (ahead != CellEmpty && ahead != playerCode(S)) S.MoveAllowed = 0;
}

// run11: marks the player's code in the tank's cell and the next cell to the right or below.
void TForm1::run11() {
    const std::uint8_t code = playerMapCode(S);
    clearCode(S, code);
    const MapCell cell = playerCell(S);
    claimIfEmpty(S, cell, code);
    if (isHorizontal(S.PlayerDir)) claimIfEmpty(S, neighbour(cell, DirRight), code);
    if (isVertical(S.PlayerDir)) claimIfEmpty(S, neighbour(cell, DirDown), code);
}

} // namespace zarvok
