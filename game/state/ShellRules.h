#pragma once
// Rules that the player's shells share with enemy fire: the shell's figure and cell, the wall
// test and the strike test on the canvas.
#include "game/state/Form1.h"
#include "game/state/Grid.h"

#include <cstdint>

namespace zarvok {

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

} // namespace zarvok
