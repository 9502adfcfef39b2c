/*
 * Holds the names and rules that recording, reading and playback of a replay share. Two tables tie
 * event and reading kinds to the words used for them. eventProblem, paceProblem and readingProblem
 * return a message for a value a replay may not hold, or an empty string, and leave it to the
 * caller to throw. The describe functions word the playback's mismatch messages, and the equality
 * of readings looks only at what their kind uses.
 */
#include "core/replay/ReplayRecords.h"

#include <cmath>

namespace zarvok {

namespace replay {

namespace {

// The messages in eventProblem spell out this limit and the next as text, so they have to change
// together.
constexpr int MaxButton = 4;
constexpr int MaxCoordinate = 65535;

// This table also decides which events can be recorded: eventProblem refuses a kind that is not
// listed here.
constexpr EventName EventNames[] = {
    {FormEvent::Kind::Create, "create"},
    {FormEvent::Kind::Paint, "paint"},
    {FormEvent::Kind::Key, "key"},
    {FormEvent::Kind::Click, "click"},
    {FormEvent::Kind::FocusLost, "focuslost"},
    {FormEvent::Kind::Timer, "timer"},
};

bool isTimeOfDay(const TimeOfDay& time) {
    // A second of 60 is the C library's leap second.
    return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
           time.second >= 0 && time.second <= 60;
}

struct ReadingName {
    ReplayReading::Kind kind;
    std::string_view name;
};
// The same words stand in the table of ReplayParser::readRecord, which finds its readers by them.
constexpr ReadingName ReadingNames[] = {
    {ReplayReading::Kind::Random, "random"},   {ReplayReading::Kind::Reseed, "reseed"},
    {ReplayReading::Kind::Seed, "seed"},       {ReplayReading::Kind::TimeOfDay, "time"},
    {ReplayReading::Kind::Counter, "counter"}, {ReplayReading::Kind::File, "file"},
    {ReplayReading::Kind::Sound, "sound"},
};

} // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed; null means
// the name is unknown.
const EventName* eventNamed(std::string_view name) {
    for (const EventName& entry : EventNames)
        if (entry.name == name) return &entry;
    return nullptr;
}

const EventName* eventOfKind(FormEvent::Kind kind) {
    for (const EventName& entry : EventNames)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// What is wrong with an event a replay is to hold, or an empty string.
std::string eventProblem(const FormEvent& event) {
    if (!eventOfKind(event.kind))
        return "an event of kind " + std::to_string(int(event.kind)) + " is never recorded";
    // The button and the point are checked for clicks alone; for other kinds they are ignored,
    // whatever they hold.
    if (event.kind != FormEvent::Kind::Click) return "";
    if (event.button < 0 || event.button > MaxButton)
        return "the button " + std::to_string(event.button) + " is not 0 to 4";
    const auto inRange = [](int value) { return value >= 0 && value <= MaxCoordinate; };
    if (!inRange(event.x) || !inRange(event.y))
        return "the point " + std::to_string(event.x) + " " + std::to_string(event.y) +
               " is not within 0 to 65535";
    return "";
}

std::string paceProblem(int pace) {
    // 0 is a valid pace and stands for a stopped timer.
    if (pace >= 0) return "";
    return "the pace " + std::to_string(pace) + " is below 0";
}

// What is wrong with a reading a replay is to hold, or an empty string.
std::string readingProblem(const ReplayReading& reading) {
    using Kind = ReplayReading::Kind;
    switch (reading.kind) {
    case Kind::Random:
        // 0 is allowed and 1 is not, so 0.999 passes and 1.0 fails. isfinite also keeps out NaN
        // and the infinities.
        if (std::isfinite(reading.value) && reading.value >= 0 && reading.value < 1) return "";
        return "the random value is not a number from 0 up to 1";
    case Kind::TimeOfDay:
        if (isTimeOfDay(reading.time)) return "";
        return "the time " + std::to_string(reading.time.hour) + " " +
               std::to_string(reading.time.minute) + " " + std::to_string(reading.time.second) +
               " is not a time of day";
    case Kind::File:
        if (reading.error < 0)
            return "the error code " + std::to_string(reading.error) + " is below 1";
        // The size matters only for a file that was read. Missing content passes, as contentOf
        // treats it as an empty file.
        if (reading.error == 0 && reading.content && reading.content->size() > MaxReplayFileContent)
            return "the file " + echoed(reading.name) + " is larger than the replay can hold";
        return "";
    // The remaining kinds hold whole numbers or text, and this check sets no limits on them.
    default: return "";
    }
}

std::string_view readingName(ReplayReading::Kind kind) {
    for (const ReadingName& entry : ReadingNames)
        if (entry.kind == kind) return entry.name;
    return "?";
}

ReplayReading readingOf(ReplayReading::Kind kind) {
    ReplayReading reading;
    reading.kind = kind;
    return reading;
}

const Bytes& contentOf(const ReplayReading& reading) {
    // Static, so that the reference returned for missing content stays valid after the call.
    // Otherwise the reference is to the reading's own bytes and lasts as long as they do.
    static const Bytes none;
    return reading.content ? *reading.content : none;
}

std::string describe(ReplayReading::Kind kind) {
    using Kind = ReplayReading::Kind;
    switch (kind) {
    case Kind::Random: return "a random number";
    case Kind::Reseed: return "a reseed";
    case Kind::Seed: return "a seed from the clock";
    case Kind::TimeOfDay: return "the time of day";
    case Kind::Counter: return "the pacing counter";
    case Kind::File: return "a file";
    case Kind::Sound: return "a sound";
    }
    // Reached only for a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "a reading";
}

std::string describe(const ReplayReading& reading) {
    using Kind = ReplayReading::Kind;
    if (reading.kind == Kind::File) return "the file " + echoed(reading.name);
    if (reading.kind == Kind::Sound) return "the sound " + echoed(reading.name) + " failing";
    // Gives the seed, so that a mismatch message shows both the seed asked for and the one
    // recorded.
    if (reading.kind == Kind::Reseed) return "a reseed with " + std::to_string(reading.seed);
    return describe(reading.kind);
}

} // namespace replay

bool ReplayReading::operator==(const ReplayReading& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    // Compared exactly, without a tolerance: a replay has to give back the very same number.
    case Kind::Random: return value == other.value;
    case Kind::Reseed:
    case Kind::Seed: return seed == other.seed;
    case Kind::TimeOfDay:
        return time.hour == other.time.hour && time.minute == other.time.minute &&
               time.second == other.time.second;
    case Kind::Counter: return counter == other.counter;
    case Kind::File:
        // Two failed reads are equal by name and code, whatever content they carry. For files that
        // were read the bytes themselves are compared, so separate copies are equal, and so are
        // missing and empty content.
        return name == other.name && error == other.error &&
               (error != 0 || replay::contentOf(*this) == replay::contentOf(other));
    case Kind::Sound: return name == other.name && message == other.message;
    }
    return false;
}

} // namespace zarvok
