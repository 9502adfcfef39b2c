#include "app/Session.h"

#include "app/Game.h"
#include "app/SharedLevels.h"
#include "app/SharedRuns.h"
#include "core/files/ShareCode.h"
#include "core/replay/ReplayPlayback.h"
#include "core/toolkit/PixmapFile.h"
#include "levels/LevelsShareCode.h"

#include <cstdlib>
#include <memory>

namespace zarvok {

namespace {

// The game on the services, in the loop.
std::unique_ptr<TForm> createGame(const BackendServices& services, FormLoop& loop) {
    return createGame(PlatformServices{services, loop, loop});
}

int recordGame(const std::string& path, FormLoop& loop, const BackendServices& services,
               std::ostream& err) {
    const Replay replay = playRecorded(loop, services);
    try {
        saveReplayFile(path, replay);
    } catch (const ReplayError& error) {
        err << "zarvok: " << error.what() << '\n';
        return ReplayNotSavedStatus;
    }
    return 0;
}

std::optional<Replay> readReplayOrSay(const std::string& path, std::ostream& err) {
    try {
        return readReplayFile(path);
    } catch (const ReplayError& error) {
        err << "zarvok: " << error.what() << '\n';
        return std::nullopt;
    }
}

int replayGame(const std::string& path, FormLoop& loop, const BackendServices& services,
               std::ostream& err) {
    const std::optional<Replay> replay = readReplayOrSay(path, err);
    if (!replay) return ReplayUnreadableStatus;
    ReplayPlayback playback(replay->version);
    PlaybackSound sound(services.sound, playback);
    const std::unique_ptr<TForm> form =
        createGame(BackendServices{services, sound, playback, playback, playback}, loop);
    return loop.runReplay(*form, *replay,
                          [&](std::size_t step) { playback.startStep(replay->steps[step]); });
}

// A game, recorded when the command line asks, or a replay it names.
int playGame(const CommandLine& command, FormLoop& loop, const BackendServices& services,
             std::ostream& err) {
    if (command.replayFile) return replayGame(*command.replayFile, loop, services, err);
    if (command.recordFile) return recordGame(*command.recordFile, loop, services, err);
    const std::unique_ptr<TForm> form = createGame(services, loop);
    return loop.run(*form);
}

// The game on a code's levels, read from memory in place of the folder's levels file; a
// recording keeps them as the levels file the game read.
int playSharedLevels(const CommandLine& command, FormLoop& loop, const BackendServices& services,
                     std::ostream& err) {
    LevelsCodeReading reading = readLevelsShareCode(*command.openCode);
    if (!reading.refusal.empty()) {
        err << "zarvok: " << reading.refusal << '\n';
        return UsageErrorStatus;
    }
    LevelsInMemory files(services.files, std::move(reading.file));
    return playGame(
        command, loop,
        BackendServices{services, services.sound, services.clock, services.random, files}, err);
}

} // namespace

Replay playRecorded(FormLoop& loop, const BackendServices& services) {
    ReplayRecorder recorder;
    RecordingClock clock(services.clock, recorder);
    RecordingRandom random(services.random, recorder);
    RecordingFiles files(services.files, recorder);
    RecordingSound sound(services.sound, recorder);
    loop.setSoundDevice(services.sound);
    loop.setRecorder(recorder);
    const std::unique_ptr<TForm> form =
        createGame(BackendServices{services, sound, clock, random, files}, loop);
    loop.run(*form);
    loop.stopRecording();
    return recorder.replay();
}

int playInWindow(const CommandLine& command, FormLoop& loop, const BackendServices& services,
                 std::ostream& err) {
    loop.setSoundDevice(services.sound);
    if (command.action == CommandLine::Action::Edit)
        return editInWindow(levelsFileToEdit(command), loop, services, err);
    if (command.openCode && shareKindOf(*command.openCode) == ShareKind::Run)
        return playChallenge(command, loop, services, err);
    if (command.openCode) return playSharedLevels(command, loop, services, err);
    return playGame(command, loop, services, err);
}

int verifyReplayFile(const std::string& path, const DrawingServices& drawing, std::ostream& out,
                     std::ostream& err) {
    const std::optional<Replay> replay = readReplayOrSay(path, err);
    if (!replay) return ReplayUnreadableStatus;
    const char* lastPicture = std::getenv("ZARVOK_SAVE_PICTURE");
    const ReplayCheck check = checkReplay(
        *replay, drawing,
        [&](std::size_t step, const ReplayStep& played) {
            out << "event " << step + 1 << ' ' << describeEvent(played.event) << ": picture "
                << pictureHex(played.picture.value_or(0)) << '\n';
        },
        [&](const TForm& form) {
            if (lastPicture && *lastPicture) writePixmap(form.Canvas, lastPicture);
        });
    if (check.status != 0) {
        err << check.differs << '\n';
        return check.status;
    }
    out << "replay: " << replay->steps.size() << " events, picture "
        << pictureHex(check.lastPicture) << '\n';
    return 0;
}

} // namespace zarvok
