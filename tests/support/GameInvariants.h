#pragma once
// What must hold after every handler of a game, whatever the input: the checks that the soak
// test and the fuzzer run after each timer event, key and click.
#include "backends/headless/Headless.h"
#include "game/state/Form1.h"

#include <string>

namespace zarvok::test {

// An empty string when the game is sound, else a description of the first fault found:
//   - no handler reported an error (the game's own files are all in place);
//   - every map code of the play area is 0, 1, 4..9 or belongs to a live tank, and the border
//     ring holds walls (the map consistency check);
//   - EnemyCount is at most 9, and every live tank lies in the play area (field coordinates
//     0..400) with a direction of 0..4 (the player's 1..4 once a level placed it);
//   - every shell in flight lies in the map's pixel range -40..479 (border ring included) and flies
//   in a direction;
//   - Stopped is 0 or 1, and a running game has its timer on.
std::string gameFault(const TForm1& form, const HeadlessPlatform& platform);

} // namespace zarvok::test
