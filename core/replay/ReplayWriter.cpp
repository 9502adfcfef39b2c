/*
 * Turns a replay into its text form and saves it to a file. The text is a heading with the
 * version, then for each step an event line followed by its readings, errors, pace and picture,
 * and last a count of the steps. Values are checked on the way, and the first bad one ends the
 * writing with a ReplayError. The content of a file read goes into a data line of its own, which
 * file lines name by hash.
 */
#include "core/files/Base64.h"
#include "core/files/DecimalText.h"
#include "core/files/FilePath.h"
#include "core/files/WholeFileWrite.h"
#include "core/replay/Replay.h"
#include "core/replay/ReplayRecords.h"

#include <charconv>
#include <concepts>
#include <string_view>
#include <unordered_map>

namespace zarvok {

using namespace replay;

namespace {

// A replay's text as it is written: pieces of text and whole numbers appended to a string.
class TextAppender {
  public:
    explicit TextAppender(std::string& text) : text_(text) {}

    TextAppender& operator<<(std::string_view piece) {
        text_ += piece;
        return *this;
    }
    TextAppender& operator<<(char piece) {
        text_ += piece;
        return *this;
    }
    template <std::integral Number> TextAppender& operator<<(Number value) {
        // 24 characters hold any 64-bit number, which takes at most 20 with its sign, so the
        // result of to_chars needs no test for overflow.
        char digits[24];
        text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        return *this;
    }

  private:
    std::string& text_;
};

// Writes one replay, appending to the caller's string. The version, the step number and the data
// lines already written are kept between calls, so a writer serves a single call of write. A
// failure leaves the string with the lines written so far.
class ReplayWriter {
  public:
    explicit ReplayWriter(std::string& out) : out_(out) {}

    void write(const Replay& replay) {
        if (replay.version < OldestReplayVersion || replay.version > ReplayVersion)
            throw ReplayError("replay version " + std::to_string(replay.version) +
                              " cannot be written");
        version_ = replay.version;
        out_ << Magic << ' ' << replay.version << "\n# Zarvok! replay: see docs/REPLAY.md\n";
        std::uint64_t lastMs = 0;
        for (std::size_t index = 0; index < replay.steps.size(); ++index) {
            const ReplayStep& step = replay.steps[index];
            // Set before the step's first check, so that fail names the right event; messages
            // count from 1.
            stepNumber_ = index + 1;
            // Steps may share a time but not go back: 100, 100, 250 passes, while 100, 90 fails at
            // event 2.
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
        // A pace in a version 1 replay is refused rather than dropped, so that the text never
        // holds less than the replay without notice.
        if (version_ < FirstVersionWithPace) fail(std::string(NoPaceInVersion1));
        check(paceProblem(pace));
        out_ << "pace " << pace << '\n';
    }

    void writeReading(const ReplayReading& reading) {
        using Kind = ReplayReading::Kind;
        check(readingProblem(reading));
        // Files leave before any text is put out, since writeFile may first need a whole data
        // line, which must not land in the middle of a started one.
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
        // A failed read keeps only its error number and needs no data line: "a b.txt" with error 2
        // gives "file a%20b.txt error 2".
        if (reading.error != 0) {
            out_ << "file " << escapeText(reading.name) << " error " << reading.error << '\n';
            return;
        }
        const Bytes& content = contentOf(reading);
        // This call comes before the file line, so a data line stands ahead of the first file line
        // that names its hash.
        const std::uint64_t contentHash = writeDataOnce(content);
        out_ << "file " << escapeText(reading.name) << " ok " << content.size() << ' '
             << hex16(contentHash) << '\n';
    }

    // Writes the data line of content unless one was written already; returns its hash.
    std::uint64_t writeDataOnce(const Bytes& content) {
        const std::uint64_t contentHash = fnv1a(content);
        // try_emplace adds the content only when its hash is new; otherwise it gives the earlier
        // content, which is then compared byte for byte. A file read twice unchanged thus has one
        // data line and two file lines.
        const auto [written, isNew] = written_.try_emplace(contentHash, &content);
        if (isNew) {
            out_ << "data " << hex16(contentHash) << ' '
                 << encodeBase64(content, Base64Style::Padded) << '\n';
        } else if (*written->second != content) {
            // File lines tell contents apart by hash alone, so a second content under the same
            // hash could not be named.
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

    TextAppender out_;
    // These point at the readings' own content, not at copies, so the replay must stay unchanged
    // while it is written.
    std::unordered_map<std::uint64_t, const Bytes*> written_; // data lines, by hash
    std::size_t stepNumber_ = 0;
    int version_ = ReplayVersion;
};

} // namespace

std::string replayText(const Replay& replay) {
    std::string text;
    ReplayWriter(text).write(replay);
    return text;
}

// The whole text is built before writeFileWhole is called, so a replay that is refused never
// touches the file. Both kinds of error leave as a ReplayError that names the path.
void saveReplayFile(const std::string& path, const Replay& replay) {
    try {
        writeFileWhole(pathFromUtf8(path), replayText(replay));
    } catch (const FileWriteError& error) {
        throw ReplayError("cannot write replay " + path + ": " + error.what());
    } catch (const ReplayError& error) {
        throw ReplayError("cannot write replay " + path + ": " + error.what());
    }
}

} // namespace zarvok
