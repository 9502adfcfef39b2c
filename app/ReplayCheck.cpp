/*
 * Plays a replay through the real game with no window and reports the first step that does not
 * match. Each step goes to the form through FormLoop while ReplayPlayback answers the game's
 * questions from the recording and a ReplayRecorder notes what the game does. The fresh recording
 * is then compared with the old one, step by step. GameWatch looks at the game's state around each
 * dispatch to find where the last game started and whether it was won.
 */
#include "app/ReplayCheck.h"

#include "core/loop/FormLoop.h"
#include "core/replay/ReplayPlayback.h"
#include "core/replay/ReplayRecording.h"
#include "game/state/Form1.h"

#include <cstdio>
#include <memory>

namespace zarvok {

namespace {

// The loop's window when a replay is checked: nothing shown, boxes closed at once, time that
// passes only as far as the loop waits.
class NoWindow final : public WindowBackend {
  public:
    void openWindow(const TForm&) override {}
    void showWindow() override {}
    void setCaption(const std::string&) override {}
    std::uint64_t nowUs() override { return nowUs_; }
    void waitForEvents(int timeoutMs, EventSink&) override {
        // Milliseconds become microseconds: a wait of 20 adds 20000, and a zero or negative
        // timeout adds nothing. No real time is spent.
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
    // A plain Sound is handed back, never null, whatever the name.
    std::unique_ptr<Sound> load(const std::string&) override { return std::make_unique<Sound>(); }
    void play(Sound&) override {}
    void stop() override {}
};

// What a game did with its timer's pace in a step, as a replay keeps it.
std::string describePace(const std::optional<int>& pace) {
    if (!pace) return "left its timer's pace as it was";
    if (*pace == 0) return "stopped its timer";
    return "set its timer to beat every " + std::to_string(*pace) + " ms";
}

// What differs between a recorded step and the same step played back; empty when nothing.
std::string difference(const ReplayStep& recorded, const ReplayStep& played,
                       const ReplayPlayback& playback) {
    // The order sets which mismatch is reported when several apply: errors, then answers left
    // unused, then the timer's pace, then the picture.
    if (played.errors != recorded.errors) {
        const std::string said = played.errors.empty() ? "no error" : played.errors.front();
        return "the game reported \"" + said + "\" where the replay has " +
               (recorded.errors.empty() ? "none" : "\"" + recorded.errors.front() + "\"");
    }
    if (!playback.stepFinished()) return "the game asked for fewer answers than recorded";
    if (played.pace != recorded.pace)
        return "the game " + describePace(played.pace) + " where the recorded one " +
               describePace(recorded.pace);
    // A recorded step without a picture is not compared, which lets the picture-free steps of a
    // challenge pass. When a picture was recorded but none was drawn, the two differ and the
    // played one is shown as zeros.
    if (recorded.picture && played.picture != recorded.picture)
        return "picture " + pictureHex(played.picture.value_or(0)) + " where the replay has " +
               pictureHex(*recorded.picture);
    return {};
}

// Follows the games of the replay: each start, and each end in a victory.
class GameWatch {
  public:
    explicit GameWatch(const TForm1& form) : form_(form) {}
    // Must run just before a dispatch, and after() just after it; the pair finds starts and ends
    // by comparing the two states.
    void before() { wasStopped_ = form_.S.Stopped != 0; }
    void after(std::size_t step) {
        const GameState& s = form_.S;
        // Going from stopped to running is a start, and it forgets any earlier victory. A replay
        // that wins one game and then starts another without winning it therefore has no victory.
        if (wasStopped_ && s.Stopped == 0) {
            start_ = step;
            victory_.reset();
        } else if (!wasStopped_ && s.Stopped != 0 && s.Message2 == "Victory !" && start_) {
            victory_ = ReplayVictory{*start_, step, s.Level, secondsOf(s.SecondsText)};
        }
    }
    const std::optional<ReplayVictory>& victory() const { return victory_; }

  private:
    // The panel's seconds: a whole number the game wrote itself, with nothing around it.
    static std::int32_t secondsOf(const std::string& text) {
        std::int32_t seconds = 0;
        // "73" goes 7, then 73. Other characters are skipped, and a text without digits gives 0.
        for (char c : text)
            if (c >= '0' && c <= '9') seconds = seconds * 10 + (c - '0');
        return seconds;
    }
    const TForm1& form_;
    bool wasStopped_ = true;
    std::optional<std::size_t> start_;
    std::optional<ReplayVictory> victory_;
};

} // namespace

std::string describeEvent(const FormEvent& event) {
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

std::string pictureHex(std::uint64_t picture) {
    // 16 hex digits and the ending null; 255 is written as "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(picture));
    return text;
}

ReplayCheck checkReplay(const Replay& replay, const DrawingServices& drawing,
                        const CheckedStep& eachStep, const CheckedEnd& atEnd) {
    // The locals are built from the window up to the form, each from those before it, and are
    // destroyed in reverse, so the form goes before the services it was given.
    NoWindow window;
    FormLoop loop(window);
    loop.setErrorEcho(nullptr);
    loop.setComparesWithShown(false);
    ReplayRecorder recorder(replay.version);
    loop.setRecorder(recorder);
    SilentSound silent;
    ReplayPlayback playback(replay.version);
    PlaybackSound recordedFailures(silent, playback);
    // Told of the sounds that fail, the recorder leaves their folders out of the game's errors,
    // as the recording did.
    RecordingSound sound(recordedFailures, recorder);
    ReplayBeatCheck beats(replay.version);
    TForm1 form(PlatformServices{BackendServices{drawing, sound, playback, playback, playback},
                                 loop, loop});
    GameWatch games(form);
    ReplayCheck check;
    for (std::size_t index = 0; index < replay.steps.size(); ++index) {
        const ReplayStep& step = replay.steps[index];
        // Events are numbered from 1 for the reader. readChallenge cuts off the first eight
        // characters, "replay: ", so the two must change together.
        const std::string where = "replay: event " + std::to_string(index + 1) + " (" +
                                  describeEvent(step.event) + " at " + std::to_string(step.atMs) +
                                  " ms) differs: ";
        std::string differs;
        // A beat recorded while the form's timer is off is a difference in itself. A step that
        // fails here or in the beat check is never dispatched.
        if (step.event.kind == FormEvent::Kind::Timer && !timerRuns(form.FormTimer()))
            differs = "the timer is off";
        else
            differs = beats.check(step);
        if (differs.empty()) {
            games.before();
            // The step's answers must be in place before its handler runs and asks for them.
            playback.startStep(step);
            loop.dispatch(form, step.event);
            games.after(index);
            // The step just dispatched is the recorder's last one.
            const ReplayStep& played = recorder.replay().steps.back();
            check.lastPicture = played.picture.value_or(0);
            // Called before the comparison, so the caller also sees the played step that turns out
            // to differ.
            if (eachStep) eachStep(index, played);
            differs = difference(step, played, playback);
        }
        if (!differs.empty()) {
            check.status = ReplayDiffersStatus;
            check.differs = where + differs;
            // The first difference ends the check: atEnd is not called and victory stays unset,
            // even if an earlier step had won a game.
            return check;
        }
    }
    if (atEnd) atEnd(form);
    // The victory may lie before the last step; readChallenge, which needs it at the very end,
    // compares the step numbers itself.
    check.victory = games.victory();
    return check;
}

} // namespace zarvok
