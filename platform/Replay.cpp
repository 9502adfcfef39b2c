#include "platform/Replay.h"

#include "platform/FileError.h"
#include "platform/FilePath.h"
#include "platform/WholeFileWrite.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace zarvok {

namespace {

using Bytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;
using Fields = std::vector<std::string_view>;

constexpr std::string_view Magic = "zarvok-replay";
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
// The longest line a replay needs: the data line of the largest file the game may read.
constexpr std::size_t MaxLineBytes = (MaxReplayFileContent + 2) / 3 * 4 + 64;
constexpr std::size_t ReadChunkBytes = 64 * 1024;
constexpr int MaxButton = 4;
constexpr int MaxCoordinate = 65535;
constexpr std::size_t EchoedChars = 24; // of a bad token in a message
constexpr int FirstVersionWithPace = 2;
constexpr int FirstVersionWithoutFolders = 2; // sounds kept by their replay names
constexpr std::string_view NoPaceInVersion1 = "a version 1 replay keeps no pace";

// ---- The pieces of a line: hashes, hex, base64, escaped text ----

std::uint64_t fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

std::string hex16(std::uint64_t value) {
    std::array<char, 16> digits{};
    const auto [end, problem] =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    const std::string text(digits.data(), end);
    return std::string(16 - text.size(), '0') + text;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::uint64_t> parseHex16(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | std::uint64_t(digit);
    }
    return value;
}

constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encodeBase64(const Bytes& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t(bytes[at]) << 16;
        if (count > 1) group |= std::uint32_t(bytes[at + 1]) << 8;
        if (count > 2) group |= bytes[at + 2];
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= count ? Base64Alphabet[(group >> (18 - 6 * i)) & 63] : '=';
    }
    return text;
}

// Decodes base64 text with its '=' padding into bytes; false when it is not such text.
bool decodeBase64(std::string_view text, Bytes& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const std::size_t value = Base64Alphabet.find(text[i]);
        if (value == std::string_view::npos) return false;
        group = group << 6 | std::uint32_t(value);
        if (i % 4 == 3) {
            for (int shift : {16, 8, 0}) bytes.push_back(std::uint8_t(group >> shift));
            group = 0;
        }
    }
    if (padding > 0) {
        group <<= 6 * padding;
        bytes.push_back(std::uint8_t(group >> 16));
        if (padding == 1) bytes.push_back(std::uint8_t(group >> 8));
    }
    return true;
}

bool needsEscape(unsigned char byte) {
    return byte <= 0x20 || byte == '%' || byte == 0x7f;
}

std::string escapeText(std::string_view text) {
    static constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needsEscape(byte)) {
            escaped += c;
            continue;
        }
        escaped += '%';
        escaped += Digits[byte >> 4];
        escaped += Digits[byte & 15];
    }
    return escaped;
}

std::optional<std::string> unescapeText(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        plain += char(high << 4 | low);
        i += 2;
    }
    return plain;
}

// Doubles as text: the shortest that reads back as exactly the same double. The libc++ of the
// page's Emscripten has no floating-point to_chars and from_chars; there the C library's
// conversions serve, in the "C" locale that every program starts in.
std::string shortestText(double value) {
#ifdef __cpp_lib_to_chars
    std::array<char, 32> text{};
    const auto [end, problem] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end);
#else
    std::array<char, 32> text{};
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) break;
    }
    return text.data();
#endif
}

// A double written in decimal, with an optional '-' and exponent: no "inf", "nan", hex nor '+'
// before it, which the conversions differ on.
bool parseDouble(std::string_view token, double& value) {
    if (token.empty() || token.front() == '+' ||
        token.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
#ifdef __cpp_lib_to_chars
    const char* end = token.data() + token.size();
    const auto [stop, problem] = std::from_chars(token.data(), end, value);
    return problem == std::errc() && stop == end;
#else
    const std::string text(token);
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    return stop == text.c_str() + text.size() && std::isfinite(value);
#endif
}

// A token as a message shows it: quoted, control characters as '?', cut short when it is long.
std::string echoed(std::string_view token) {
    std::string shown(token.substr(0, EchoedChars));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "'" + shown + (token.size() > EchoedChars ? "...'" : "'");
}

// text with every whole occurrence of from replaced by to.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

void splitFields(std::string_view line, Fields& fields) {
    fields.clear();
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        fields.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) return;
        start = space + 1;
    }
}

