/*
 * Turns a won replay into a share code and turns such a code back into a run that can be watched.
 * Both directions rest on checkReplay, which plays the steps through the game and reports whether
 * they hold and where the victory was. Making a challenge cuts the replay down to one game on one
 * level, packs it, then reads its own code back through readChallenge before offering it. Watching
 * feeds the recorded answers to a fresh game, step by step, while the real loop shows it.
 */
#include "app/Challenge.h"

#include "app/Game.h"
#include "app/ReplayCheck.h"
#include "core/files/ShareCode.h"
#include "core/replay/ReplayPlayback.h"
#include "levels/LevelsFileName.h"
#include "levels/LevelsShareCode.h"

#include <memory>

namespace zarvok {

namespace {

ChallengeMaking refusedMaking(std::string why) {
    ChallengeMaking making;
    making.status = ChallengeRefusedStatus;
    making.refusal = std::move(why);
    return making;
}

// A victory that cannot be shared: the making keeps its seconds and says why.
ChallengeMaking wonButRefused(ChallengeMaking making, std::string why) {
    // The status stays as it came in; makeChallenge passes a making that is already marked
    // refused, so only the text is filled in here.
    making.refusal = std::move(why);
    return making;
}

ChallengeReading refusedReading(int status, std::string why) {
    ChallengeReading reading;
    reading.status = status;
    reading.refusal = std::move(why);
    return reading;
}

bool isLevelsFile(const ReplayReading& reading) {
    return reading.kind == ReplayReading::Kind::File && reading.error == 0 &&
           reading.name == LevelsFileName && reading.content;
}

// The levels file the replay read, when it read one and always the same.
std::optional<std::vector<std::uint8_t>> levelsFileRead(const Replay& replay) {
    // An empty result covers two cases: no step read the file, or two reads gave different bytes.
    // Equal repeated reads are fine.
    std::optional<std::vector<std::uint8_t>> file;
    for (const ReplayStep& step : replay.steps)
        for (const ReplayReading& reading : step.readings) {
            if (!isLevelsFile(reading)) continue;
            if (file && *file != *reading.content) return std::nullopt;
            file = *reading.content;
        }
    return file;
}

// The steps a challenge keeps: the start-up to the first paint, then the winning game from the
// handler that started it to the one that won it; without their pictures, and reading the
// levels file of its level alone.
Replay challengeSteps(const Replay& replay, const ReplayVictory& victory,
                      const std::vector<std::uint8_t>& levelsFile) {
    const auto levels = std::make_shared<const std::vector<std::uint8_t>>(levelsFile);
    Replay run;
    bool painted = false;
    // The bound includes the victory step. With the first paint at step 1, a start at 40 and a
    // victory at 90, steps 0, 1 and 40 to 90 are kept: 53 in all.
    for (std::size_t i = 0; i <= victory.victoryStep; ++i) {
        const ReplayStep& step = replay.steps[i];
        if (painted && i < victory.startStep) continue;
        painted = painted || step.event.kind == FormEvent::Kind::Paint;
        // The step is copied because the replay is const; its readings are then pointed at one
        // shared copy of the smaller levels file.
        ReplayStep kept = step;
        kept.picture.reset();
        for (ReplayReading& reading : kept.readings)
            if (isLevelsFile(reading)) reading.content = levels;
        run.steps.push_back(std::move(kept));
    }
    return run;
}

} // namespace

std::string challengeLine(std::int32_t seconds) {
    return "Beat " + std::to_string(seconds) + " seconds";
}

ChallengeMaking makeChallenge(const Replay& replay, const DrawingServices& drawing) {
    const ReplayCheck check = checkReplay(replay, drawing);
    if (check.status != 0) return refusedMaking("The replay does not verify: " + check.differs);
    if (!check.victory) return refusedMaking("The replay does not end in a victory.");
    // Starting from a refusal gives each early return below the refused status; only the last
    // lines, once a code exists, set it to 0.
    ChallengeMaking making = refusedMaking({});
    making.victory = true;
    making.seconds = check.victory->seconds;
    const std::optional<std::vector<std::uint8_t>> file = levelsFileRead(replay);
    if (!file)
        return wonButRefused(making, "The replay's levels file changed while it was played.");
    SharedRun run;
    std::optional<std::vector<std::uint8_t>> payload = levelsPayloadOf(*file, check.victory->level);
    if (!payload)
        return wonButRefused(making, "The level cannot be shared: its enemy fire threshold cannot "
                                     "be written in a code.");
    run.levelPayload = std::move(*payload);
    // The run is built on the file the payload reads back to, not on the recorded one, so its
    // steps and its level agree.
    run.levelsFile = readLevelsPayload(run.levelPayload).file;
    run.replay = challengeSteps(replay, *check.victory, run.levelsFile);
    const RunPacking packing = packRun(run);
    if (!packing.refusal.empty())
        return wonButRefused(making, "The run cannot be shared: " + packing.refusal + ".");
    const std::string code = writeShareCode({ShareKind::Run, RunShareVersion, packing.payload});
    if (code.size() > MaxShareCodeLength)
        return wonButRefused(making, "The run is too long to share: its code would take " +
                                         std::to_string(code.size()) + " characters of at most " +
                                         std::to_string(MaxShareCodeLength) + ".");
    // The code is offered only when it plays back to the same victory.
    const ChallengeReading back = readChallenge(code, drawing);
    // Cutting steps and swapping the levels file may change how the game goes, so the seconds must
    // match as well as the status.
    if (back.status != 0 || back.seconds != check.victory->seconds)
        return wonButRefused(making, "The run cannot be shared: it does not play the same on its "
                                     "level alone.");
    making.code = code;
    making.status = 0;
    return making;
}

void watchRun(const Replay& run, FormLoop& loop, const BackendServices& services) {
    // The playback stands in for the clock, the random numbers and the files. The form is declared
    // last, so it is destroyed before the sound and playback it was given.
    ReplayPlayback playback(run.version);
    PlaybackSound sound(services.sound, playback);
    const std::unique_ptr<TForm> form = createGame(PlatformServices{
        BackendServices{services, sound, playback, playback, playback}, loop, loop});
    loop.runReplay(
        *form, run, [&](std::size_t step) { playback.startStep(run.steps[step]); }, false);
}

ChallengeReading readChallenge(std::string_view codeOrLink, const DrawingServices& drawing) {
    const ShareCodeReading code = readShareCode(codeOrLink, ShareKind::Run, RunShareVersion);
    if (!code.content) return refusedReading(ChallengeUnreadableStatus, code.refusal);
    std::optional<SharedRun> run = unpackRun(code.content->payload);
    if (!run)
        return refusedReading(ChallengeUnreadableStatus,
                              "This code is damaged: its run does not read whole.");
    const ReplayCheck check = checkReplay(run->replay, drawing);
    // The text from checkReplay starts with "replay: ", eight characters, which are dropped so
    // that the sentence goes on with "event 3 ...".
    if (check.status != 0)
        return refusedReading(ChallengeRefusedStatus,
                              "This run does not hold: " + check.differs.substr(8) + ".");
    // The victory must fall on the very last step: with 53 steps it has to be step 52, so a run
    // with steps after its victory is refused.
    if (!check.victory || check.victory->victoryStep + 1 != run->replay.steps.size())
        return refusedReading(ChallengeRefusedStatus,
                              "This run does not hold: it does not end in a victory.");
    ChallengeReading reading;
    reading.run = std::move(*run);
    reading.seconds = check.victory->seconds;
    return reading;
}

} // namespace zarvok
