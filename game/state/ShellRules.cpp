// Rules shared by the player's shells and enemy fire.
#include "game/state/ShellRules.h"

namespace zarvok {

namespace {

constexpr int ProbeDistance = 2;

// The row or column across a shell's line of flight: trunc((v - 20) / 40) + 2.
int cellAcross(std::int32_t v) {
    // A centre at 60 gives 40 / 40 + 2 = 3, the same cell as a tank whose corner is at 40. A
    // centre at 5 gives -15 / 40, truncated to 0, and so still cell 2.
    return shellCell(v - HalfCell);
}

} // namespace

MapCell shellCellOf(std::int32_t x, std::int32_t y, std::uint8_t dir) {
    // The axis of flight uses the centre itself and the other axis the shifted value, so a shell
    // at (60, 85) flying up is in row 4, column 3.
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
    // The play area test must come first: it keeps mapCell from throwing for a cell beyond the
    // map.
    return !inPlayArea(cell.row, cell.col) || mapCell(s, cell) == CellWall;
}

void redrawWallCell(TForm1& form, MapCell cell) {
    if (inPlayArea(cell.row, cell.col)) form.drawWallSquare(cell.row, cell.col);
}

bool shellEndsInWall(TForm1& form, MapCell cell, std::uint8_t& active, std::int32_t x,
                     std::int32_t y) {
    const bool inWall = endsShell(form.S, cell);
    // active refers to the caller's slot, so this ends the flight there and also keeps the next
    // line from drawing the shell.
    if (inWall) active = 0;
    // The figure is filled with whatever brush the caller left, since olive is set only
    // afterwards.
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
    // The shell's own figure reaches one pixel from its centre, so two pixels ahead the probe does
    // not read the shell itself.
    return form.Canvas.Pixels(form.S.FieldLeft + x + ProbeDistance * step.dx,
                              form.S.FieldTop + y + ProbeDistance * step.dy);
}

bool clearOfTopLeftEdge(const GameState& s, std::int32_t x, std::int32_t y) {
    return x >= s.FieldLeft + 1 && y >= s.FieldTop + 1;
}

} // namespace zarvok
