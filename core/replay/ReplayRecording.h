#pragma once
// Recording a replay: the recorder the form's loop reports to, and the services that pass every
// call on to the real ones and record their answers.
#include "core/replay/Replay.h"
#include "core/toolkit/Timer.h"

#include <memory>
#include <string>
#include <vector>

namespace zarvok {

// The name a replay keeps a sound by: the game's name of it after its folder ("\ARROW.WAV"),
// the same in any folder and on every platform.
std::string replaySoundName(const std::string& path);

// The pace of a timer as a replay keeps it: its interval while it beats, 0 while it does not.
int timerPace(const TTimer* timer);

// Records into a Replay as the loop and the services report. From version 2 on, a sound that
// failed is kept by its replay name, and its folder is left out of its message and of the errors
// after it.
class ReplayRecorder {
  public:
    explicit ReplayRecorder(int version = ReplayVersion) { replay_.version = version; }
    void beginStep(const FormEvent& event, std::uint64_t atMs);
    void reading(const ReplayReading& reading);
    void soundFailed(const std::string& path, const std::string& message);
    void error(const std::string& message);
    // The timer's pace after the handler: kept when it differs from the last one kept.
    void pace(int pace);
    void picture(std::uint64_t checksum);
    int version() const { return replay_.version; }
    const Replay& replay() const { return replay_; }

  private:
    void rememberFailedSound(const std::string& path);
    std::string withoutFolders(std::string message) const;

    Replay replay_;
    int lastPace_ = 0;
    std::vector<std::string> failedSounds_; // their paths, whose folders messages leave out
};

// Services that pass every call on to the real one and record its answer.
class RecordingClock final : public Clock {
  public:
    RecordingClock(Clock& real, ReplayRecorder& recorder) : real_(real), recorder_(recorder) {}
    TimeOfDay localTimeOfDay() override;
    std::uint64_t seedFromClock() override;
    std::int64_t pacingCounterSample() override;

  private:
    Clock& real_;
    ReplayRecorder& recorder_;
};

class RecordingRandom final : public RandomSource {
  public:
    RecordingRandom(RandomSource& real, ReplayRecorder& recorder)
        : real_(real), recorder_(recorder) {}
    double next() override;
    void reseed(std::uint64_t seed) override;

  private:
    RandomSource& real_;
    ReplayRecorder& recorder_;
};

class RecordingFiles final : public FileSource {
  public:
    RecordingFiles(FileSource& real, ReplayRecorder& recorder) : real_(real), recorder_(recorder) {}
    std::vector<std::uint8_t> read(const std::string& path) override;

  private:
    FileSource& real_;
    ReplayRecorder& recorder_;
};

// A sound device that passes every call on to another: the two below change only load.
class SoundDeviceRelay : public SoundDevice {
  public:
    explicit SoundDeviceRelay(SoundDevice& real) : real_(real) {}
    void play(Sound& sound) override { real_.play(sound); }
    void stop() override { real_.stop(); }
    void stayAwake(bool inPlay) override { real_.stayAwake(inPlay); }

  protected:
    SoundDevice& real_;
};

// A sound device that records the loads that fail: a replay then gives the game the same failure
// where the sound is at hand.
class RecordingSound final : public SoundDeviceRelay {
  public:
    RecordingSound(SoundDevice& real, ReplayRecorder& recorder)
        : SoundDeviceRelay(real), recorder_(recorder) {}
    std::unique_ptr<Sound> load(const std::string& path) override;

  private:
    ReplayRecorder& recorder_;
};

} // namespace zarvok
