/*
 * Packs a run of the game into a payload of bits and rebuilds it from one. The writer and the
 * reader walk the same order: the level, the time of day at 0 ms, the number of steps, then the
 * steps. Both keep the same running state (last time, pace, last seed, random generator) and must
 * change it at the same points, since most values are stored only as differences from it. The
 * writer first tests whatever the reader would have to regenerate and gives a refusal instead of a
 * payload that would read back differently. The reader gives nothing as soon as a value is out of
 * range.
 */
#include "app/RunShareCode.h"

#include "core/files/ShareBits.h"
#include "core/files/ShareCode.h"
#include "core/services/MersenneRandom.h"
#include "levels/LevelsFileName.h"
#include "levels/LevelsShareCode.h"

#include <memory>

namespace zarvok {

namespace {

constexpr std::int64_t MsPerDay = 86'400'000;
constexpr std::int32_t SecondsPerDay = 86'400;
// 27 bits hold up to 134,217,727, more than a day's milliseconds, so the reader still has to
// refuse values from MsPerDay up.
constexpr int DayMsBits = 27; // enough for MsPerDay
// Three bits number eight kinds and six are in use; the reader refuses 6 and 7.
constexpr int KindBits = 3;
constexpr int OtherReadingBits = 3;
constexpr int ButtonBits = 3;

// The handler kinds as the payload numbers them.
constexpr FormEvent::Kind StepKinds[] = {FormEvent::Kind::Create,    FormEvent::Kind::Paint,
                                         FormEvent::Kind::Key,       FormEvent::Kind::Click,
                                         FormEvent::Kind::FocusLost, FormEvent::Kind::Timer};
// Also the "no such kind" answer of kindNumber. The order of StepKinds is part of the format:
// moving an entry changes what existing payloads mean.
constexpr std::uint32_t StepKindCount = sizeof StepKinds / sizeof StepKinds[0];

// The readings after the prefix 1111, numbered.
enum class OtherReading : std::uint32_t { Counter, LevelsFile, FileError, Sound, Seed, Reseed };
// Has to grow with OtherReading, whose numbers go into the payload as they stand; the reader
// refuses any number from this one up.
constexpr std::uint32_t OtherReadingCount = 6;

std::uint32_t kindNumber(FormEvent::Kind kind) {
    for (std::uint32_t n = 0; n < StepKindCount; ++n)
        if (StepKinds[n] == kind) return n;
    return StepKindCount;
}

std::int32_t secondOfDay(const TimeOfDay& time) {
    return 3600 * time.hour + 60 * time.minute + time.second;
}

// The second of the day the events' time gives at atMs, from the time of day at 0 ms.
std::int32_t expectedSecond(std::int64_t dayMsAtStart, std::uint64_t atMs) {
    return std::int32_t(((dayMsAtStart + std::int64_t(atMs % MsPerDay)) % MsPerDay) / 1000);
}

// How far a second of the day strays from the expected one, -1 to 1, or 2 when further.
int strayOf(std::int32_t second, std::int32_t expected) {
    // Reduced to 0 to 86,399 so that midnight does not matter: second 0 against an expected 86,399
    // gives -86,399 + 86,400 = 1, one second late, and the reverse gives 86,399, one second early.
    const std::int32_t stray =
        ((second - expected) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
    if (stray == 0) return 0;
    if (stray == 1) return 1;
    if (stray == SecondsPerDay - 1) return -1;
    return 2;
}

// A timer's beat as how far it came from one interval after the step before, zig-zagged.
std::uint32_t zigzag(std::int64_t value) {
    // Small strays of either sign become small numbers: 0, -1, 1, -2, 2 give 0, 1, 2, 3, 4.
    return std::uint32_t(value >= 0 ? 2 * value : -2 * value - 1);
}
// Undoes zigzag: odd numbers are the negative ones, so 3 gives -1 - 1 = -2 and 4 gives 2.
std::int64_t unzigzag(std::uint32_t value) {
    return (value & 1u) ? -std::int64_t(value / 2) - 1 : std::int64_t(value / 2);
}

// A beat with nothing to store but its time, which lets the writer gather a row of them under one
// count.
bool isQuietBeat(const ReplayStep& step) {
    return step.event.kind == FormEvent::Kind::Timer && step.readings.empty() &&
           step.errors.empty() && !step.pace;
}

// The time of day at 0 ms that leaves the fewest times of day astray; nothing when one strays
// further than a second whatever it is. The first may stray too: the victory's time of day is read
// after the explosion's pacing delays, late by what they took, and only a start under which the
// game's start strays can keep both within a second.
std::optional<std::int64_t> dayMsAtStart(const Replay& replay) {
    std::vector<std::pair<std::uint64_t, std::int32_t>> times;
    for (const ReplayStep& step : replay.steps)
        for (const ReplayReading& reading : step.readings)
            if (reading.kind == ReplayReading::Kind::TimeOfDay)
                times.emplace_back(step.atMs, secondOfDay(reading.time));
    // Without a time of day nothing depends on the start, so 0 serves.
    if (times.empty()) return 0;
    std::optional<std::int64_t> best;
    int fewest = int(times.size()) + 1;
    // The start that puts the first time of day exactly at the beginning of its second: 10:00:00
    // read at 250 ms gives 36,000,000 - 250 = 35,999,750.
    const std::int64_t first =
        std::int64_t(times.front().second) * 1000 - std::int64_t(times.front().first % MsPerDay);
    // Tries each millisecond at which the first time strays by at most a second: phases 0 to 999
    // make it exact, those below 0 make it a second late and those from 1000 a second early.
    for (std::int64_t phase = -1000; phase < 2000; ++phase) {
        const std::int64_t start = ((first + phase) % MsPerDay + MsPerDay) % MsPerDay;
        int astray = 0;
        for (const auto& [atMs, second] : times) {
            const int stray = strayOf(second, expectedSecond(start, atMs));
            // Together with the increment below this puts the count above the fewest, so a start
            // with a time too far off can never be taken.
            if (stray == 2) astray = fewest;
            if (stray != 0) ++astray;
        }
        // Strictly fewer, so among equal starts the earliest phase wins and the same run always
        // gets the same start.
        if (astray < fewest) {
            fewest = astray;
            best = start;
        }
    }
    return best;
}

// Writes one run, once: the running state is not reset between calls. It keeps a reference to the
// run, which must outlive it, and bytes() is a whole payload only after write() has returned an
// empty string.
class RunWriter {
  public:
    RunWriter(const SharedRun& run, std::int64_t dayMs) : run_(run), dayMs_(dayMs) {}

    // Returns why the run cannot be packed, or an empty string. A refusal can come midway, with
    // part of the payload already written.
    std::string write() {
        out_.writeNumber(std::uint32_t(run_.levelPayload.size()));
        for (std::uint8_t byte : run_.levelPayload) out_.write(byte, 8);
        out_.write(std::uint32_t(dayMs_), DayMsBits);
        const std::vector<ReplayStep>& steps = run_.replay.steps;
        out_.writeNumber(std::uint32_t(steps.size()));
        // The loop has no step of its own: a row of quiet beats moves i past the whole row, any
        // other step by one.
        for (std::size_t i = 0; i < steps.size();) {
            std::size_t quiet = 0;
            while (i + quiet < steps.size() && isQuietBeat(steps[i + quiet])) ++quiet;
            if (quiet > 0) {
                out_.write(0, 1);
                // A row has at least one beat, so one less is stored: five quiet beats give a 0
                // bit, the number 4 and five strays.
                out_.writeNumber(std::uint32_t(quiet - 1));
                for (std::size_t k = 0; k < quiet; ++k) writeBeatTime(steps[i + k]);
                i += quiet;
                continue;
            }
            out_.write(1, 1);
            if (std::string why = writeStep(steps[i]); !why.empty()) return why;
            ++i;
        }
        return {};
    }
    std::vector<std::uint8_t> bytes() const { return out_.bytes(); }

  private:
    void writeBeatTime(const ReplayStep& step) {
        // With a pace of 50 and the last step at 1000 ms, a beat at 1053 strays by 3 and is
        // written as 6, one at 1048 strays by -2 and is written as 3.
        out_.writeSmall(zigzag(std::int64_t(step.atMs - lastMs_) - pace_));
        lastMs_ = step.atMs;
    }

    // The fields go out in the order in which readStep takes them. The time comes first because
    // the reader needs it to work out the step's times of day.
    std::string writeStep(const ReplayStep& step) {
        const std::uint32_t kind = kindNumber(step.event.kind);
        if (kind == StepKindCount) return "it holds a handler that a challenge cannot carry";
        out_.write(kind, KindBits);
        if (step.event.kind == FormEvent::Kind::Timer) {
            writeBeatTime(step);
        } else {
            // The difference must fit the 32 bits it is written in. The subtraction is unsigned,
            // so a step a little before the last one wraps to a huge value and is refused here as
            // well.
            if (step.atMs - lastMs_ > 0xFFFFFFFFu) return "it waits too long between two events";
            out_.writeNumber(std::uint32_t(step.atMs - lastMs_));
            lastMs_ = step.atMs;
        }
        if (step.event.kind == FormEvent::Kind::Key) out_.writeNumber(step.event.key);
        if (step.event.kind == FormEvent::Kind::Click) {
            out_.write(std::uint32_t(step.event.button), ButtonBits);
            out_.writeNumber(std::uint32_t(step.event.x));
            out_.writeNumber(std::uint32_t(step.event.y));
        }
        if (std::string why = writeReadings(step); !why.empty()) return why;
        out_.writeNumber(std::uint32_t(step.errors.size()));
        for (const std::string& error : step.errors) {
            if (error.size() > MaxRunText) return "one of its error messages is too long";
            out_.writeText(error);
        }
        // The pace comes last: this step's own beat was measured with the old pace, and the new
        // one counts from the next step on.
        out_.write(step.pace ? 1 : 0, 1);
        if (step.pace) {
            out_.writeNumber(std::uint32_t(*step.pace));
            pace_ = *step.pace;
        }
        return {};
    }

    void writeOther(OtherReading other) {
        out_.write(0xF, 4);
        out_.write(std::uint32_t(other), OtherReadingBits);
    }

    // Stored as the bits that differ from the last seed, so a repeated seed is written as 0. The
    // generator is reseeded here too, so that the draws that follow can be compared with it.
    void writeSeed(std::uint64_t seed) {
        out_.writeWide(seed ^ lastSeed_);
        lastSeed_ = seed;
        random_.reseed(seed);
        seeded_ = true;
    }

    // Each reading starts with a prefix that tells its kind: 10 for random numbers, 110 for a seed
    // taken and used at once, 1110 for a time of day, 1111 and three more bits for the others. A
    // single 0 ends the list, so a step without readings costs one bit.
    std::string writeReadings(const ReplayStep& step) {
        const std::vector<ReplayReading>& readings = step.readings;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const ReplayReading& reading = readings[i];
            switch (reading.kind) {
            case ReplayReading::Kind::Random: {
                std::size_t draws = 0;
                // One entry takes at most MaxRandomRun draws and the next one goes on from there:
                // 5000 draws in a row make entries of 4096 and 904.
                while (i + draws < readings.size() && draws < MaxRandomRun &&
                       readings[i + draws].kind == ReplayReading::Kind::Random) {
                    // Only the number of draws is stored, so each value must be the one the
                    // generator gives at this point. Draws before the first reseed are refused, as
                    // the reader would have no seed for them.
                    if (!seeded_ || random_.next() != readings[i + draws].value)
                        return "its random numbers are not the ones the game draws";
                    ++draws;
                }
                out_.write(0b10, 2);
                out_.writeNumber(std::uint32_t(draws - 1));
                // The loop's own increment passes the last draw: three draws from i = 2 leave i at
                // 4, and the next reading is 5.
                i += draws - 1;
                break;
            }
            case ReplayReading::Kind::Seed:
                // A seed read and then used unchanged is one entry that stands for both readings;
                // the Reseed is skipped below.
                if (i + 1 < readings.size() &&
                    readings[i + 1].kind == ReplayReading::Kind::Reseed &&
                    readings[i + 1].seed == reading.seed) {
                    out_.write(0b110, 3);
                    writeSeed(reading.seed);
                    ++i;
                } else {
                    // A seed that is not used at once is written whole and leaves lastSeed_ and
                    // the generator alone, as the reader does for this entry.
                    writeOther(OtherReading::Seed);
                    out_.writeWide(reading.seed);
                }
                break;
            case ReplayReading::Kind::Reseed:
                writeOther(OtherReading::Reseed);
                writeSeed(reading.seed);
                break;
            case ReplayReading::Kind::TimeOfDay: {
                // The reader rebuilds the time from the second of the day, which has no room for a
                // leap second: 23:59:60 would come back as 0:00:00.
                if (reading.time.second > 59) return "its clock gave a leap second";
                const int stray =
                    strayOf(secondOfDay(reading.time), expectedSecond(dayMs_, step.atMs));
                if (stray == 2) return "its clock does not agree with the times of its events";
                out_.write(0b1110, 4);
                // The common exact time takes one bit, 0; a second late is 10 and a second early
                // 11.
                out_.write(stray == 0 ? 0 : stray == 1 ? 0b10 : 0b11, stray == 0 ? 1 : 2);
                break;
            }
            case ReplayReading::Kind::Counter:
                writeOther(OtherReading::Counter);
                out_.writeWide(std::uint64_t(reading.counter));
                break;
            case ReplayReading::Kind::File:
                if (reading.error != 0) {
                    writeOther(OtherReading::FileError);
                    if (reading.name.size() > MaxRunText)
                        return "it read a file of too long a name";
                    out_.writeText(reading.name);
                    out_.writeNumber(std::uint32_t(reading.error));
                } else if (reading.name == LevelsFileName && reading.content &&
                           *reading.content == run_.levelsFile) {
                    // No content is stored: the reader makes the levels file again from the level
                    // at the front of the payload. That is why any other file, or other content,
                    // is refused.
                    writeOther(OtherReading::LevelsFile);
                } else {
                    return "it read a file other than its levels file";
                }
                break;
            case ReplayReading::Kind::Sound:
                if (reading.name.size() > MaxRunText || reading.message.size() > MaxRunText)
                    return "one of its sound messages is too long";
                writeOther(OtherReading::Sound);
                out_.writeText(reading.name);
                out_.writeText(reading.message);
                break;
            }
        }
        out_.write(0, 1);
        return {};
    }

    const SharedRun& run_;
    std::int64_t dayMs_;
    ShareBitWriter out_;
    // Both sides start at 0, so the first step's time is counted from 0 ms.
    std::uint64_t lastMs_ = 0;
    std::int64_t pace_ = 0;
    std::uint64_t lastSeed_ = 0;
    MersenneRandom random_;
    bool seeded_ = false;
};

// Reads one payload, once, and mirrors RunWriter entry by entry. Its numbers are not taken on
// trust: counts, ranges and the total of random numbers are checked as they are read.
class RunReader {
  public:
    explicit RunReader(const std::vector<std::uint8_t>& bytes) : in_(bytes) {}

