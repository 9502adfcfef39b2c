/*
 * Turns the text of a replay into a Replay, or throws a ReplayError that names the line at fault.
 * LineReader pulls chunks from a source and cuts them into lines; ReplayParser checks the header
 * line, then splits each further line that is not blank or a comment into fields and passes it to
 * the reader for its first field. Events open steps, and the readings, errors, paces and pictures
 * that follow attach to the latest step. Data lines fill a table by hash that later file lines
 * refer to, and an end line must close the replay.
 */
#include "core/files/Base64.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/files/WholeFileWrite.h"
#include "core/replay/Replay.h"
#include "core/replay/ReplayRecords.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace zarvok {

using namespace replay;

namespace {

using SharedBytes = std::shared_ptr<const Bytes>;

// Some editors put these three bytes before UTF-8 text; readHeader drops them so that the first
// field still equals Magic.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
// The longest line a replay needs: the data line of the largest file the game may read.
constexpr std::size_t MaxLineBytes = (MaxReplayFileContent + 2) / 3 * 4 + 64;
constexpr std::size_t ReadChunkBytes = 64 * 1024;

// Hands out a source's lines without their line ends (LF or CR LF); reads no more than
// MaxReplayBytes in all and holds no line longer than MaxLineBytes.
class LineReader {
  public:
    // The source is held by reference, so it must outlive the reader. readReplay keeps to this by
    // parsing to the end within one expression.
    explicit LineReader(const ReplaySource& source) : source_(source), chunk_(ReadChunkBytes) {}

    // The next line, or false at the end of the source.
    bool next(std::string& line) {
        line.clear();
        // Tells an empty line from the end of the source, as both leave line empty. The text
        // "a\n\nb" gives "a", "" and "b"; a newline at the very end adds no further line, and a
        // last line without one is still handed out.
        bool gotBytes = false;
        while (at_ < end_ || fill()) {
            gotBytes = true;
            const char* start = chunk_.data() + at_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
            const std::size_t taken = newline ? std::size_t(newline - start) : end_ - at_;
            // Tested before the append, so an overlong line is refused without being gathered
            // first. A line may span several chunks, hence the sum with what it holds already.
            if (line.size() + taken > MaxLineBytes) throw tooLong();
            line.append(start, taken);
            at_ += taken;
            if (newline) {
                ++at_;
                break;
            }
        }
        if (!gotBytes) return false;
        ++number_;
        // Done once the line is whole, because the CR and the LF may lie in different chunks.
        if (line.ends_with('\r')) line.pop_back();
        return true;
    }

    // The number of the line next() handed out last (of the next one, before the first).
    std::uint64_t number() const { return number_ == 0 ? 1 : number_; }

  private:
    bool fill() {
        at_ = end_ = 0;
        if (!source_) return false;
        // One byte more than the limit may be asked for, which tells a replay of exactly
        // MaxReplayBytes from a larger one. At the limit allowed is 1: a source at its end gives 0
        // and the replay is accepted, while one more byte makes the test below throw. As consumed_
        // never passes the limit without a throw, the subtraction cannot wrap.
        const std::uint64_t allowed = MaxReplayBytes + 1 - consumed_;
        const std::size_t got =
            source_(chunk_.data(), std::size_t(std::min<std::uint64_t>(chunk_.size(), allowed)));
        if (got == 0) return false;
        consumed_ += std::uint64_t(got);
        if (consumed_ > MaxReplayBytes)
            throw ReplayError("the replay is larger than " + std::to_string(MaxReplayBytes >> 20) +
                              " MB");
        end_ = got;
        return true;
    }

    // number_ goes up only when a line is complete, so the line still being gathered is number_ +
    // 1.
    ReplayError tooLong() const {
        return ReplayError("line " + std::to_string(number_ + 1) + ": the line is longer than " +
                           std::to_string(MaxLineBytes) + " bytes");
    }

    const ReplaySource& source_;
    std::vector<char> chunk_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t number_ = 0;
};

class ReplayParser {
  public:
    explicit ReplayParser(const ReplaySource& source) : lines_(source) {}

    Replay parse() {
        readHeader();
        std::string line;
        while (lines_.next(line)) {
            if (line.empty() || line.starts_with('#')) continue;
            // Blank lines and comments were skipped above, so they may still follow the end line;
            // anything else may not. The test is whether endCount_ is set, so "end 0" closes an
            // empty replay too.
            if (endCount_) fail("there is more after the end line");
            splitFields(line, fields_);
            readRecord(fields_);
        }
        // Without this, a replay cut off between two lines would pass as a shorter one.
        if (!endCount_) {
            throw ReplayError("line " + std::to_string(lines_.number() + 1) +
                              ": the replay ends without its end line (it is truncated)");
        }
        // Moves the replay out of the parser, so parse is good for one call.
        return std::move(replay_);
    }