// ---- What a replay can hold: the reader and the writer refuse the same things ----

struct EventName {
    FormEvent::Kind kind;
    std::string_view name;
};
constexpr EventName EventNames[] = {
    {FormEvent::Kind::Create, "create"},
    {FormEvent::Kind::Paint, "paint"},
    {FormEvent::Kind::Key, "key"},
    {FormEvent::Kind::Click, "click"},
    {FormEvent::Kind::FocusLost, "focuslost"},
    {FormEvent::Kind::Timer, "timer"},
};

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
    if (pace >= 0) return "";
    return "the pace " + std::to_string(pace) + " is below 0";
}

bool isTimeOfDay(const TimeOfDay& time) {
    // A second of 60 is the C library's leap second.
    return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
           time.second >= 0 && time.second <= 60;
}

// What is wrong with a reading a replay is to hold, or an empty string.
std::string readingProblem(const ReplayReading& reading) {
    using Kind = ReplayReading::Kind;
    switch (reading.kind) {
    case Kind::Random:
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
        if (reading.error == 0 && reading.content && reading.content->size() > MaxReplayFileContent)
            return "the file " + echoed(reading.name) + " is larger than the replay can hold";
        return "";
    default: return "";
    }
}

struct ReadingName {
    ReplayReading::Kind kind;
    std::string_view name;
};
constexpr ReadingName ReadingNames[] = {
    {ReplayReading::Kind::Random, "random"},   {ReplayReading::Kind::Reseed, "reseed"},
    {ReplayReading::Kind::Seed, "seed"},       {ReplayReading::Kind::TimeOfDay, "time"},
    {ReplayReading::Kind::Counter, "counter"}, {ReplayReading::Kind::File, "file"},
    {ReplayReading::Kind::Sound, "sound"},
};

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

// Records a reading of kind whose field holds value; returns the value.
template <typename Value>
Value record(ReplayRecorder& recorder, ReplayReading::Kind kind, Value ReplayReading::*field,
             Value value) {
    ReplayReading reading = readingOf(kind);
    reading.*field = value;
    recorder.reading(reading);
    return value;
}

const Bytes& contentOf(const ReplayReading& reading) {
    static const Bytes none;
    return reading.content ? *reading.content : none;
}

// ---- Reading ----

// Hands out a stream's lines without their line ends (LF or CR LF); reads no more than
// MaxReplayBytes in all and holds no line longer than MaxLineBytes.
class LineReader {
  public:
    explicit LineReader(std::istream& in) : source_(in.rdbuf()), chunk_(ReadChunkBytes) {}

    // The next line, or false at the end of the stream.
    bool next(std::string& line) {
        line.clear();
        bool gotBytes = false;
        while (at_ < end_ || fill()) {
            gotBytes = true;
            const char* start = chunk_.data() + at_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
            const std::size_t taken = newline ? std::size_t(newline - start) : end_ - at_;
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
        if (line.ends_with('\r')) line.pop_back();
        return true;
    }

    // The number of the line next() handed out last (of the next one, before the first).
    std::uint64_t number() const { return number_ == 0 ? 1 : number_; }

  private:
    bool fill() {
        at_ = end_ = 0;
        if (!source_) return false;
        const std::uint64_t allowed = MaxReplayBytes + 1 - consumed_;
        const std::streamsize got = source_->sgetn(
            chunk_.data(), std::streamsize(std::min<std::uint64_t>(chunk_.size(), allowed)));
        if (got <= 0) return false;
        consumed_ += std::uint64_t(got);
        if (consumed_ > MaxReplayBytes)
            throw ReplayError("the replay is larger than " + std::to_string(MaxReplayBytes >> 20) +
                              " MB");
        end_ = std::size_t(got);
        return true;
    }

    ReplayError tooLong() const {
        return ReplayError("line " + std::to_string(number_ + 1) + ": the line is longer than " +
                           std::to_string(MaxLineBytes) + " bytes");
    }

    std::streambuf* source_;
    std::vector<char> chunk_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t number_ = 0;
};

class ReplayParser {
  public:
    explicit ReplayParser(std::istream& in) : lines_(in) {}

