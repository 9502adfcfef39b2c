#pragma once
// A recorded game: every handler the form's loop ran, when, what the game asked its clock, its
// random source and its files for while it ran, the errors it reported, and a checksum of the
// picture after it. The file format is described in docs/REPLAY.md.
#include "platform/FormEvent.h"
#include "platform/Services.h"
#include "platform/Timer.h"
#include "platform/TimerSchedule.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarvok {

// The format version the game writes. It reads this one and version 1, whose checksums took
// another part of the picture and which kept no pace and sounds with their folders.
inline constexpr int ReplayVersion = 2;
inline constexpr int OldestReplayVersion = 1;

// A replay that cannot be read: what is wrong, with the line it is on.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One answer a service gave the game, in the order the game asked.
struct ReplayReading {
    enum class Kind : std::uint8_t {
        Random,    // RandomSource::next: value
        Reseed,    // RandomSource::reseed: seed
        Seed,      // Clock::seedFromClock: seed
        TimeOfDay, // Clock::localTimeOfDay: time
        Counter,   // Clock::pacingCounterSample: counter
        File,      // FileSource::read: name, then error (an errno) or content
        Sound,     // SoundDevice::load that failed: name, then message (loads that worked are
                   // not recorded)
    };
    Kind kind = Kind::Random;
    double value = 0;
    std::uint64_t seed = 0;
    TimeOfDay time;
    std::int64_t counter = 0;
    std::string name;
    std::string message;
    int error = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> content;

    bool operator==(const ReplayReading& other) const;
};

// One handler the loop ran. event.kind is Create, Paint, Key, Click, FocusLost or Timer.
struct ReplayStep {
    FormEvent event;
    std::uint64_t atMs = 0; // since the recording started
    std::vector<ReplayReading> readings;
    std::vector<std::string> errors; // messages the game reported, in order
    // The pace the game set its timer to in this handler, when it changed it: the interval in ms
    // while the timer runs, 0 when it stopped (version 2 on).
    std::optional<int> pace;
    std::optional<std::uint64_t> picture;

    bool operator==(const ReplayStep&) const = default;
};

struct Replay {
    int version = ReplayVersion;
    std::vector<ReplayStep> steps;
    bool operator==(const Replay&) const = default;
};

// Reads a replay; raises ReplayError naming the line and what is wrong with it for a file that
// is truncated, of another version, damaged or beyond the limits below. Never reads more than
// MaxReplayBytes.
Replay readReplay(std::istream& in);
// The same from a file named in UTF-8; a file that cannot be opened raises ReplayError too.
Replay readReplayFile(const std::string& path);

// Writes a replay in the format readReplay reads.
void writeReplay(std::ostream& out, const Replay& replay);
// Writes it to a file named in UTF-8, whole or not at all: into a temporary file in the same
// folder, renamed over the old one. Raises ReplayError saying why when it cannot.
void saveReplayFile(const std::string& path, const Replay& replay);

inline constexpr std::uint64_t MaxReplayBytes = 256ull << 20;
inline constexpr std::size_t MaxReplayFileContent = 16u << 20; // one file the game read
// Lines that make a step, a reading, an error, a picture or a file's data: a hostile file of
// tiny records would otherwise take many times its size in memory. Hours of play hold fewer.
inline constexpr std::size_t MaxReplayRecords = 4u << 20;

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
