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

// Does what the command line asks that needs the tanks' pictures but no window: checks a replay
// (--replay FILE --verify), prints a challenge code (--share-run), or checks a challenge to open
// and says "Beat N seconds" on out (or why it is refused on err). Returns the exit status when
// the program is finished, nothing when the window is to open.
std::optional<int> runWithoutWindow(const CommandLine& command, const DrawingServices& drawing,
                                    std::ostream& out, std::ostream& err);

// Whether runWithoutWindow has something to do for the command line.
bool worksWithoutWindowFirst(const CommandLine& command);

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
