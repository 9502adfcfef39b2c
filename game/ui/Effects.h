#pragma once
// The explosion and the pacing delays that strikes of both sides show.
#include "game/state/Form1.h"

namespace zarvok {

// 25 red discs growing around a canvas point, half sizes firstHalfSize..firstHalfSize + 24,
// each followed by one pacing delay.
void drawExplosion(TForm1& form, int canvasX, int canvasY, int firstHalfSize);

// count pacing delays in a row.
void pacingDelays(TForm1& form, int count);

} // namespace zarvok
