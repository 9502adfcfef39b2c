#include "game/state/Form1.h"

namespace zarvok {

// run27: takes every shell out of flight and puts it at (0, 0); directions are kept.
void TForm1::run27() {
    for (int k = 1; k <= EnemySlots; ++k) {
        S.EShellX[k] = 0;
        S.EShellY[k] = 0;
        S.EShellActive[k] = 0;
    }
    for (int i = 1; i <= PlayerShellSlots; ++i) {
        S.PShellX[i] = 0;
        S.PShellY[i] = 0;
        S.PShellActive[i] = 0;
    }
}

} // namespace zarvok