    Replay parse() {
        readHeader();
        std::string line;
        while (lines_.next(line)) {
            if (line.empty() || line.starts_with('#')) continue;
            if (endCount_) fail("there is more after the end line");
            splitFields(line, fields_);
            readRecord(fields_);
        }
        if (!endCount_) {
            throw ReplayError("line " + std::to_string(lines_.number() + 1) +
                              ": the replay ends without its end line (it is truncated)");
        }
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
        if (!lines_.next(line)) fail("not a Zarvok! replay");
        std::string_view header = line;
        if (header.starts_with(Utf8ByteOrderMark)) header.remove_prefix(Utf8ByteOrderMark.size());
        Fields fields;
        splitFields(header, fields);
        std::uint64_t version = 0;
        if (fields.size() != 2 || fields[0] != Magic || !wholeNumber(fields[1], version))
            fail("not a Zarvok! replay");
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
        if (!replay_.steps.empty() && step.atMs < replay_.steps.back().atMs) {
            fail("the event at " + std::to_string(step.atMs) + " ms comes after one at " +
                 std::to_string(replay_.steps.back().atMs) + " ms");
        }
        replay_.steps.push_back(std::move(step));
    }

    void readEventDetails(const Fields& fields, FormEvent& event) {
        switch (event.kind) {
        case FormEvent::Kind::Key:
            expectFields(fields, 4, "a key needs its code");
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
        if (fields.size() < 3) fail(std::string(Usage));
        ReplayReading reading = readingOf(ReplayReading::Kind::File);
        reading.name = text(fields[1], "file name");
        if (fields[2] == "error") {
            expectFields(fields, 4, Usage);
            reading.error = number<int>(fields[3], "error code");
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
        const auto found = data_.find(hash(hashText));
        if (found == data_.end()) fail("no data line before it has the hash " + echoed(hashText));
        if (found->second->size() != size) {
            fail("the file is said to be " + std::to_string(size) + " bytes, its data has " +
                 std::to_string(found->second->size()));
        }
        return found->second;
    }

    void readData(const Fields& fields) {
        expectFields(fields, 3, "data needs a hash and the bytes in base64");
        const std::uint64_t dataHash = hash(fields[1]);
        if (fields[2].size() > (MaxReplayFileContent + 2) / 3 * 4)
            fail("the data is larger than " + std::to_string(MaxReplayFileContent >> 20) + " MB");
        if (!decodeBase64(fields[2], decoded_)) fail("the data is not base64");
        if (decoded_.size() > MaxReplayFileContent)
            fail("the data is larger than " + std::to_string(MaxReplayFileContent >> 20) + " MB");
        if (fnv1a(decoded_) != dataHash) fail("the data does not match its hash");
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
        if (count != replay_.steps.size()) {
            fail("the end line counts " + std::to_string(count) + " events, the replay has " +
                 std::to_string(replay_.steps.size()));
        }
        endCount_ = count;
    }

    void addReading(const ReplayReading& reading) {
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

    [[noreturn]] void fail(const std::string& problem) const {
        throw ReplayError("line " + std::to_string(lines_.number()) + ": " + problem);
    }

    LineReader lines_;
    Replay replay_;
    std::unordered_map<std::uint64_t, SharedBytes> data_; // by hash
    std::optional<std::uint64_t> endCount_;               // once the end line is read
    std::size_t records_ = 0;
    Fields fields_; // of the line being read
    Bytes decoded_; // a data line's bytes
};

// ---- Writing ----

class ReplayWriter {
  public:
    explicit ReplayWriter(std::ostream& out) : out_(out) {}

    void write(const Replay& replay) {
        if (replay.version < OldestReplayVersion || replay.version > ReplayVersion)
            throw ReplayError("replay version " + std::to_string(replay.version) +
                              " cannot be written");
        version_ = replay.version;
        out_ << Magic << ' ' << replay.version << "\n# Zarvok! replay: see docs/REPLAY.md\n";
        std::uint64_t lastMs = 0;
        for (std::size_t index = 0; index < replay.steps.size(); ++index) {
            const ReplayStep& step = replay.steps[index];
            stepNumber_ = index + 1;
            if (step.atMs < lastMs) fail("its time goes back");
            lastMs = step.atMs;
            writeStep(step);
        }
        out_ << "end " << replay.steps.size() << '\n';
    }

  private:
    void writeStep(const ReplayStep& step) {
        check(eventProblem(step.event));
        writeEvent(step);
        for (const ReplayReading& reading : step.readings) writeReading(reading);
        for (const std::string& message : step.errors)
            out_ << "error " << escapeText(message) << '\n';
        if (step.pace) writePace(*step.pace);
        if (step.picture) out_ << "picture " << hex16(*step.picture) << '\n';
    }

    void writeEvent(const ReplayStep& step) {
        const FormEvent& event = step.event;
        out_ << "event " << step.atMs << ' ' << eventOfKind(event.kind)->name;
        if (event.kind == FormEvent::Kind::Key) out_ << ' ' << event.key;
        if (event.kind == FormEvent::Kind::Click)
            out_ << ' ' << event.button << ' ' << event.x << ' ' << event.y;
        out_ << '\n';
    }

    void writePace(int pace) {
        if (version_ < FirstVersionWithPace) fail(std::string(NoPaceInVersion1));
        check(paceProblem(pace));
        out_ << "pace " << pace << '\n';
    }

    void writeReading(const ReplayReading& reading) {
        using Kind = ReplayReading::Kind;
        check(readingProblem(reading));
        if (reading.kind == Kind::File) return writeFile(reading);
        out_ << readingName(reading.kind) << ' ';
        switch (reading.kind) {
        case Kind::Random: out_ << shortestText(reading.value); break;
        case Kind::Reseed:
        case Kind::Seed: out_ << reading.seed; break;
        case Kind::TimeOfDay:
            out_ << reading.time.hour << ' ' << reading.time.minute << ' ' << reading.time.second;
            break;
        case Kind::Counter: out_ << reading.counter; break;
        case Kind::Sound:
            out_ << escapeText(reading.name) << ' ' << escapeText(reading.message);
            break;
        case Kind::File: break;
        }
        out_ << '\n';
    }

    void writeFile(const ReplayReading& reading) {
        if (reading.error != 0) {
            out_ << "file " << escapeText(reading.name) << " error " << reading.error << '\n';
            return;
        }
        const Bytes& content = contentOf(reading);
        const std::uint64_t contentHash = writeDataOnce(content);
        out_ << "file " << escapeText(reading.name) << " ok " << content.size() << ' '
             << hex16(contentHash) << '\n';
    }

    // Writes the data line of content unless one was written already; returns its hash.
    std::uint64_t writeDataOnce(const Bytes& content) {
        const std::uint64_t contentHash = fnv1a(content);
        const auto [written, isNew] = written_.try_emplace(contentHash, &content);
        if (isNew) {
            out_ << "data " << hex16(contentHash) << ' ' << encodeBase64(content) << '\n';
        } else if (*written->second != content) {
            fail("two different files read have the same hash");
        }
        return contentHash;
    }

    void check(const std::string& problem) const {
        if (!problem.empty()) fail(problem);
    }

    [[noreturn]] void fail(const std::string& problem) const {
        throw ReplayError("event " + std::to_string(stepNumber_) + ": " + problem);
    }

    std::ostream& out_;
    std::unordered_map<std::uint64_t, const Bytes*> written_; // data lines, by hash
    std::size_t stepNumber_ = 0;
    int version_ = ReplayVersion;
};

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
    return "a reading";
}

std::string describe(const ReplayReading& reading) {
    using Kind = ReplayReading::Kind;
    if (reading.kind == Kind::File) return "the file " + echoed(reading.name);
    if (reading.kind == Kind::Sound) return "the sound " + echoed(reading.name) + " failing";
    if (reading.kind == Kind::Reseed) return "a reseed with " + std::to_string(reading.seed);
    return describe(reading.kind);
}

} // namespace

bool ReplayReading::operator==(const ReplayReading& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Random: return value == other.value;
    case Kind::Reseed:
    case Kind::Seed: return seed == other.seed;
    case Kind::TimeOfDay:
        return time.hour == other.time.hour && time.minute == other.time.minute &&
               time.second == other.time.second;
    case Kind::Counter: return counter == other.counter;
    case Kind::File:
        return name == other.name && error == other.error &&
               (error != 0 || contentOf(*this) == contentOf(other));
    case Kind::Sound: return name == other.name && message == other.message;
    }
    return false;
}

Replay readReplay(std::istream& in) {
    return ReplayParser(in).parse();
}

Replay readReplayFile(const std::string& path) {
    const std::filesystem::path file = pathFromUtf8(path);
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored))
        throw ReplayError("cannot read replay " + path + ": it is a folder");
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError("cannot read replay " + path + ": " + systemReason(errno));
    return readReplay(in);
}

