#pragma once
// Playing a replay back: the services that hand the game the recorded answers, and the check of
// the recorded timer beats against the recorded pace.
#include "platform/Replay.h"
#include "platform/ReplayRecording.h"
#include "platform/TimerSchedule.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace zarvok {

// Holds a replay's timer beats against the paces it records (version 2 on): a beat comes no
// earlier than the loop's TimerSchedule runs it, one interval after the pace was set and each
// next one an interval after the one before (or after the beat, when that came late). The times
// are when handlers began, so the schedule kept here is never later than the recorded game's.
class ReplayBeatCheck {
  public:
    explicit ReplayBeatCheck(int version) : version_(version) {}
    // What is wrong with the step's time, or an empty string; then takes its pace.
    std::string check(const ReplayStep& step);

  private:
    int version_;
    TimerSchedule schedule_;
};

// A replay played back: the services hand the game the recorded answers of the step that runs.
// A call the recording does not have next (another kind, or none left) raises ReplayMismatch:
// the game took another path than the one recorded.
class ReplayMismatch : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ReplayPlayback final : public Clock, public RandomSource, public FileSource {
  public:
    explicit ReplayPlayback(int version = ReplayVersion) : version_(version) {}
    // The step whose readings the next calls take.
    void startStep(const ReplayStep& step);
    // Whether the running step's readings were all taken.
    bool stepFinished() const;

    TimeOfDay localTimeOfDay() override;
    std::uint64_t seedFromClock() override;
    std::int64_t pacingCounterSample() override;
    double next() override;
    void reseed(std::uint64_t seed) override;
    std::vector<std::uint8_t> read(const std::string& path) override;
    // Raises the failure recorded next for loading the sound at path; does nothing when the
    // recording has none there (the load worked).
    void raiseRecordedSoundFailure(const std::string& path);

  private:
    const ReplayReading& take(ReplayReading::Kind kind);

    int version_;
    const ReplayStep* step_ = nullptr;
    std::size_t nextReading_ = 0;
};

// The sound device during a replay: a load fails where it failed in the recording, and is passed
// on to the device otherwise.
class PlaybackSound final : public SoundDeviceRelay {
  public:
    PlaybackSound(SoundDevice& real, ReplayPlayback& playback)
        : SoundDeviceRelay(real), playback_(playback) {}
    std::unique_ptr<Sound> load(const std::string& path) override;

  private:
    ReplayPlayback& playback_;
};

} // namespace zarvok