    std::optional<SharedRun> read() {
        SharedRun run;
        const std::uint32_t levelBytes = in_.readNumber();
        if (levelBytes > MaxShareCodeLength) return std::nullopt;
        for (std::uint32_t i = 0; i < levelBytes && !in_.failed(); ++i)
            run.levelPayload.push_back(std::uint8_t(in_.read(8)));
        // The levels file has to exist before the steps are read, because their readings point to
        // it.
        LevelsCodeReading levels = readLevelsPayload(run.levelPayload);
        if (in_.failed() || !levels.refusal.empty()) return std::nullopt;
        run.levelsFile = std::move(levels.file);
        // One shared copy serves every levels file reading, however often the run read the file.
        levelsFile_ = std::make_shared<const std::vector<std::uint8_t>>(run.levelsFile);
        dayMs_ = in_.read(DayMsBits);
        if (dayMs_ >= MsPerDay) return std::nullopt;
        const std::uint32_t count = in_.readNumber();
        if (count > MaxReplayRecords) return std::nullopt;
        std::vector<ReplayStep>& steps = run.replay.steps;
        while (steps.size() < count && !in_.failed()) {
            if (in_.read(1) == 0) {
                // Widened before adding 1, so that the largest stored number cannot wrap to 0.
                const std::uint64_t quiet = std::uint64_t(in_.readNumber()) + 1;
                // Stops at the announced number of steps, whatever length the row claims.
                for (std::uint64_t k = 0; k < quiet && !in_.failed() && steps.size() < count; ++k) {
                    ReplayStep step;
                    step.event.kind = FormEvent::Kind::Timer;
                    if (!readBeatTime(step)) return std::nullopt;
                    steps.push_back(step);
                }
            } else {
                std::optional<ReplayStep> step = readStep();
                if (!step) return std::nullopt;
                steps.push_back(std::move(*step));
            }
        }
        // A payload counts only when it gave all its steps and nothing is left over after them.
        if (steps.size() != count || !in_.endsCleanly()) return std::nullopt;
        return run;
    }