  private:
    using Reader = void (ReplayParser::*)(const Fields&);
    struct Record {
        std::string_view name;
        Reader read;
    };

    void readHeader() {
        std::string line;
        // The header must be the very first line; blank lines and comments are skipped only after
        // it.
        if (!lines_.next(line)) fail("not a Zarvok! replay");
        std::string_view header = line;
        if (header.starts_with(Utf8ByteOrderMark)) header.remove_prefix(Utf8ByteOrderMark.size());
        Fields fields;
        splitFields(header, fields);
        std::uint64_t version = 0;
        // The field count is tested first, as the tests after it index into fields.
        if (fields.size() != 2 || fields[0] != Magic || !wholeNumber(fields[1], version))
            fail("not a Zarvok! replay");
        // Compared while still 64 bits wide; narrowing to int first could turn a huge number into
        // a supported version.
        if (version < std::uint64_t(OldestReplayVersion) ||
            version > std::uint64_t(ReplayVersion)) {
            fail("replay version " + std::to_string(version) +
                 " is not supported (this game reads versions " +
                 std::to_string(OldestReplayVersion) + " to " + std::to_string(ReplayVersion) +
                 ")");
        }
        replay_.version = int(version);
    }

    void readRecord(const Fields& fields) {
        static constexpr Record Records[] = {
            {"event", &ReplayParser::readEvent},   {"random", &ReplayParser::readRandom},
            {"reseed", &ReplayParser::readReseed}, {"seed", &ReplayParser::readSeed},
            {"time", &ReplayParser::readTime},     {"counter", &ReplayParser::readCounter},
            {"file", &ReplayParser::readFile},     {"sound", &ReplayParser::readSound},
            {"data", &ReplayParser::readData},     {"error", &ReplayParser::readError},
            {"pace", &ReplayParser::readPace},     {"picture", &ReplayParser::readPicture},
            {"end", &ReplayParser::readEnd},
        };
        for (const Record& record : Records) {
            if (record.name != fields[0]) continue;
            // Counted for known records, the end line included, so that a replay of many tiny
            // lines stays bounded in memory as well as in bytes.
            if (++records_ > MaxReplayRecords)
                fail("the replay holds more than " + std::to_string(MaxReplayRecords) + " records");
            (this->*record.read)(fields);
            return;
        }
        fail(echoed(fields[0]) + " is not a record of a replay");
    }

    void readEvent(const Fields& fields) {
        if (fields.size() < 3) fail("an event needs a time and a kind");
        ReplayStep step;
        step.atMs = number<std::uint64_t>(fields[1], "event time");
        const EventName* name = eventNamed(fields[2]);
        if (!name) fail(echoed(fields[2]) + " is not a kind of event");
        step.event.kind = name->kind;
        readEventDetails(fields, step.event);
        // Equal times are allowed: after an event at 500 ms another at 500 passes and one at 499
        // fails. The check needs the last step only, since each step before it passed the same
        // test.
        if (!replay_.steps.empty() && step.atMs < replay_.steps.back().atMs) {
            fail("the event at " + std::to_string(step.atMs) + " ms comes after one at " +
                 std::to_string(replay_.steps.back().atMs) + " ms");
        }
        // From here on currentStep returns this step, so the records that follow belong to it.
        replay_.steps.push_back(std::move(step));
    }

    void readEventDetails(const Fields& fields, FormEvent& event) {
        switch (event.kind) {
        case FormEvent::Kind::Key:
            expectFields(fields, 4, "a key needs its code");
            // Parsing into 16 bits does the range check: 65535 passes, while 65536 and -1 are
            // refused by wholeNumber.
            event.key = number<std::uint16_t>(fields[3], "key");
            break;
        case FormEvent::Kind::Click:
            expectFields(fields, 6, "a click needs a button and a point");
            event.button = number<int>(fields[3], "button");
            event.x = number<int>(fields[4], "x");
            event.y = number<int>(fields[5], "y");
            break;
        default: expectFields(fields, 3, "this event takes nothing after its kind"); break;
        }
        check(eventProblem(event));
    }

    void readRandom(const Fields& fields) {
        expectFields(fields, 2, "random needs one value");
        ReplayReading reading = readingOf(ReplayReading::Kind::Random);
        if (!parseDouble(fields[1], reading.value))
            fail("the random value " + echoed(fields[1]) + " is not a number");
        // The range from 0 up to 1 is not tested here but by readingProblem, which addReading
        // calls.
        addReading(reading);
    }

    void readReseed(const Fields& fields) { readSeedOf(ReplayReading::Kind::Reseed, fields); }
    void readSeed(const Fields& fields) { readSeedOf(ReplayReading::Kind::Seed, fields); }

