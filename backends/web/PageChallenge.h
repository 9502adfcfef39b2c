#pragma once
// Challenges on the page: the run of a #run= link, checked before anything plays and watched on
// the canvas when the player asks; and the victory of every ended game, offered as a challenge of
// the player's own. The calls to the page go to Module.zarvok (the page's bridge.js).
#include "backends/web/WebWindow.h"
#include "core/replay/Replay.h"
#include "core/services/Services.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// Called by the page before the game first reads its levels file: reads the challenge code (or
// link) and checks its run, drawn with the page's text and pictures and never shown, then
// answers with zarvok_challenge_holds or zarvok_challenge_refused. It never waits.
void zarvok_open_run(const char* code);
// The run holds: the seconds to beat, the game's line for them ("Beat N seconds"), and the levels
// file of its level (length bytes), which the page plays for this visit.
void zarvok_challenge_holds(int seconds, const char* line, const std::uint8_t* levels,
                            std::size_t length);
// The code is refused: the sentence that says why.
void zarvok_challenge_refused(const char* reason);
// The game that has just ended: whether it was won, after how many seconds, and its challenge
// code (empty, with the sentence why, when the victory cannot be shared).
void zarvok_offer_run(int victory, int seconds, const char* code, const char* refusal);
// The run is shown on the canvas (1) or no longer (0).
void zarvok_show_watching(int watching);
// Asks the page for the challenge in its address, which it hands to zarvok_open_run.
void zarvok_open_challenge();
}

namespace zarvok {

// Tells the page whether the recorded game ended in a victory, and its challenge code.
void offerVictory(const Replay& replay, const DrawingServices& drawing);

// Shows the run of the challenge the page opened in the window at its pace, until it is over or
// Esc or the page ends it; nothing when no run held.
void watchOpenedRun(WebWindow& window, const BackendServices& services);

} // namespace zarvok
