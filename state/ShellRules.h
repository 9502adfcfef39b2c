#pragma once
// Rules that the player's tank and shells share with enemy fire: map cells, direction steps,
// the shell's figure and cell, the strike test on the canvas and the explosion.
#include "state/Form1.h"

#include <cstdint>

namespace zarvok {

// A map cell, row and column 1..13.
struct MapCell {
    int row;
    int col;
};

// The map code of a cell; throws std::out_of_range for a cell outside rows and columns 1..13.
std::uint8_t& mapCell(GameState& s, MapCell cell);

// One pixel in a direction: up y - 1, right x + 1, down y + 1, left x - 1; (0, 0) for none.
struct Offset {
    int dx;
    int dy;
};
Offset directionStep(std::uint8_t dir);

// The neighbour of a cell in a direction.
MapCell neighbour(MapCell cell, std::uint8_t dir);

// The cell of a shell's centre (field pixels): along its line of flight the cell that holds the
// centre, across it the cell 20 pixels back; divisions truncate toward zero.
MapCell shellCellOf(std::int32_t x, std::int32_t y, std::uint8_t dir);

// Draws a shell's figure around its centre (field pixels) in the given pen colour.
void drawShellFigure(TForm1& form, std::int32_t x, std::int32_t y, TColor pen);

// Whether a shell whose centre is in this cell ends there: a wall cell, or any cell of the
// border ring (which always holds walls), so that no shell ever leaves the map.
bool endsShell(GameState& s, MapCell cell);

// The first part of every shell's step: a wall cell ends the shell, a shell still in flight is
// drawn at its centre, the pen and brush turn olive, and the wall cell is drawn again. Returns
// whether the shell ended in a wall.
bool shellEndsInWall(TForm1& form, MapCell cell, std::uint8_t& active, std::int32_t x,
                     std::int32_t y);

// Redraws the olive square of a wall cell in the play area; a border cell (row or column 1 or
// 13) is not drawn.
void redrawWallCell(TForm1& form, MapCell cell);

// Whether a canvas colour is one that shows no tank: black, olive, maroon or white.
bool showsNoTank(TColor colour);

// The canvas colour two pixels ahead of a shell's centre (field pixels) in its direction.
TColor colourAhead(TForm1& form, std::int32_t x, std::int32_t y, std::uint8_t dir);

// Whether a shell's centre (field pixels) lies far enough from the field's left and top edge to
// strike: x and y at least FieldLeft + 1 and FieldTop + 1.
bool clearOfTopLeftEdge(const GameState& s, std::int32_t x, std::int32_t y);

// 25 red discs growing around a canvas point, half sizes firstHalfSize..firstHalfSize + 24,
// each followed by one pacing delay.
void drawExplosion(TForm1& form, int canvasX, int canvasY, int firstHalfSize);

// count pacing delays in a row.
void pacingDelays(TForm1& form, int count);

} // namespace zarvok
