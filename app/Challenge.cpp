#include "app/Challenge.h"

#include "app/ReplayCheck.h"
#include "core/files/ShareCode.h"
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
    for (std::size_t i = 0; i <= victory.victoryStep; ++i) {
        const ReplayStep& step = replay.steps[i];
        if (painted && i < victory.startStep) continue;
        painted = painted || step.event.kind == FormEvent::Kind::Paint;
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
    const std::optional<std::vector<std::uint8_t>> file = levelsFileRead(replay);
    if (!file) return refusedMaking("The replay's levels file changed while it was played.");
    SharedRun run;
    std::optional<std::vector<std::uint8_t>> payload = levelsPayloadOf(*file, check.victory->level);
    if (!payload)
        return refusedMaking("The level cannot be shared: its enemy fire threshold cannot be "
                             "written in a code.");
    run.levelPayload = std::move(*payload);
    run.levelsFile = readLevelsPayload(run.levelPayload).file;
    run.replay = challengeSteps(replay, *check.victory, run.levelsFile);
    const RunPacking packing = packRun(run);
    if (!packing.refusal.empty())
        return refusedMaking("The run cannot be shared: " + packing.refusal + ".");
    ChallengeMaking making;
    making.code = writeShareCode({ShareKind::Run, RunShareVersion, packing.payload});
    if (making.code.size() > MaxShareCodeLength)
        return refusedMaking("The run is too long to share: its code would take " +
                             std::to_string(making.code.size()) + " characters of at most " +
                             std::to_string(MaxShareCodeLength) + ".");
    // The code is offered only when it plays back to the same victory.
    const ChallengeReading back = readChallenge(making.code, drawing);
    if (back.status != 0 || back.seconds != check.victory->seconds)
        return refusedMaking("The run cannot be shared: it does not play the same on its level "
                             "alone.");
    making.seconds = back.seconds;
    return making;
}

ChallengeReading readChallenge(std::string_view codeOrLink, const DrawingServices& drawing) {
    const ShareCodeReading code = readShareCode(codeOrLink, ShareKind::Run, RunShareVersion);
    if (!code.content) return refusedReading(ChallengeUnreadableStatus, code.refusal);
    std::optional<SharedRun> run = unpackRun(code.content->payload);
    if (!run)
        return refusedReading(ChallengeUnreadableStatus,
                              "This code is damaged: its run does not read whole.");
    const ReplayCheck check = checkReplay(run->replay, drawing);
    if (check.status != 0)
        return refusedReading(ChallengeRefusedStatus,
                              "This run does not hold: " + check.differs.substr(8) + ".");
    if (!check.victory || check.victory->victoryStep + 1 != run->replay.steps.size())
        return refusedReading(ChallengeRefusedStatus,
                              "This run does not hold: it does not end in a victory.");
    ChallengeReading reading;
    reading.run = std::move(*run);
    reading.seconds = check.victory->seconds;
    return reading;
}

} // namespace zarvok
