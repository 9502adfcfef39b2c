/*
 * Carries out the command line's challenge and replay-check work, first without a window and then
 * in one. runWithoutWindow either ends the program with a status or returns nothing, which lets
 * the window open. playChallenge reads the same code again from the command line, so no state
 * passes between the two stages.
 */
#include "app/SharedRuns.h"

#include "app/Challenge.h"
#include "app/Session.h"
#include "app/SharedLevels.h"
#include "core/files/ShareCode.h"

namespace zarvok {

namespace {

bool opensChallenge(const CommandLine& command) {
    return command.openCode && shareKindOf(*command.openCode) == ShareKind::Run;
}

} // namespace

bool worksWithoutWindowFirst(const CommandLine& command) {
    // These are the cases runWithoutWindow handles, so the two must change together. A replay file
    // without verify is not among them.
    return (command.replayFile && command.verify) ||
           command.action == CommandLine::Action::ShareRun || opensChallenge(command);
}

int printChallengeCode(const std::string& path, const DrawingServices& drawing,
                       const std::string& address, std::ostream& out, std::ostream& err) {
    Replay replay;
    try {
        replay = readReplayFile(path);
    } catch (const ReplayError& error) {
        err << "zarvok: " << error.what() << '\n';
        return ChallengeUnreadableStatus;
    }
    const ChallengeMaking made = makeChallenge(replay, drawing);
    if (made.status != 0) {
        err << "zarvok: " << path << ": " << made.refusal << '\n';
        return made.status;
    }
    out << (address.empty() ? made.code : shareLink(address, ShareKind::Run, made.code)) << '\n';
    return 0;
}

std::optional<int> runWithoutWindow(const CommandLine& command, const DrawingServices& drawing,
                                    std::ostream& out, std::ostream& err) {
    if (command.replayFile && command.verify)
        return verifyReplayFile(*command.replayFile, drawing, out, err);
    if (command.action == CommandLine::Action::ShareRun)
        return printChallengeCode(command.shareFile, drawing, pageAddress(), out, err);
    if (!opensChallenge(command)) return std::nullopt;
    const ChallengeReading reading = readChallenge(*command.openCode, drawing);
    if (reading.status != 0) {
        err << "zarvok: " << reading.refusal << '\n';
        return reading.status;
    }
    // Flushed so that the line to beat is out before the window opens.
    out << challengeLine(reading.seconds) << '\n' << std::flush;
    return std::nullopt;
}

int playChallenge(const CommandLine& command, FormLoop& loop, const BackendServices& services,
                  std::ostream& err) {
    ChallengeReading reading = readChallenge(*command.openCode, services);
    if (reading.status != 0) {
        err << "zarvok: " << reading.refusal << '\n';
        return reading.status;
    }
    watchRun(reading.run.replay, loop, services);
    // Leaving the window during the replay ends the session with success, and no game follows.
    if (!loop.replayLeftWindowOpen()) return 0;
    // The levels are moved out only now that the replay has been shown; files stays alive until
    // playInWindow returns.
    LevelsInMemory files(services.files, std::move(reading.run.levelsFile));
    CommandLine game = command;
    // With the code cleared, playInWindow starts a plain game, whose levels come from files.
    game.openCode.reset();
    return playInWindow(
        game, loop,
        BackendServices{services, services.sound, services.clock, services.random, files}, err);
}

} // namespace zarvok
