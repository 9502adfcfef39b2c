#pragma once
// Challenges: a replay that verifies and ends in a victory made into a challenge code, and a code
// read back into a run that is checked like any replay before it is watched or played. A code's
// seconds are never read from it: they are the panel's at the victory of the run played back.
// Works on strings and bytes alone, so that the page links it too.
#include "app/RunShareCode.h"
#include "core/loop/FormLoop.h"
#include "core/replay/Replay.h"
#include "core/services/Services.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvok {

// Statuses of making or reading a challenge: the run does not hold (it does not verify or does
// not end in a victory); the replay or the code cannot be read.
inline constexpr int ChallengeRefusedStatus = 1;
inline constexpr int ChallengeUnreadableStatus = 2;

struct ChallengeMaking {
    std::string code;
    bool victory = false; // the replay verified and its last game was won, after seconds
    std::int32_t seconds = 0;
    int status = 0;      // 0, or ChallengeRefusedStatus with refusal
    std::string refusal; // one sentence
};

// The challenge code of the replay's last game, which must end in a victory; the tanks' pictures
// are drawn with drawing, as when the replay is verified.
ChallengeMaking makeChallenge(const Replay& replay, const DrawingServices& drawing);

struct ChallengeReading {
    SharedRun run;
    std::int32_t seconds = 0; // the run's, from playing it back
    int status = 0;           // 0, ChallengeRefusedStatus or ChallengeUnreadableStatus
    std::string refusal;      // one sentence
};

// Reads a challenge code, or a link with #run=CODE, and checks its run.
ChallengeReading readChallenge(std::string_view codeOrLink, const DrawingServices& drawing);

// Shows a challenge's run in the loop's window at its pace, answered from the run; Esc ends it
// (FormLoop::runReplay, which returns once the run is over).
void watchRun(const Replay& run, FormLoop& loop, const BackendServices& services);

// What the player is challenged to: "Beat N seconds".
std::string challengeLine(std::int32_t seconds);

} // namespace zarvok
