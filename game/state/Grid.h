#pragma once
// The map's cells and the steps between them: the rules that tanks and shells of both sides share.
#include "game/state/GameState.h"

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

// The opposite direction: up and down, right and left; none for none.
std::uint8_t reverseOf(std::uint8_t dir);

// Whether a tank's top-left corner (field pixels) lies on a grid point.
inline bool onGridPoint(std::int32_t x, std::int32_t y) {
    return onGrid(x) && onGrid(y);
}

// Every cell of the play area that holds the code becomes empty.
void clearCode(GameState& s, std::uint8_t code);

// Puts the code into the cell when it is empty.
void claimIfEmpty(GameState& s, MapCell cell, std::uint8_t code);

} // namespace zarvok
