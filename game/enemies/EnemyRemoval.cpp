// The removal of destroyed enemies after a strike, and the victory when none is left.
#include "game/enemies/Outcome.h"
#include "game/state/Form1.h"
#include "game/state/Grid.h"

namespace zarvok {

namespace {

using Lives = Table<std::int8_t, EnemySlots>;

// An enemy is alive while its lives, read as a signed byte, are at least 1.
bool isAlive(const Lives& lives, int k) {
    return lives[k] >= 1;
}

// Moves the rows of the enemies still alive among rows 1..count to the top of the table,
// keeping their order. Rows beyond the survivors keep their old contents. Returns the survivors.
template <typename T> int compact(Table<T, EnemySlots>& table, const Lives& lives, int count) {
    Table<T, EnemySlots> scratch;
    int survivors = 0;
    for (int k = 1; k <= count; ++k)
        if (isAlive(lives, k)) scratch[++survivors] = table[k];
    for (int k = 1; k <= survivors; ++k) table[k] = scratch[k];
    return survivors;
}

// Every table of the enemies and their shells except the lives, which decide who survives.
void compactPositionsAndShells(GameState& s, int count) {
    compact(s.EnemyX, s.EnemyLives, count);
    compact(s.EnemyY, s.EnemyLives, count);
    compact(s.EnemyDir, s.EnemyLives, count);
    compact(s.EShellX, s.EnemyLives, count);
    compact(s.EShellY, s.EnemyLives, count);
    compact(s.EShellDir, s.EnemyLives, count);
    compact(s.EShellActive, s.EnemyLives, count);
}

// Lowers every code above enemy d's by one, then clears the cells that now hold d's code: the
// cells of d and of the tank that followed it, which the marking puts back.
void renumberFor(GameState& s, int d) {
    const int removedCode = EnemyCodeBase + d;
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row) {
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col) {
            std::uint8_t& code = mapCell(s, {row, col});
            if (code > EnemyCodeBase && code > removedCode) --code;
            if (code > EnemyCodeBase && code == removedCode) code = CellEmpty;
        }
    }
}

// Renumbers the map for every destroyed enemy, highest first, so that each lower renumbering
// sees the codes the higher ones have already lowered. When nobody was destroyed it renumbers for
// enemy `count`, whose cells and the player's are then cleared and marked again.
void renumberMap(GameState& s, int count) {
    bool anyDestroyed = false;
    for (int d = count; d >= 1; --d) {
        if (isAlive(s.EnemyLives, d)) continue;
        renumberFor(s, d);
        anyDestroyed = true;
    }
    if (!anyDestroyed) renumberFor(s, count);
}

void victory(TForm1& form) {
    endGame(form, "Victory !");
    form.run26();
    form.run16();
    form.run27();
}

} // namespace

void endGame(TForm1& form, const char* outcome) {
    form.S.Stopped = 1;
    form.S.Message1 = "Game over.";
    form.S.Message2 = outcome;
    form.run07();
}

// run24: the removal pass: drops destroyed enemies, renumbers the map, repaints; none left wins.
void TForm1::run24() {
    const int count = S.EnemyCount;
    compactPositionsAndShells(S, count);
    run14();
    run21();
    renumberMap(S, count);
    const int survivors = compact(S.EnemyLives, S.EnemyLives, count);
    S.EnemyCount = std::uint8_t(survivors);
    run06();
    run11();
    run04();
    run26();
    run16();
    if (S.EnemyCount == 0) victory(*this);
}

} // namespace zarvok