    void readSeedOf(ReplayReading::Kind kind, const Fields& fields) {
        expectFields(fields, 2, std::string(readingName(kind)) + " needs one number");
        ReplayReading reading = readingOf(kind);
        reading.seed = number<std::uint64_t>(fields[1], "seed");
        addReading(reading);
    }

    void readTime(const Fields& fields) {
        expectFields(fields, 4, "time needs an hour, a minute and a second");
        ReplayReading reading = readingOf(ReplayReading::Kind::TimeOfDay);
        reading.time.hour = number<int>(fields[1], "hour");
        reading.time.minute = number<int>(fields[2], "minute");
        reading.time.second = number<int>(fields[3], "second");
        addReading(reading);
    }

    void readCounter(const Fields& fields) {
        expectFields(fields, 2, "counter needs one number");
        ReplayReading reading = readingOf(ReplayReading::Kind::Counter);
        reading.counter = number<std::int64_t>(fields[1], "counter");
        addReading(reading);
    }

    void readFile(const Fields& fields) {
        static constexpr std::string_view Usage =
            "a file needs a name and 'ok SIZE HASH' or 'error CODE'";
        // fields[2] decides between the two forms, so it has to exist before the exact count can
        // be checked.
        if (fields.size() < 3) fail(std::string(Usage));
        ReplayReading reading = readingOf(ReplayReading::Kind::File);
        reading.name = text(fields[1], "file name");
        if (fields[2] == "error") {
            expectFields(fields, 4, Usage);
            reading.error = number<int>(fields[3], "error code");
            // In a reading an error of 0 means the file was read, so a failure with code 0 would
            // play back as a success with no content. Negative codes are refused later by
            // readingProblem.
            if (reading.error == 0) fail("the error code 0 is not an error");
        } else if (fields[2] == "ok") {
            expectFields(fields, 5, Usage);
            reading.content = sharedData(fields[4], number<std::uint64_t>(fields[3], "size"));
        } else {
            fail(std::string(Usage));
        }
        addReading(reading);
    }

    void readSound(const Fields& fields) {
        expectFields(fields, 3, "a sound needs a name and the message its failure gave");
        ReplayReading reading = readingOf(ReplayReading::Kind::Sound);
        reading.name = text(fields[1], "sound name");
        reading.message = text(fields[2], "sound message");
        addReading(reading);
    }

    // The bytes an earlier data line gave for a hash, which must be size bytes.
    SharedBytes sharedData(std::string_view hashText, std::uint64_t size) {
        // The table holds only the data lines read so far, so the bytes must come before the first
        // file line that names them.
        const auto found = data_.find(hash(hashText));
        if (found == data_.end()) fail("no data line before it has the hash " + echoed(hashText));
        if (found->second->size() != size) {
            fail("the file is said to be " + std::to_string(size) + " bytes, its data has " +
                 std::to_string(found->second->size()));
        }
        // Returns the shared pointer and not a copy, so a file read many times is held in memory
        // once.
        return found->second;
    }

    void readData(const Fields& fields) {
        expectFields(fields, 3, "data needs a hash and the bytes in base64");
        const std::uint64_t dataHash = hash(fields[1]);
        // Limits the encoded text before any of it is decoded: four characters for each three
        // bytes begun.
        if (fields[2].size() > (MaxReplayFileContent + 2) / 3 * 4)
            fail("the data is larger than " + std::to_string(MaxReplayFileContent >> 20) + " MB");
        if (!decodeBase64(fields[2], Base64Style::Padded, decoded_)) fail("the data is not base64");
        // Needed as well, because the limit above is rounded up to whole groups. If the largest
        // content were 4 bytes, 8 characters would be let through, and those can hold 6 bytes.
        if (decoded_.size() > MaxReplayFileContent)
            fail("the data is larger than " + std::to_string(MaxReplayFileContent >> 20) + " MB");
        if (fnv1a(decoded_) != dataHash) fail("the data does not match its hash");
        // A repeated hash keeps the bytes already stored, which earlier readings may share. No
        // step is needed here, so data lines may stand before the first event.
        if (!data_.contains(dataHash))
            data_.emplace(dataHash, std::make_shared<const Bytes>(std::move(decoded_)));
    }

    void readError(const Fields& fields) {
        expectFields(fields, 2, "an error needs its message");
        currentStep("an error").errors.push_back(text(fields[1], "message"));
    }

    void readPace(const Fields& fields) {
        if (replay_.version < FirstVersionWithPace) fail(std::string(NoPaceInVersion1));
        expectFields(fields, 2, "pace needs the timer's interval in ms (0: stopped)");
        ReplayStep& step = currentStep("a pace");
        // Tests whether a pace is present and not its value, so a recorded 0 (stopped) counts as
        // one too.
        if (step.pace) fail("the event has a pace already");
        step.pace = number<int>(fields[1], "pace");
        check(paceProblem(*step.pace));
    }

