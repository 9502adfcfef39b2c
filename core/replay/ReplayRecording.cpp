/*
 * Builds a Replay while the game runs. The loop opens a step with beginStep, and what is reported
 * after that goes into the latest step. The recording services call the real service first, record
 * its answer and hand it on unchanged, so the game behaves as it would without them. Failures are
 * recorded and then thrown again.
 */
#include "core/replay/ReplayRecording.h"

#include "core/files/FileError.h"
#include "core/replay/ReplayRecords.h"

namespace zarvok {

using namespace replay;

namespace {

// Records a reading of kind whose field holds value; returns the value.
template <typename Value>
Value record(ReplayRecorder& recorder, ReplayReading::Kind kind, Value ReplayReading::*field,
             Value value) {
    // The pointer to member picks the field that belongs to kind, so one function serves the clock
    // and the random source. The two must match, as playback reads the field by the kind.
    ReplayReading reading = readingOf(kind);
    reading.*field = value;
    recorder.reading(reading);
    return value;
}

} // namespace

std::string replaySoundName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    // Both separators count on every platform: "sounds/ARROW.WAV" and "C:\GAME\ARROW.WAV" both
    // give "\ARROW.WAV", while a bare "ARROW.WAV" stays as it is.
    return separator == std::string::npos ? path : "\\" + path.substr(separator + 1);
}

int timerPace(const TTimer* timer) {
    return timerRuns(timer) && timer->Interval > 0 ? timer->Interval : 0;
}

void ReplayRecorder::beginStep(const FormEvent& event, std::uint64_t atMs) {
    ReplayStep step;
    step.event = event;
    step.atMs = atMs;
    replay_.steps.push_back(std::move(step));
}

void ReplayRecorder::reading(const ReplayReading& reading) {
    // Dropped when no step is open, since a reading has no place outside an event.
    if (!replay_.steps.empty()) replay_.steps.back().readings.push_back(reading);
}

void ReplayRecorder::soundFailed(const std::string& path, const std::string& message) {
    ReplayReading failure = readingOf(ReplayReading::Kind::Sound);
    failure.name = path;
    failure.message = message;
    if (replay_.version >= FirstVersionWithoutFolders) {
        // Remembered before the message is cleaned, so that this first message already loses the
        // folder.
        rememberFailedSound(path);
        failure.name = replaySoundName(path);
        failure.message = withoutFolders(message);
    }
    reading(failure);
}

void ReplayRecorder::error(const std::string& message) {
    if (!replay_.steps.empty()) replay_.steps.back().errors.push_back(withoutFolders(message));
}

void ReplayRecorder::pace(int pace) {
    // lastPace_ starts at 0, the same as the interval in ReplayBeatCheck, so a timer that has not
    // run yet needs no record. Paces of 0, 100, 100 and 0 keep just the 100 and the last 0.
    if (replay_.version < FirstVersionWithPace || replay_.steps.empty() || pace == lastPace_)
        return;
    replay_.steps.back().pace = pace;
    lastPace_ = pace;
}

// Keeps the paths longest first, so that a path inside a longer one leaves that one whole.
void ReplayRecorder::rememberFailedSound(const std::string& path) {
    auto at = failedSounds_.begin();
    // The loop passes every entry at least as long as path, so a duplicate is found before the
    // place to insert is reached.
    for (; at != failedSounds_.end() && at->size() >= path.size(); ++at)
        if (*at == path) return;
    failedSounds_.insert(at, path);
}

std::string ReplayRecorder::withoutFolders(std::string message) const {
    for (const std::string& path : failedSounds_)
        message = replacedAll(std::move(message), path, replaySoundName(path));
    return message;
}

void ReplayRecorder::picture(std::uint64_t checksum) {
    if (!replay_.steps.empty()) replay_.steps.back().picture = checksum;
}

TimeOfDay RecordingClock::localTimeOfDay() {
    return record(recorder_, ReplayReading::Kind::TimeOfDay, &ReplayReading::time,
                  real_.localTimeOfDay());
}

std::uint64_t RecordingClock::seedFromClock() {
    return record(recorder_, ReplayReading::Kind::Seed, &ReplayReading::seed,
                  real_.seedFromClock());
}

std::int64_t RecordingClock::pacingCounterSample() {
    return record(recorder_, ReplayReading::Kind::Counter, &ReplayReading::counter,
                  real_.pacingCounterSample());
}

double RecordingRandom::next() {
    return record(recorder_, ReplayReading::Kind::Random, &ReplayReading::value, real_.next());
}

void RecordingRandom::reseed(std::uint64_t seed) {
    real_.reseed(seed);
    record(recorder_, ReplayReading::Kind::Reseed, &ReplayReading::seed, seed);
}

std::vector<std::uint8_t> RecordingFiles::read(const std::string& path) {
    ReplayReading reading = readingOf(ReplayReading::Kind::File);
    reading.name = path;
    try {
        std::vector<std::uint8_t> bytes = real_.read(path);
        // A copy, because the game gets the vector itself and may change it.
        reading.content = std::make_shared<const Bytes>(bytes);
        recorder_.reading(reading);
        return bytes;
    } catch (const EInOutError& failure) {
        // Other kinds of exception pass through without leaving a reading.
        reading.error = failure.ErrorCode;
        recorder_.reading(reading);
        throw;
    }
}

std::unique_ptr<Sound> RecordingSound::load(const std::string& path) {
    try {
        return real_.load(path);
    } catch (const EFileError& failure) {
        recorder_.soundFailed(path, failure.what());
        throw;
    }
}

} // namespace zarvok
