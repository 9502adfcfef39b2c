#pragma once
// Playing a replay back: the services that hand the game the recorded answers, and the check of
// the recorded timer beats against the recorded pace.
#include "core/replay/Replay.h"
#include "core/replay/ReplayRecording.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace zarvok {

// Holds a replay's timer beats against the paces it records (version 2 on). The form's loop runs
// a timer's first beat one interval after the handler that set its pace ended, and each next one
// at least an interval after the one before was due: so the k-th beat since a pace was set comes
// no sooner than k intervals after that handler began, which is the recorded time. A beat
// sooner than that is one the recorded game could not have had. (Beats that came late let the
// next ones come sooner than an interval apart, so no closer bound holds for each beat alone.)
class ReplayBeatCheck {
  public:
    explicit ReplayBeatCheck(int version) : version_(version) {}
    // What is wrong with the step's time, or an empty string; then takes its pace.
    std::string check(const ReplayStep& step);

  private:
    int version_;
    int interval_ = 0;          // ms; 0 while the timer does not beat
    std::uint64_t setAtMs_ = 0; // when the pace was set
    std::uint64_t beats_ = 0;   // since then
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