    void readPicture(const Fields& fields) {
        expectFields(fields, 2, "picture needs a checksum");
        ReplayStep& step = currentStep("a picture");
        if (step.picture) fail("the event has a picture already");
        step.picture = hash(fields[1]);
    }

    void readEnd(const Fields& fields) {
        expectFields(fields, 2, "end needs the number of events");
        const std::uint64_t count = number<std::uint64_t>(fields[1], "event count");
        // Guards against event lines lost or added in the middle, which the presence of the end
        // line alone would not show.
        if (count != replay_.steps.size()) {
            fail("the end line counts " + std::to_string(count) + " events, the replay has " +
                 std::to_string(replay_.steps.size()));
        }
        endCount_ = count;
    }

    void addReading(const ReplayReading& reading) {
        // The one place where readings are checked for their ranges; each reader above only makes
        // sure that its fields parse.
        check(readingProblem(reading));
        currentStep(std::string("a ") + std::string(readingName(reading.kind)) + " reading")
            .readings.push_back(reading);
    }

    ReplayStep& currentStep(const std::string& what) {
        if (replay_.steps.empty()) fail(what + " comes before the first event");
        return replay_.steps.back();
    }

    void expectFields(const Fields& fields, std::size_t count, std::string_view usage) const {
        if (fields.size() != count) fail(std::string(usage));
    }

    template <typename Number> static bool wholeNumber(std::string_view token, Number& value) {
        const char* end = token.data() + token.size();
        const auto [stop, problem] = std::from_chars(token.data(), end, value);
        // from_chars stops at the first character that does not fit, so "12x" parses as 12 with
        // stop before the end and is refused here. An empty token, a leading space or plus sign
        // and a value too large for Number give an error code instead.
        return problem == std::errc() && stop == end;
    }

    template <typename Number> Number number(std::string_view token, std::string_view what) const {
        Number value{};
        if (!wholeNumber(token, value)) {
            fail("the " + std::string(what) + " " + echoed(token) +
                 " is not a whole number in range");
        }
        return value;
    }

    std::uint64_t hash(std::string_view token) const {
        const std::optional<std::uint64_t> value = parseHex16(token);
        if (!value) fail("the checksum " + echoed(token) + " is not 16 hex digits");
        return *value;
    }

    std::string text(std::string_view token, std::string_view what) const {
        std::optional<std::string> plain = unescapeText(token);
        if (!plain) fail("the " + std::string(what) + " has a '%' without two hex digits");
        return std::move(*plain);
    }

    void check(const std::string& problem) const {
        if (!problem.empty()) fail(problem);
    }

    // Always throws, and the noreturn mark tells the compiler so: callers use a pointer, an
    // optional or an iterator right after the test that calls fail.
    [[noreturn]] void fail(const std::string& problem) const {
        throw ReplayError("line " + std::to_string(lines_.number()) + ": " + problem);
    }

    LineReader lines_;
    Replay replay_;
    std::unordered_map<std::uint64_t, SharedBytes> data_; // by hash
    std::optional<std::uint64_t> endCount_;               // once the end line is read
    std::size_t records_ = 0;
    // Members and not locals, so that their storage can be used again from line to line.
    Fields fields_; // of the line being read
    Bytes decoded_; // a data line's bytes
};

} // namespace

Replay readReplay(const ReplaySource& source) {
    return ReplayParser(source).parse();
}

Replay readReplay(std::string_view text) {
    // text is captured by reference and shortened on each call, so the next call goes on where
    // this one stopped. Once it is empty taken is 0, which LineReader takes as the end.
    return readReplay([&text](char* buffer, std::size_t size) {
        const std::size_t taken = std::min(size, text.size());
        std::memcpy(buffer, text.data(), taken);
        text.remove_prefix(taken);
        return taken;
    });
}

Replay readReplayFile(const std::string& path) {
    const std::filesystem::path file = pathFromUtf8(path);
    std::error_code ignored;
    // On some platforms a folder opens like a file and fails only when read, which would show up
    // as an empty replay. With the error_code overload a failed query does not throw; it counts as
    // no folder and leaves the open below to report the reason.
    if (std::filesystem::is_directory(file, ignored))
        throw ReplayError("cannot read replay " + path + ": it is a folder");
    // Cleared so that the reason given below cannot be left over from an earlier call.
    errno = 0;
    std::FILE* in = openForReading(path);
    if (!in) throw ReplayError("cannot read replay " + path + ": " + systemReason(errno));
    // A read that fails ends the bytes, as the end of the file does.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(in, std::fclose);
    // The parser throws on a bad replay, and closer then closes the file on the way out.
    return readReplay(
        [in](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
}

} // namespace zarvok