  private:
    bool readBeatTime(ReplayStep& step) {
        const std::int64_t atMs = std::int64_t(lastMs_) + pace_ + unzigzag(in_.readSmall());
        // Time may not run backwards: after 1000 ms with a pace of 50, a stray of -60 would give
        // 990 and is refused.
        if (atMs < std::int64_t(lastMs_)) return false;
        step.atMs = lastMs_ = std::uint64_t(atMs);
        return true;
    }

    std::optional<ReplayStep> readStep() {
        ReplayStep step;
        const std::uint32_t kind = in_.read(KindBits);
        if (kind >= StepKindCount) return std::nullopt;
        step.event.kind = StepKinds[kind];
        if (step.event.kind == FormEvent::Kind::Timer) {
            if (!readBeatTime(step)) return std::nullopt;
        } else {
            step.atMs = lastMs_ += in_.readNumber();
        }
        if (step.event.kind == FormEvent::Kind::Key) {
            const std::uint32_t key = in_.readNumber();
            if (key > 0xFFFF) return std::nullopt;
            step.event.key = std::uint16_t(key);
        }
        if (step.event.kind == FormEvent::Kind::Click) {
            step.event.button = int(in_.read(ButtonBits));
            const std::uint32_t x = in_.readNumber();
            const std::uint32_t y = in_.readNumber();
            if (step.event.button > 4 || x > 0xFFFF || y > 0xFFFF) return std::nullopt;
            step.event.x = int(x);
            step.event.y = int(y);
        }
        if (!readReadings(step)) return std::nullopt;
        const std::uint32_t errors = in_.readNumber();
        for (std::uint32_t i = 0; i < errors && !in_.failed(); ++i) {
            std::optional<std::string> error = in_.readText(MaxRunText);
            if (!error) return std::nullopt;
            step.errors.push_back(std::move(*error));
        }
        if (in_.read(1) == 1) {
            const std::uint32_t pace = in_.readNumber();
            // A larger number would not fit the int that holds the pace.
            if (pace > 0x7FFFFFFF) return std::nullopt;
            step.pace = pace_ = int(pace);
        }
        // Plain reads above are not checked one by one; this turns down a step whose input ended
        // on the way.
        if (in_.failed()) return std::nullopt;
        return step;
    }

