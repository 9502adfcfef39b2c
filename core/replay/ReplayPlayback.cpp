/*
 * Answers the game's calls for the clock, random numbers, files and failing sounds from a recorded
 * step, in the order they were recorded. The caller hands a step to startStep, the service calls
 * then go through take, and stepFinished tells whether readings are left over. They share one
 * position in the step's readings, and a call that does not fit the reading there throws
 * ReplayMismatch. ReplayBeatCheck stands apart and looks at the steps' times and paces alone.
 */
#include "core/replay/ReplayPlayback.h"

#include "core/files/FileError.h"
#include "core/replay/ReplayRecords.h"

namespace zarvok {

using namespace replay;

std::string ReplayBeatCheck::check(const ReplayStep& step) {
    if (version_ < FirstVersionWithPace) return "";
    if (step.event.kind == FormEvent::Kind::Timer) {
        if (interval_ == 0) return "the timer beat where the replay has it stopped";
        ++beats_;
        // With a pace of 100 set at 1000 ms, the first beat may come from 1100 ms and the second
        // from 1200 ms; a second beat at 1190 ms is refused as 10 ms too soon.
        const std::uint64_t earliest = setAtMs_ + beats_ * std::uint64_t(interval_);
        if (step.atMs < earliest) {
            return "the timer beat " + std::to_string(earliest - step.atMs) +
                   " ms sooner than the pace the replay has allows";
        }
    }
    // Taken after the beat is checked, since the pace a step carries holds for the beats after it.
    // A step without one leaves beats_ counting from the older time.
    if (step.pace) {
        interval_ = *step.pace;
        setAtMs_ = step.atMs;
        beats_ = 0;
    }
    return "";
}

void ReplayPlayback::startStep(const ReplayStep& step) {
    // Kept by address, so the step must stay alive and in place while its readings are taken.
    step_ = &step;
    nextReading_ = 0;
}

bool ReplayPlayback::stepFinished() const {
    return !step_ || nextReading_ == step_->readings.size();
}

const ReplayReading& ReplayPlayback::take(ReplayReading::Kind kind) {
    const std::string asked = "the game asked for " + describe(kind);
    if (!step_) throw ReplayMismatch(asked + " outside a recorded event");
    if (nextReading_ == step_->readings.size())
        throw ReplayMismatch(asked + " where the replay has nothing more for this event");
    const ReplayReading& reading = step_->readings[nextReading_];
    if (reading.kind != kind)
        throw ReplayMismatch(asked + " where the replay has " + describe(reading));
    ++nextReading_;
    return reading;
}

TimeOfDay ReplayPlayback::localTimeOfDay() {
    return take(ReplayReading::Kind::TimeOfDay).time;
}

std::uint64_t ReplayPlayback::seedFromClock() {
    return take(ReplayReading::Kind::Seed).seed;
}

std::int64_t ReplayPlayback::pacingCounterSample() {
    return take(ReplayReading::Kind::Counter).counter;
}

double ReplayPlayback::next() {
    return take(ReplayReading::Kind::Random).value;
}

void ReplayPlayback::reseed(std::uint64_t seed) {
    const ReplayReading& reading = take(ReplayReading::Kind::Reseed);
    // The seed is an argument of the game, not an answer to it, so it is compared and nothing is
    // returned.
    if (reading.seed != seed) {
        throw ReplayMismatch("the game asked for a reseed with " + std::to_string(seed) +
                             " where the replay has " + describe(reading));
    }
}

std::vector<std::uint8_t> ReplayPlayback::read(const std::string& path) {
    const ReplayReading& reading = take(ReplayReading::Kind::File);
    if (reading.name != path) {
        throw ReplayMismatch("the game asked for the file " + echoed(path) +
                             " where the replay has " + describe(reading));
    }
    if (reading.error != 0) raiseIoError(reading.error, path);
    return contentOf(reading);
}

void ReplayPlayback::raiseRecordedSoundFailure(const std::string& path) {
    if (!step_ || nextReading_ == step_->readings.size()) return;
    // A successful load leaves no reading, so another kind here means the load worked, and the
    // reading stays for the call it belongs to.
    if (step_->readings[nextReading_].kind != ReplayReading::Kind::Sound) return;
    const ReplayReading& reading = take(ReplayReading::Kind::Sound);
    const bool withoutFolder = version_ >= FirstVersionWithoutFolders;
    const std::string name = withoutFolder ? replaySoundName(path) : path;
    if (reading.name != name) {
        throw ReplayMismatch("the game opened the sound " + echoed(name) +
                             " where the replay has " + describe(reading));
    }
    // The message names the sound where this game looked for it, as the recorded game's did.
    throw EFileError(
        withoutFolder ? replacedAll(reading.message, reading.name, path) : reading.message, path);
}

std::unique_ptr<Sound> PlaybackSound::load(const std::string& path) {
    playback_.raiseRecordedSoundFailure(path);
    return real_.load(path);
}

} // namespace zarvok
