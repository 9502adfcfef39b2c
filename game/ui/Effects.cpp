/*
 * Draws strike effects straight onto the form's canvas, with run29 setting their pace.
 */
#include "game/ui/Effects.h"

namespace zarvok {

namespace {
constexpr int ExplosionDiscs = 25;
} // namespace

void drawExplosion(TForm1& form, int canvasX, int canvasY, int firstHalfSize) {
    for (int disc = 0; disc < ExplosionDiscs; ++disc) {
        const int half = firstHalfSize + disc;
        form.Canvas.Pen.Color = clRed;
        // Needed in every pass: run29 leaves the brush black, so later discs would otherwise be
        // filled black.
        form.Canvas.Brush.Color = clRed;
        form.Canvas.Ellipse(canvasX - half, canvasY - half, canvasX + half, canvasY + half);
        form.run29();
    }
}

void pacingDelays(TForm1& form, int count) {
    for (int delay = 0; delay < count; ++delay) form.run29();
}

} // namespace zarvok
