// Level set-up and the drawing of walls.
#include "game/state/Form1.h"

namespace zarvok {

namespace {

int fieldPosition(int cell) {
    return (cell - FirstPlayCell) * CellSize;
}

} // namespace

// Draws the olive square of a wall cell, one pixel inside the cell on every side.
void TForm1::drawWallSquare(int row, int col) {
    Canvas.Pen.Color = clOlive;
    Canvas.Brush.Color = clOlive;
    const int x = S.FieldLeft + fieldPosition(col);
    const int y = S.FieldTop + fieldPosition(row);
    Canvas.Rectangle(x + 1, y + 1, x + CellSize - 1, y + CellSize - 1);
}

// run22: draws the walls, creates the enemies and places the player from the start cells.
void TForm1::run22() {
    Canvas.Pen.Color = clOlive;
    Canvas.Brush.Color = clOlive;
    S.EnemyCount = 0;
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row) {
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col) {
            const int x = fieldPosition(col);
            const int y = fieldPosition(row);
            const std::uint8_t code = S.Map[std::size_t(row)][std::size_t(col)];
            if (code == CellWall) {
                drawWallSquare(row, col);
            } else if (code == CellEnemyStart && S.EnemyCount < MaxEnemies) {
                const int k = ++S.EnemyCount;
                S.EnemyX[k] = x;
                S.EnemyY[k] = y;
                S.EnemyDir[k] = DirDown;
                S.EnemyLives[k] = std::int8_t(S.EnemyStartLives);
                Canvas.Draw(S.FieldLeft + x, S.FieldTop + y, S.EnemyDown);
            } else if (code == CellPlayerStart) {
                S.PlayerX = x;
                S.PlayerY = y;
                S.PlayerDir = DirUp;
                S.PrevDir = 0;
                S.PlayerSteps = 0;
                S.PlayerLives = std::int8_t(S.StartLives);
                Canvas.Draw(S.FieldLeft + x, S.FieldTop + y, S.PlayerUp);
            }
        }
    }
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row)
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col) {
            std::uint8_t& cell = S.Map[std::size_t(row)][std::size_t(col)];
            if (cell == CellPlayerStart || cell == CellEnemyStart) cell = CellEmpty;
        }
}

// run16: redraws every wall of the play area.
void TForm1::run16() {
    Canvas.Pen.Color = clOlive;
    Canvas.Brush.Color = clOlive;
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row)
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col)
            if (S.Map[std::size_t(row)][std::size_t(col)] == CellWall) drawWallSquare(row, col);
}

} // namespace zarvok
