#include "app/Session.h"

#include "app/Game.h"
#include "app/SharedLevels.h"
#include "core/replay/ReplayPlayback.h"
#include "core/toolkit/PixmapFile.h"
#include "levels/LevelsShareCode.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zarvok {

namespace {

std::string hex16(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string describe(const FormEvent& event) {
    switch (event.kind) {
    case FormEvent::Kind::Create: return "create";
    case FormEvent::Kind::Paint: return "paint";
    case FormEvent::Kind::Key: return "key " + std::to_string(event.key);
    case FormEvent::Kind::Click:
        return "click " + std::to_string(event.button) + " at " + std::to_string(event.x) + "," +
               std::to_string(event.y);
    case FormEvent::Kind::FocusLost: return "focus lost";
    case FormEvent::Kind::Timer: return "timer";
    default: return "event";
    }
}

// The loop's window when a replay is checked: nothing shown, boxes closed at once, time that
// passes only as far as the loop waits.
class NoWindow final : public WindowBackend {
  public:
    void openWindow(const TForm&) override {}
    void showWindow() override {}
    void setCaption(const std::string&) override {}
    std::uint64_t nowUs() override { return nowUs_; }
    void waitForEvents(int timeoutMs, EventSink&) override {
        nowUs_ += std::uint64_t(timeoutMs > 0 ? timeoutMs : 0) * 1000;
    }
    void waitForNextFrame(EventSink&) override {}
    void present(const TCanvas&, const std::vector<PixelArea>&, bool) override {}
    bool hasFocus() override { return true; }
    BoxOutcome showBox(const std::string&, const std::string&, EventSink&) override {
        return BoxOutcome::Dismissed;
    }

  private:
    std::uint64_t nowUs_ = 0;
};

class SilentSound final : public SoundDevice {
  public:
    std::unique_ptr<Sound> load(const std::string&) override { return std::make_unique<Sound>(); }
    void play(Sound&) override {}
    void stop() override {}
};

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

// What a game did with its timer's pace in a step, as a replay keeps it.
std::string describePace(const std::optional<int>& pace) {
    if (!pace) return "left its timer's pace as it was";
    if (*pace == 0) return "stopped its timer";
    return "set its timer to beat every " + std::to_string(*pace) + " ms";
}

// What differs between a recorded step and the same step played back; empty when nothing.
std::string difference(const ReplayStep& recorded, const ReplayStep& played,
                       const ReplayPlayback& playback) {
    if (played.errors != recorded.errors) {
        const std::string said = played.errors.empty() ? "no error" : played.errors.front();
        return "the game reported \"" + said + "\" where the replay has " +
               (recorded.errors.empty() ? "none" : "\"" + recorded.errors.front() + "\"");
    }
    if (!playback.stepFinished()) return "the game asked for fewer answers than recorded";
    if (played.pace != recorded.pace)
        return "the game " + describePace(played.pace) + " where the recorded one " +
               describePace(recorded.pace);
    if (recorded.picture && played.picture != recorded.picture)
        return "picture " + hex16(played.picture.value_or(0)) + " where the replay has " +
               hex16(*recorded.picture);
    return {};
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
    if (command.openCode) return playSharedLevels(command, loop, services, err);
    return playGame(command, loop, services, err);
}

int verifyReplayFile(const std::string& path, const DrawingServices& drawing, std::ostream& out,
                     std::ostream& err) {
    const std::optional<Replay> replay = readReplayOrSay(path, err);
    if (!replay) return ReplayUnreadableStatus;
    NoWindow window;
    FormLoop loop(window);
    loop.setErrorEcho(nullptr);
    loop.setComparesWithShown(false);
    ReplayRecorder recorder(replay->version);
    loop.setRecorder(recorder);
    SilentSound silent;
    ReplayPlayback playback(replay->version);
    PlaybackSound recordedFailures(silent, playback);
    // Told of the sounds that fail, the recorder leaves their folders out of the game's errors,
    // as the recording did.
    RecordingSound sound(recordedFailures, recorder);
    ReplayBeatCheck beats(replay->version);
    const std::unique_ptr<TForm> form =
        createGame(BackendServices{drawing, sound, playback, playback, playback}, loop);
    std::uint64_t last = 0;
    for (std::size_t index = 0; index < replay->steps.size(); ++index) {
        const ReplayStep& step = replay->steps[index];
        const std::string where = "replay: event " + std::to_string(index + 1) + " (" +
                                  describe(step.event) + " at " + std::to_string(step.atMs) +
                                  " ms)";
        if (step.event.kind == FormEvent::Kind::Timer && !timerRuns(form->FormTimer())) {
            err << where << " differs: the timer is off\n";
            return ReplayDiffersStatus;
        }
        if (const std::string early = beats.check(step); !early.empty()) {
            err << where << " differs: " << early << '\n';
            return ReplayDiffersStatus;
        }
        playback.startStep(step);
        loop.dispatch(*form, step.event);
        const ReplayStep& played = recorder.replay().steps.back();
        last = played.picture.value_or(0);
        out << "event " << index + 1 << ' ' << describe(step.event) << ": picture " << hex16(last)
            << '\n';
        if (const std::string differs = difference(step, played, playback); !differs.empty()) {
            err << where << " differs: " << differs << '\n';
            return ReplayDiffersStatus;
        }
    }
    const char* lastPicture = std::getenv("ZARVOK_SAVE_PICTURE");
    if (lastPicture && *lastPicture) writePixmap(form->Canvas, lastPicture);
    out << "replay: " << replay->steps.size() << " events, picture " << hex16(last) << '\n';
    return 0;
}

} // namespace zarvok
