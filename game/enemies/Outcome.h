#pragma once
#include "game/state/Form1.h"

namespace zarvok {

// Ends the running game with "Game over." and the outcome ("Victory !" or "Defeat !") on the
// panel, and takes the seconds it lasted.
void endGame(TForm1& form, const char* outcome);

} // namespace zarvok
