// Rules shared by the player's tank, the player's shells and enemy fire.
#include "state/ShellRules.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zarvok {

namespace {

constexpr int ExplosionDiscs = 25;
constexpr int ProbeDistance = 2;
constexpr int HalfCell = CellSize / 2;

// The row or column across a shell's line of flight: trunc((v - 20) / 40) + 2.
int cellAcross(std::int32_t v) {
    return shellCell(v - HalfCell);
}

} // namespace

std::uint8_t& mapCell(GameState& s, MapCell cell) {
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

MapCell shellCellOf(std::int32_t x, std::int32_t y, std::uint8_t dir) {
    if (dir == DirUp || dir == DirDown) return {shellCell(y), cellAcross(x)};
    return {cellAcross(y), shellCell(x)};
}

void drawShellFigure(TForm1& form, std::int32_t x, std::int32_t y, TColor pen) {
    const int cx = form.S.FieldLeft + x;
    const int cy = form.S.FieldTop + y;
    form.Canvas.Pen.Color = pen;
    form.Canvas.Ellipse(cx - 1, cy - 1, cx + 1, cy + 1);
}

bool endsShell(GameState& s, MapCell cell) {
    return !inPlayArea(cell.row, cell.col) || mapCell(s, cell) == CellWall;
}

void redrawWallCell(TForm1& form, MapCell cell) {
    if (inPlayArea(cell.row, cell.col)) form.drawWallSquare(cell.row, cell.col);
}

bool shellEndsInWall(TForm1& form, MapCell cell, std::uint8_t& active, std::int32_t x,
                     std::int32_t y) {
    const bool inWall = endsShell(form.S, cell);
    if (inWall) active = 0;
    if (active == 1) drawShellFigure(form, x, y, clWhite);
    form.Canvas.Pen.Color = clOlive;
    form.Canvas.Brush.Color = clOlive;
    if (inWall) redrawWallCell(form, cell);
    return inWall;
}

bool showsNoTank(TColor colour) {
    return colour == clBlack || colour == clOlive || colour == clMaroon || colour == clWhite;
}

TColor colourAhead(TForm1& form, std::int32_t x, std::int32_t y, std::uint8_t dir) {
    const Offset step = directionStep(dir);
    return form.Canvas.Pixels(form.S.FieldLeft + x + ProbeDistance * step.dx,
                              form.S.FieldTop + y + ProbeDistance * step.dy);
}

bool clearOfTopLeftEdge(const GameState& s, std::int32_t x, std::int32_t y) {
    return x >= s.FieldLeft + 1 && y >= s.FieldTop + 1;
}

void drawExplosion(TForm1& form, int canvasX, int canvasY, int firstHalfSize) {
    for (int disc = 0; disc < ExplosionDiscs; ++disc) {
        const int half = firstHalfSize + disc;
        form.Canvas.Pen.Color = clRed;
        form.Canvas.Brush.Color = clRed;
        form.Canvas.Ellipse(canvasX - half, canvasY - half, canvasX + half, canvasY + half);
        form.run29();
    }
}

void pacingDelays(TForm1& form, int count) {
    for (int delay = 0; delay < count; ++delay) form.run29();
}

} // namespace zarvok
