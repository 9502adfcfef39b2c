#pragma once
// Challenges on the command line: `--share-run` prints a replay's challenge code (or the page's
// link to it), `--open` checks a challenge before any window opens and says what to beat, and in
// the window a challenge is shown, then its level played.
#include "app/CommandLine.h"
#include "core/loop/FormLoop.h"
#include "core/services/Services.h"

#include <optional>
#include <ostream>
#include <string>

namespace zarvok {

// Prints the challenge code of the replay at path, one line on out (the page's link when the
// address is known), and returns 0; or says why not on err ("zarvok: FILE: reason") and returns
// ChallengeRefusedStatus or ChallengeUnreadableStatus.
int printChallengeCode(const std::string& path, const DrawingServices& drawing,
                       const std::string& address, std::ostream& out, std::ostream& err);

// Shows the challenge in the window at its pace (Esc goes on at once), then plays its level,
// recorded when the command line asks. Returns the exit status.
int playChallenge(const CommandLine& command, FormLoop& loop, const BackendServices& services,
                  std::ostream& err);

} // namespace zarvok
