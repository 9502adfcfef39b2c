/*
 * Does the map's cell arithmetic. The functions that read or write a cell here go through mapCell
 * and its range check, while neighbour only computes a position, which may lie off the map.
 */
#include "game/state/Grid.h"

#include <stdexcept>
#include <string>

namespace zarvok {

std::uint8_t& mapCell(GameState& s, MapCell cell) {
    // Checked by hand because Map has 14 entries a side: index 0 exists, so plain indexing would
    // accept it silently.
    if (cell.row < 1 || cell.row > MapSize || cell.col < 1 || cell.col > MapSize)
        throw std::out_of_range("map cell (" + std::to_string(cell.row) + ", " +
                                std::to_string(cell.col) + ") lies outside the map");
    return s.Map[std::size_t(cell.row)][std::size_t(cell.col)];
}

Offset directionStep(std::uint8_t dir) {
    switch (dir) {
    case DirUp: return {0, -1};
    case DirRight: return {1, 0};
    case DirDown: return {0, 1};
    case DirLeft: return {-1, 0};
    default: return {0, 0};
    }
}

MapCell neighbour(MapCell cell, std::uint8_t dir) {
    const Offset step = directionStep(dir);
    return {cell.row + step.dy, cell.col + step.dx};
}

std::uint8_t reverseOf(std::uint8_t dir) {
    // Indexed by direction, so the order must follow DirNone to DirLeft: DirRight (2) finds
    // DirLeft.
    constexpr std::uint8_t reverse[] = {DirNone, DirDown, DirLeft, DirUp, DirRight};
    return dir <= DirLeft ? reverse[dir] : DirNone;
}

void clearCode(GameState& s, std::uint8_t code) {
    // The sweep stops short of the border ring, whose codes therefore stay whatever code is given.
    for (int row = FirstPlayCell; row <= LastPlayCell; ++row)
        for (int col = FirstPlayCell; col <= LastPlayCell; ++col) {
            std::uint8_t& cell = mapCell(s, {row, col});
            if (cell == code) cell = CellEmpty;
        }
}

void claimIfEmpty(GameState& s, MapCell cell, std::uint8_t code) {
    std::uint8_t& value = mapCell(s, cell);
    // A wall or a code already in the cell wins; the caller is not told.
    if (value == CellEmpty) value = code;
}

} // namespace zarvok