void writeReplay(std::ostream& out, const Replay& replay) {
    ReplayWriter(out).write(replay);
}

void saveReplayFile(const std::string& path, const Replay& replay) {
    try {
        writeFileWhole(pathFromUtf8(path),
                       [&replay](std::ostream& out) { writeReplay(out, replay); });
    } catch (const FileWriteError& error) {
        throw ReplayError("cannot write replay " + path + ": " + error.what());
    } catch (const ReplayError& error) {
        throw ReplayError("cannot write replay " + path + ": " + error.what());
    }
}

// ---- Recording ----

std::string replaySoundName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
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
    if (!replay_.steps.empty()) replay_.steps.back().readings.push_back(reading);
}

void ReplayRecorder::soundFailed(const std::string& path, const std::string& message) {
    ReplayReading failure = readingOf(ReplayReading::Kind::Sound);
    failure.name = path;
    failure.message = message;
    if (replay_.version >= FirstVersionWithoutFolders) {
        if (std::find(failedSounds_.begin(), failedSounds_.end(), path) == failedSounds_.end())
            failedSounds_.push_back(path);
        // The longest first, so that a path inside a longer one leaves that one whole.
        std::stable_sort(
            failedSounds_.begin(), failedSounds_.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        failure.name = replaySoundName(path);
        failure.message = withoutFolders(message);
    }
    reading(failure);
}

void ReplayRecorder::error(const std::string& message) {
    if (!replay_.steps.empty()) replay_.steps.back().errors.push_back(withoutFolders(message));
}

void ReplayRecorder::pace(int pace) {
    if (replay_.version < FirstVersionWithPace || replay_.steps.empty() || pace == lastPace_)
        return;
    replay_.steps.back().pace = pace;
    lastPace_ = pace;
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
        reading.content = std::make_shared<const Bytes>(bytes);
        recorder_.reading(reading);
        return bytes;
    } catch (const EInOutError& failure) {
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

// ---- Playback ----

std::string ReplayBeatCheck::check(const ReplayStep& step) {
    if (version_ < FirstVersionWithPace) return "";
    if (step.event.kind == FormEvent::Kind::Timer) {
        if (!schedule_.due(step.atMs)) {
            const int early = schedule_.waitMs(step.atMs);
            return early < 0 ? "the timer beat where the replay has it stopped"
                             : "the timer beat " + std::to_string(early) +
                                   " ms before it was due at the pace the replay has";
        }
        schedule_.fired(step.atMs);
    }
    if (step.pace) {
        TTimer paced;
        paced.Enabled = *step.pace > 0;
        paced.Interval = *step.pace;
        schedule_.update(&paced, step.atMs);
    }
    return "";
}

void ReplayPlayback::startStep(const ReplayStep& step) {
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