    // The counterpart of writeSeed: the stored change turns the last seed into the new one, and
    // the generator restarts from it.
    std::optional<std::uint64_t> readSeed() {
        const std::optional<std::uint64_t> change = in_.readWide();
        if (!change) return std::nullopt;
        lastSeed_ ^= *change;
        random_.reseed(lastSeed_);
        seeded_ = true;
        return lastSeed_;
    }

    // Fills the step's readings up to the 0 bit that ends them. Needs step.atMs already set, as
    // times of day are worked out from it.
    bool readReadings(ReplayStep& step) {
        std::vector<ReplayReading>& readings = step.readings;
        while (!in_.failed()) {
            ReplayReading reading;
            if (in_.read(1) == 0) return true;
            if (in_.read(1) == 0) {
                const std::uint32_t draws = in_.readNumber() + 1;
                // readingsLeft_ is one allowance for the whole run, not for each entry: 64 entries
                // of 4096 draws use up all 262,144.
                if (!seeded_ || draws > MaxRandomRun || draws > readingsLeft_) return false;
                readingsLeft_ -= draws;
                reading.kind = ReplayReading::Kind::Random;
                for (std::uint32_t k = 0; k < draws; ++k) {
                    reading.value = random_.next();
                    readings.push_back(reading);
                }
                continue;
            }
            if (in_.read(1) == 0) {
                const std::optional<std::uint64_t> seed = readSeed();
                if (!seed) return false;
                reading.kind = ReplayReading::Kind::Seed;
                reading.seed = *seed;
                readings.push_back(reading);
                reading.kind = ReplayReading::Kind::Reseed;
                readings.push_back(reading);
                continue;
            }
            if (in_.read(1) == 0) {
                const int stray = in_.read(1) == 0 ? 0 : in_.read(1) == 0 ? 1 : -1;
                // Adding a day keeps a second early at midnight in range: expected 0 with a stray
                // of -1 gives 86,399, which is 23:59:59.
                const std::int32_t second =
                    (expectedSecond(dayMs_, step.atMs) + stray + SecondsPerDay) % SecondsPerDay;
                reading.kind = ReplayReading::Kind::TimeOfDay;
                reading.time = TimeOfDay{second / 3600, second / 60 % 60, second % 60};
                readings.push_back(reading);
                continue;
            }
            if (!readOther(reading)) return false;
            readings.push_back(reading);
        }
        return false;
    }

