#pragma once
#include "game/state/Form1.h"

namespace zarvok {

// Draws the player's picture for PlayerDir at its place; nothing while it has no direction.
void drawPlayerTank(TForm1& form);

} // namespace zarvok