    bool readOther(ReplayReading& reading) {
        const std::uint32_t other = in_.read(OtherReadingBits);
        if (other >= OtherReadingCount) return false;
        switch (OtherReading(other)) {
        case OtherReading::Counter: {
            reading.kind = ReplayReading::Kind::Counter;
            const std::optional<std::uint64_t> counter = in_.readWide();
            reading.counter = std::int64_t(counter.value_or(0));
            return counter.has_value();
        }
        case OtherReading::LevelsFile:
            reading.kind = ReplayReading::Kind::File;
            reading.name = LevelsFileName;
            reading.content = levelsFile_;
            return true;
        case OtherReading::FileError: {
            reading.kind = ReplayReading::Kind::File;
            std::optional<std::string> name = in_.readText(MaxRunText);
            reading.error = int(in_.readNumber());
            // Error 0 marks a file that was read, so it cannot stand in an error entry; numbers
            // too large for an int turn negative and are refused too.
            if (!name || reading.error <= 0) return false;
            reading.name = std::move(*name);
            return true;
        }
        case OtherReading::Sound: {
            reading.kind = ReplayReading::Kind::Sound;
            std::optional<std::string> name = in_.readText(MaxRunText);
            std::optional<std::string> message = in_.readText(MaxRunText);
            if (!name || !message) return false;
            reading.name = std::move(*name);
            reading.message = std::move(*message);
            return true;
        }
        case OtherReading::Seed: {
            reading.kind = ReplayReading::Kind::Seed;
            const std::optional<std::uint64_t> seed = in_.readWide();
            reading.seed = seed.value_or(0);
            return seed.has_value();
        }
        case OtherReading::Reseed: {
            reading.kind = ReplayReading::Kind::Reseed;
            const std::optional<std::uint64_t> seed = readSeed();
            reading.seed = seed.value_or(0);
            return seed.has_value();
        }
        }
        return false;
    }

    ShareBitReader in_;
    std::shared_ptr<const std::vector<std::uint8_t>> levelsFile_;
    std::int64_t dayMs_ = 0;
    std::uint64_t lastMs_ = 0;
    std::int64_t pace_ = 0;
    std::uint64_t lastSeed_ = 0;
    MersenneRandom random_;
    bool seeded_ = false;
    std::uint32_t readingsLeft_ = MaxRunRandomNumbers;
};

} // namespace

// The start of the clock is settled first, since the writer measures each time of day against it.
// A refusal comes with an empty payload.
RunPacking packRun(const SharedRun& run) {
    const std::optional<std::int64_t> dayMs = dayMsAtStart(run.replay);
    if (!dayMs) return {{}, "its clock does not agree with the times of its events"};
    RunWriter writer(run, *dayMs);
    if (std::string why = writer.write(); !why.empty()) return {{}, why};
    return {writer.bytes(), {}};
}

std::optional<SharedRun> unpackRun(const std::vector<std::uint8_t>& payload) {
    return RunReader(payload).read();
}

} // namespace zarvok
