// The replay file: what is written reads back equal, a damaged or hostile file is refused with
// the line it breaks on, saving replaces a file whole or not at all, and the services that record
// and play back hand the game the same answers in the same order.
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/replay/ReplayPlayback.h"
#include "core/services/DiskFiles.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>

namespace zarvok {
namespace {

namespace fs = std::filesystem;
using Kind = ReplayReading::Kind;
using Bytes = std::vector<std::uint8_t>;

// ---- Building replays ----

ReplayReading readingOf(Kind kind) {
    ReplayReading reading;
    reading.kind = kind;
    return reading;
}

// The value is taken unchecked, so the writer tests can build the 1.0 and the NaN that the file
// format refuses.
ReplayReading randomReading(double value) {
    ReplayReading reading = readingOf(Kind::Random);
    reading.value = value;
    return reading;
}

// Seed and Reseed readings both keep their number in the seed field, so the caller says which of
// the two is meant. A step holds them as two separate readings even when the numbers agree.
ReplayReading seedReading(Kind kind, std::uint64_t seed) {
    ReplayReading reading = readingOf(kind);
    reading.seed = seed;
    return reading;
}

// No range is checked here: the round trip needs second 60, which the format accepts, and the
// writer tests need hour -1, which it refuses.
ReplayReading timeReading(int hour, int minute, int second) {
    ReplayReading reading = readingOf(Kind::TimeOfDay);
    reading.time = TimeOfDay{hour, minute, second};
    return reading;
}

ReplayReading counterReading(std::int64_t counter) {
    ReplayReading reading = readingOf(Kind::Counter);
    reading.counter = counter;
    return reading;
}

// Each call makes a buffer of its own, even for bytes used before, so replays compare equal and
// data lines are shared only if the code under test goes by the bytes and not by the pointer. The
// view carries its length, so a NUL inside the bytes does not end them.
ReplayReading fileReading(const std::string& name, std::string_view bytes) {
    ReplayReading reading = readingOf(Kind::File);
    reading.name = name;
    reading.content = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    return reading;
}

// A file that could not be read has its name and error code alone. The wording is left out because
// playback makes it again from the code.
ReplayReading fileErrorReading(const std::string& name, int error) {
    ReplayReading reading = readingOf(Kind::File);
    reading.name = name;
    reading.error = error;
    return reading;
}

FormEvent eventOf(FormEvent::Kind kind) {
    FormEvent event;
    event.kind = kind;
    return event;
}

FormEvent keyEvent(std::uint16_t key) {
    FormEvent event = eventOf(FormEvent::Kind::Key);
    event.key = key;
    return event;
}

// Button and point are not checked, so that clicks the writer must refuse, such as button 9 or x
// -3, can be built.
FormEvent clickEvent(int button, int x, int y) {
    FormEvent event = eventOf(FormEvent::Kind::Click);
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}

// The step starts without errors or a picture, and callers add those afterwards. The order of the
// readings matters: playback hands them out in this order and the writer keeps it.
ReplayStep stepOf(const FormEvent& event, std::uint64_t atMs,
                  std::vector<ReplayReading> readings = {}) {
    ReplayStep step;
    step.event = event;
    step.atMs = atMs;
    step.readings = std::move(readings);
    return step;
}

// The length of 10 is needed because the eighth byte is NUL: without it the string would stop
// after 7 bytes. With the 6 bytes added behind, the content is 16 bytes long. If the first literal
// changes, its length must change with it.
const std::string LevelsBytes = std::string("15\r\n3\r\n\0\x1a\xff", 10) + "\xc3\xa9 end";

// A replay with every kind of record: every event, every reading, files read twice, an empty
// file, a file that could not be read, a sound that could not be opened, names and messages with
// spaces, '%', control characters and UTF-8, and steps with and without a picture.
Replay everyKindOfRecord() {
    Replay replay;
    // The extremes are chosen on purpose: the largest unsigned 64-bit seed, the smallest signed
    // 64-bit counter, and second 60, a leap second. The levels file is read twice here and once
    // more in the paint step, always with the same bytes, which lets a test count how often its
    // data is written.
    ReplayStep create = stepOf(
        eventOf(FormEvent::Kind::Create), 0,
        {seedReading(Kind::Seed, 18446744073709551615ull),
         seedReading(Kind::Reseed, 18446744073709551615ull),
         fileReading("ZARVOK!.TXT", LevelsBytes), fileReading("ZARVOK!.TXT", LevelsBytes),
         fileReading("niveaux é 100%.txt", ""), fileErrorReading("missing\tfile\n.txt", ENOENT),
         counterReading(std::numeric_limits<std::int64_t>::min()), timeReading(23, 59, 60)});
    // The empty message must survive as a message of its own, and the line end inside the second
    // one must not split its record in two.
    create.errors = {"File not found", "50% done\r\nnext line", "", "Fehler: Datei \"ü\""};
    create.picture = 0x0123456789abcdefull;
    replay.steps.push_back(create);
    ReplayStep paint = stepOf(eventOf(FormEvent::Kind::Paint), 15,
                              {fileReading("ZARVOK!.TXT", LevelsBytes), timeReading(0, 0, 0)});
    // A picture whose checksum is 0 is still a picture: it must read back as present and not as a
    // step without one.
    paint.picture = 0;
    replay.steps.push_back(paint);
    ReplayReading sound;
    sound.kind = Kind::Sound;
    sound.name = "be*gin\\ARROW 100%.WAV";
    sound.message = "Cannot open sound \"be*gin\\ARROW 100%.WAV\": Invalid filename";
    // This step has the same time as the paint before it: times may repeat, they only may not go
    // back. 65535 is the highest key the format takes.
    replay.steps.push_back(stepOf(keyEvent(65535), 15, {sound}));
    // Button 4 and coordinate 65535 are the highest allowed; one more of either is refused by the
    // damaged cases below. The step has no picture.
    replay.steps.push_back(stepOf(clickEvent(4, 65535, 0), 20));
    replay.steps.push_back(stepOf(eventOf(FormEvent::Kind::FocusLost), 21));
    // The random values cover the ends of the range from 0 up to 1: zero itself, the largest
    // double below 1, and the smallest double above 0. The values 0.1 and 1/3 have no exact binary
    // form, so they read back equal only if enough digits are written. The time is the largest the
    // field can hold, so no step could follow it with a later one.
    ReplayStep timer = stepOf(eventOf(FormEvent::Kind::Timer), 18446744073709551615ull,
                              {randomReading(0.0), randomReading(0.1),
                               randomReading(std::nextafter(1.0, 0.0)), randomReading(5e-324),
                               randomReading(1.0 / 3.0), counterReading(1'600'000'000'000)});
    timer.picture = 0xffffffffffffffffull;
    replay.steps.push_back(timer);
    return replay;
}

std::string written(const Replay& replay) {
    return replayText(replay);
}

// The explicit view picks reading from text in memory. The limit tests further down use the other
// way in, a ReplaySource that is asked for one block after another.
Replay readText(const std::string& text) {
    return readReplay(std::string_view(text));
}

// The message of the ReplayError reading text raises, or "(read)" when it reads.
std::string readFailure(const std::string& text) {
    // Only ReplayError counts as a refusal. Any other exception leaves this function and fails the
    // test that called it.
    try {
        readText(text);
        return "(read)";
    } catch (const ReplayError& error) {
        return error.what();
    }
}

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". For a part that starts with a line feed, as the data lines are counted,
// this makes no difference.
std::size_t countOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

// ---- Round trips ----

TEST(ReplayFile, EveryKindOfRecordReadsBackEqual) {
    const Replay replay = everyKindOfRecord();
    const std::string text = written(replay);
    EXPECT_EQ(readText(text), replay);
    // The writer always gives version 2 here, while the damaged cases below start from a version 1
    // header, so both versions the reader accepts are in use in these tests.
    EXPECT_TRUE(text.starts_with("zarvok-replay 2\n# Zarvok! replay: see docs/REPLAY.md\n"));
    EXPECT_TRUE(text.ends_with("\nend 6\n"));
    // Four files are read in the replay, three times the levels bytes and once an empty file,
    // which makes two distinct contents and so two data lines.
    EXPECT_EQ(countOf(text, "\ndata "), 2u) << "one data line per distinct content:\n" << text;
    // The replay does hold carriage returns and NULs, in an error message and in the levels bytes,
    // so finding none in the text shows that they were encoded.
    EXPECT_EQ(text.find('\r'), std::string::npos) << "control characters are escaped";
    EXPECT_EQ(text.find(std::string(1, '\0')), std::string::npos);
}

TEST(ReplayFile, WindowsLineEndsAndAByteOrderMarkReadAsWell) {
    const Replay replay = everyKindOfRecord();
    std::string text = written(replay);
    std::string crlf = "\xEF\xBB\xBF";
    // Turning each line feed into a pair is enough, because the written text has no carriage
    // return of its own, as the test above checks.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(readText(crlf), replay);
    // After the end line only comments and empty lines are allowed; a further record there is
    // refused, as one of the damaged cases shows.
    EXPECT_EQ(readText(text + "\n# a comment after the end\n\n"), replay);
    // The text ends with the line feed after "end 6", so dropping one character takes away just
    // that and leaves the end line whole.
    text.pop_back(); // no line end after the end line
    EXPECT_EQ(readText(text), replay);
}

// Binary mode keeps carriage returns and the byte 0x1a as they are on every system. A file that
// cannot be opened gives an empty string, which then fails the comparison it is used in.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder is fixed when the tests are built, and the document and the fuzzer's seed files are
// read from it at run time, so the source tree must still be there.
const fs::path SourceDir = fs::path(ZARVOK_SOURCE_DIR_PATH);

// The text of the last code block of docs/REPLAY.md: its example replay.
std::string documentedExample() {
    // The last fence closes the block and the one before it opens it. Both must be bare, three
    // backticks and a line feed: an opening fence with a language name would not match, and the
    // text would be cut from an earlier fence. The 4 added and taken off is the length of a fence
    // with its line feed. When no fence is found the text returned cannot equal a replay, so the
    // test fails with a readable reason.
    const std::string doc = bytesOf(SourceDir / "docs" / "REPLAY.md");
    const std::size_t close = doc.rfind("```\n");
    const std::size_t open = doc.rfind("```\n", close - 1);
    if (open == std::string::npos || close == std::string::npos) return "(no example)";
    return doc.substr(open + 4, close - open - 4);
}

// The replay the example of docs/REPLAY.md tells of.
Replay documentedReplay() {
    Replay replay;
    ReplayStep create = stepOf(eventOf(FormEvent::Kind::Create), 0,
                               {seedReading(Kind::Seed, 42), seedReading(Kind::Reseed, 42),
                                fileReading("ZARVOK!.TXT", "abc"), counterReading(1600000000000)});
    create.picture = 0xdeadbeefull;
    ReplayStep key = stepOf(keyEvent(13), 2400);
    // This is the only step here that sets a pace, so the documented example also fixes how a pace
    // is written.
    key.pace = 15;
    key.picture = 0x0c1d2e3f40516273ull;
    ReplayStep timer =
        stepOf(eventOf(FormEvent::Kind::Timer), 2415, {randomReading(0.25), randomReading(0.9)});
    timer.picture = 0x8899aabbccddeeffull;
    ReplayStep paint = stepOf(eventOf(FormEvent::Kind::Paint), 9000,
                              {fileErrorReading("ZARVOK!.TXT", 2), timeReading(14, 5, 59)});
    paint.errors = {"File not found"};
    paint.picture = 0x0123456789abcdefull;
    // The click stands between the timer at 2415 ms and the paint at 9000 ms, since the writer
    // refuses times that go back. It has no picture, so the example shows a step without one.
    replay.steps = {create, key, timer, stepOf(clickEvent(0, 470, 300), 5120), paint};
    return replay;
}

TEST(ReplayFile, IsWrittenAsTheDocumentedExampleShows) {
    // The comparison is exact to the byte, so a change to the writer's format, the replay built
    // above or the document's last code block needs the same change in the other two.
    EXPECT_EQ(written(documentedReplay()), documentedExample());
}

// The seed files of the replay fuzzer: the good ones read and read back, the bad- ones are
// refused, so the fuzzer starts from both sides of the line.
TEST(ReplayFile, TheFuzzersSeedFilesReadOrAreRefusedAsTheirNamesSay) {
    // The count guards against an empty folder, where the loop would check nothing and the test
    // would still pass. A folder that does not exist raises an error from the iterator instead.
    int files = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(SourceDir / "tests" / "fuzz" / "replay-corpus")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++files;
        const std::string failure = readFailure(bytesOf(entry.path()));
        // The name alone decides what is expected, so every file added to the folder must either
        // read as a replay or begin with "bad-".
        if (name.starts_with("bad-")) {
            EXPECT_NE(failure, "(read)");
        } else {
            EXPECT_EQ(failure, "(read)");
        }
    }
    EXPECT_GE(files, 4);
}

TEST(ReplayFile, ShortestRandomTextReadsBackToTheSameDouble) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    Replay replay;
    replay.steps.push_back(stepOf(eventOf(FormEvent::Kind::Timer), 0));
    for (int i = 0; i < 2000; ++i)
        replay.steps[0].readings.push_back(randomReading(uniform(generator)));
    // The doubles must be equal exactly, not nearly: a playback that drew a slightly different
    // number could take another turn.
    EXPECT_EQ(readText(written(replay)), replay);
}

// ---- Damaged and hostile files ----

constexpr std::string_view Head = "zarvok-replay 1\n";

// One input and the whole message it must be refused with, line number included. The first field
// only names the case in the test's output.
struct Damaged {
    const char* what;
    std::string text;
    std::string message;
};

// GoogleTest finds this function by the argument's type, so it must stay in the same namespace as
// Damaged. It prints the name alone, because some inputs are a million characters long or hold
// unprintable bytes.
void PrintTo(const Damaged& damaged, std::ostream* out) {
    *out << damaged.what;
}

class DamagedReplay : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedReplay, IsRefusedNamingTheLine) {
    // A text that is read after all gives "(read)", which matches no expected message, so a
    // missing refusal fails here too.
    EXPECT_EQ(readFailure(GetParam().text), GetParam().message);
}

std::string head(std::string_view rest) {
    return std::string(Head) + std::string(rest);
}

// These are 1,048,576 nines, far more than any integer type holds. The expected message quotes
// only the first few, so the reader must both refuse the number and shorten what it repeats.
const std::string MillionDigits(1 << 20, '9');
// The length must be given, since the first byte is NUL. The bytes hold no line feed, so they stay
// one line. The space after the fourth byte ends the first word, which is why the message quotes
// four bytes only, with the two control characters shown as question marks.
const std::string Garbage("\x00\xff\x13\x88 \x01\x02\x7f\x80", 9);

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        Damaged{"empty", "", "line 1: not a Zarvok! replay"},
        Damaged{"not a replay", "hello\nend 0\n", "line 1: not a Zarvok! replay"},
        Damaged{"garbage", Garbage + "\n" + Garbage, "line 1: not a Zarvok! replay"},
        Damaged{"a header of a million digits", "zarvok-replay " + MillionDigits,
                "line 1: not a Zarvok! replay"},
        Damaged{"another version", "zarvok-replay 3\nend 0\n",
                "line 1: replay version 3 is not supported (this game reads versions 1 to 2)"},
        Damaged{"version zero", "zarvok-replay 0\n",
                "line 1: replay version 0 is not supported (this game reads versions 1 to 2)"},
        Damaged{"truncated", head("event 0 create\nseed 1\n"),
                "line 4: the replay ends without its end line (it is truncated)"},
        Damaged{"header only", head(""),
                "line 2: the replay ends without its end line (it is truncated)"},
        Damaged{"garbage after the header", head(Garbage + "\nend 0\n"),
                "line 2: '?\xff?\x88' is not a record of a replay"},
        Damaged{"a counter of a million digits", head("event 0 create\ncounter " + MillionDigits),
                "line 3: the counter '999999999999999999999999...' is not a whole number in "
                "range"},
        Damaged{"a key beyond 65535", head("event 0 key 65536\nend 1\n"),
                "line 2: the key '65536' is not a whole number in range"},
        Damaged{"a negative time", head("event -1 paint\nend 1\n"),
                "line 2: the event time '-1' is not a whole number in range"},
        Damaged{"a button beyond 4", head("event 0 click 5 1 1\nend 1\n"),
                "line 2: the button 5 is not 0 to 4"},
        Damaged{"a point beyond 65535", head("event 0 click 1 65536 0\nend 1\n"),
                "line 2: the point 65536 0 is not within 0 to 65535"},
        Damaged{"a negative point", head("event 0 click 1 0 -1\nend 1\n"),
                "line 2: the point 0 -1 is not within 0 to 65535"},
        Damaged{"a click without its point", head("event 0 click 1\nend 1\n"),
                "line 2: a click needs a button and a point"},
        Damaged{"a paint with more", head("event 0 paint 3\nend 1\n"),
                "line 2: this event takes nothing after its kind"},
        Damaged{"an unknown event", head("event 0 resize\nend 1\n"),
                "line 2: 'resize' is not a kind of event"},
        Damaged{"two spaces", head("event  0 paint\nend 1\n"),
                "line 2: the event time '' is not a whole number in range"},
        Damaged{"time going back", head("event 10 paint\nevent 9 paint\nend 2\n"),
                "line 3: the event at 9 ms comes after one at 10 ms"},
        Damaged{"hour 24", head("event 0 paint\ntime 24 0 0\nend 1\n"),
                "line 3: the time 24 0 0 is not a time of day"},
        Damaged{"minute 60", head("event 0 paint\ntime 0 60 0\nend 1\n"),
                "line 3: the time 0 60 0 is not a time of day"},
        Damaged{"random NaN", head("event 0 timer\nrandom nan\nend 1\n"),
                "line 3: the random value 'nan' is not a number"},
        Damaged{"random infinite", head("event 0 timer\nrandom inf\nend 1\n"),
                "line 3: the random value 'inf' is not a number"},
        Damaged{"random in hex", head("event 0 timer\nrandom 0x1p-2\nend 1\n"),
                "line 3: the random value '0x1p-2' is not a number"},
        Damaged{"random beyond a double", head("event 0 timer\nrandom 1e999\nend 1\n"),
                "line 3: the random value '1e999' is not a number"},
        Damaged{"random 1", head("event 0 timer\nrandom 1\nend 1\n"),
                "line 3: the random value is not a number from 0 up to 1"},
        Damaged{"random below 0", head("event 0 timer\nrandom -0.5\nend 1\n"),
                "line 3: the random value is not a number from 0 up to 1"},
        Damaged{"random with more", head("event 0 timer\nrandom 0.5x\nend 1\n"),
                "line 3: the random value '0.5x' is not a number"},
        Damaged{"a data hash unknown",
                head("event 0 create\nfile a ok 3 e71fa2190541574b\nend 1\n"),
                "line 3: no data line before it has the hash 'e71fa2190541574b'"},
        Damaged{"a size that differs",
                head("event 0 create\ndata e71fa2190541574b YWJj\nfile a ok 4 e71fa2190541574b\n"
                     "end 1\n"),
                "line 4: the file is said to be 4 bytes, its data has 3"},
        Damaged{"data that does not match its hash", head("data e71fa2190541574b YWJk\nend 0\n"),
                "line 2: the data does not match its hash"},
        Damaged{"data that is not base64", head("data e71fa2190541574b YW*j\nend 0\n"),
                "line 2: the data is not base64"},
        Damaged{"a hash that is not hex", head("data e71fa2190541574 YWJj\nend 0\n"),
                "line 2: the checksum 'e71fa2190541574' is not 16 hex digits"},
        Damaged{"a file error 0", head("event 0 create\nfile a error 0\nend 1\n"),
                "line 3: the error code 0 is not an error"},
        Damaged{"a file neither ok nor error", head("event 0 create\nfile a lost\nend 1\n"),
                "line 3: a file needs a name and 'ok SIZE HASH' or 'error CODE'"},
        Damaged{"a sound without its message", head("event 0 key 13\nsound ARROW.WAV\nend 1\n"),
                "line 3: a sound needs a name and the message its failure gave"},
        Damaged{"a bad escape", head("event 0 create\nerror 50%\nend 1\n"),
                "line 3: the message has a '%' without two hex digits"},
        Damaged{"a reading before an event", head("random 0.5\nevent 0 timer\nend 1\n"),
                "line 2: a random reading comes before the first event"},
        Damaged{"an error before an event", head("# note\nerror boom\nend 0\n"),
                "line 3: an error comes before the first event"},
        Damaged{"a picture before an event", head("picture 0000000000000000\nend 0\n"),
                "line 2: a picture comes before the first event"},
        Damaged{"two pictures",
                head("event 0 paint\npicture 0000000000000001\n"
                     "picture 0000000000000002\nend 1\n"),
                "line 4: the event has a picture already"},
        Damaged{"an end count too high", head("event 0 paint\nend 2\n"),
                "line 3: the end line counts 2 events, the replay has 1"},
        Damaged{"an end count too low", head("event 0 paint\nevent 1 paint\nend 1\n"),
                "line 4: the end line counts 1 events, the replay has 2"},
        Damaged{"more after the end", head("event 0 paint\nend 1\nevent 2 paint\n"),
                "line 4: there is more after the end line"}));

// A source that never ends: its first text, then one pattern again and again, as a device or a
// pipe may give. It holds one copy of each, so no test allocates anything near the limits.
class EndlessSource {
  public:
    // The block is made of whole copies of the pattern, so starting it again from the top never
    // breaks a line in the middle. A pattern of 1001 bytes is copied 66 times, to 66,066 bytes,
    // the first length that reaches 65,536. The pattern must not be empty, or the loop would not
    // end.
    EndlessSource(std::string first, const std::string& pattern) : first_(std::move(first)) {
        while (repeated_.size() < 64 * 1024) repeated_ += pattern;
    }

    // Gives at most the rest of the current block, so a call may return fewer bytes than asked
    // for, and the reader has to cope with that. As long as size is not zero the result is not
    // zero either, so the stream never appears to end.
    std::size_t operator()(char* buffer, std::size_t size) {
        const std::string& block = inFirst_ ? first_ : repeated_;
        if (at_ == block.size()) {
            // The first text is used up, or the repeated block is at its end: both go on at the
            // start of the repeated block. The call below goes only one level deep, because that
            // block is never empty. An empty first text passes straight through here.
            inFirst_ = false;
            at_ = 0;
            return (*this)(buffer, size);
        }
        const std::size_t taken = std::min(size, block.size() - at_);
        std::copy_n(block.data() + at_, taken, buffer);
        at_ += taken;
        return taken;
    }

  private:
    std::string first_;
    std::string repeated_;
    // Turns false once and stays so, which is why the first text is given a single time.
    bool inFirst_ = true;
    // The offset of the next byte in whichever block is current; it goes back to 0 when a block is
    // used up.
    std::size_t at_ = 0;
};

std::string endlessFailure(const std::string& first, const std::string& pattern) {
    try {
        readReplay(ReplaySource(EndlessSource(first, pattern)));
        return "(read)";
    } catch (const ReplayError& error) {
        return error.what();
    }
}

TEST(ReplayLimits, AnEndlessStreamIsReadNoFurtherThanTheLimit) {
    // The pattern is a comment line of 1001 bytes. Comments are no records and these lines are
    // short, so neither of the other two limits is reached first and only the total size can stop
    // the reading.
    EXPECT_EQ(endlessFailure(head("event 0 paint\n"), "#" + std::string(999, 'x') + "\n"),
              "the replay is larger than 256 MB");
}

TEST(ReplayLimits, AnEndlessLineIsCutShort) {
    // The pattern has no line feed, so the third line, after the header and the event, never ends.
    // The limit's number is left out of the check, which lets it change without touching this
    // test.
    const std::string message = endlessFailure(head("event 0 paint\n"), "7");
    EXPECT_TRUE(message.starts_with("line 3: the line is longer than ")) << message;
    EXPECT_TRUE(message.ends_with(" bytes")) << message;
}

TEST(ReplayLimits, EndlessRecordsAreCountedEvenWhenTheyHoldNothingNew) {
    EXPECT_EQ(endlessFailure(head("event 0 paint\n"), "data af63fc4c860222ec QQ==\n"),
              "line " + std::to_string(MaxReplayRecords + 2) + ": the replay holds more than " +
                  std::to_string(MaxReplayRecords) + " records");
}

// ---- Replays the writer refuses, since they would not read back ----

struct Unwritable {
    const char* what;
    // The step under test. It is written as the second of two, so its faults are reported for
    // event 2.
    ReplayStep step;
    std::string message;
};

void PrintTo(const Unwritable& unwritable, std::ostream* out) {
    *out << unwritable.what;
}

class UnwritableReplay : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableReplay, IsRefusedNamingTheEvent) {
    Replay replay;
    // A valid first step at 10 ms. It gives the time that a second step at 9 ms goes back from,
    // and the other cases use 10 ms as well, so that their time is no fault.
    replay.steps.push_back(stepOf(eventOf(FormEvent::Kind::Paint), 10));
    replay.steps.push_back(GetParam().step);
    try {
        const std::string text = replayText(replay);
        // Showing the text tells which record was let through.
        ADD_FAILURE() << "written:\n" << text;
    } catch (const ReplayError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The words are those the reader uses for the same faults, with the event's number in place of a
// line. The 5 in the first case is the value of the Close kind, so a new kind put before it in the
// enumeration changes that message.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableReplay,
    ::testing::Values(
        Unwritable{"a close", stepOf(eventOf(FormEvent::Kind::Close), 10),
                   "event 2: an event of kind 5 is never recorded"},
        Unwritable{"a click left of the picture", stepOf(clickEvent(1, -3, 5), 10),
                   "event 2: the point -3 5 is not within 0 to 65535"},
        Unwritable{"a button 9", stepOf(clickEvent(9, 3, 5), 10),
                   "event 2: the button 9 is not 0 to 4"},
        Unwritable{"time going back", stepOf(eventOf(FormEvent::Kind::Timer), 9),
                   "event 2: its time goes back"},
        Unwritable{"random 1", stepOf(eventOf(FormEvent::Kind::Timer), 10, {randomReading(1.0)}),
                   "event 2: the random value is not a number from 0 up to 1"},
        Unwritable{"random NaN",
                   stepOf(eventOf(FormEvent::Kind::Timer), 10, {randomReading(std::nan(""))}),
                   "event 2: the random value is not a number from 0 up to 1"},
        Unwritable{"hour -1", stepOf(eventOf(FormEvent::Kind::Timer), 10, {timeReading(-1, 0, 0)}),
                   "event 2: the time -1 0 0 is not a time of day"},
        Unwritable{"a negative error code",
                   stepOf(eventOf(FormEvent::Kind::Create), 10, {fileErrorReading("a", -2)}),
                   "event 2: the error code -2 is below 1"}));

// ---- Files ----

// A new empty folder, removed with what it holds at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::random_device entropy;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        path_ = fs::temp_directory_path() / ("zarvok-replay-" + std::to_string(entropy()));
        fs::create_directories(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The owner's rights come back first, because a test may have made the folder read-only,
        // and then nothing inside it could be removed. Both calls take an error code rather than
        // throw, since an exception leaving a destructor would end the whole test program.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the first object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return path_; }
    // The result is UTF-8 text, as the functions under test take their paths; tests that go to the
    // file directly use path() instead.
    std::string utf8(const std::string& name) const { return utf8Path(path_ / pathFromUtf8(name)); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_))
            found.push_back(utf8Path(entry.path().filename()));
        // The order in which a folder lists its files is not specified, so the names are sorted to
        // be compared with a fixed list.
        std::sort(found.begin(), found.end());
        return found;
    }

  private:
    fs::path path_;
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Binary mode writes the bytes unchanged, and a file that was there is emptied first. The
    // stream closes when the function returns, so a read right after it sees all the bytes.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The message of the ReplayError that saving raises, or "(saved)" when it succeeds; any other
// exception fails the test.
std::string saveFailure(const std::string& path, const Replay& replay) {
    try {
        saveReplayFile(path, replay);
        return "(saved)";
    } catch (const ReplayError& error) {
        return error.what();
    }
}

std::string reason(int errorCode) {
    // The system's own wording differs between platforms, so the expected messages are built from
    // the error code and not spelled out.
    return std::generic_category().message(errorCode);
}

// Much longer than the new replay, so a save that wrote over the old bytes without cutting the
// file would leave some of them behind and be noticed.
const std::string OldBytes = "an older replay, longer than the new one " + std::string(100000, 'x');

TEST(ReplaySave, ReplacesAnOldFileWholeAndLeavesNothingElse) {
    const TemporaryFolder folder;
    const std::string path = folder.utf8("game.replay");
    writeBytes(folder.path() / "game.replay", OldBytes);
    const Replay replay = everyKindOfRecord();
    saveReplayFile(path, replay);
    EXPECT_EQ(bytesOf(folder.path() / "game.replay"), written(replay));
    EXPECT_EQ(readReplayFile(path), replay);
    // A temporary file left over from the save would show up as a second name.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"game.replay"});
}

TEST(ReplaySave, AUtf8NameIsThatName) {
    const TemporaryFolder folder;
    const std::string path = folder.utf8("répétition.txt");
    const Replay replay = everyKindOfRecord();
    saveReplayFile(path, replay);
    // The name is built here from a u8 literal, apart from the game's own conversion. If that
    // conversion were wrong in the same way for saving and for reading, the read below would still
    // succeed, but this check would not.
    EXPECT_TRUE(fs::exists(folder.path() / fs::path(u8"répétition.txt")));
    EXPECT_EQ(readReplayFile(path), replay);
}

// Every failure leaves the old file as it was, and no temporary file beside it.
TEST(ReplaySave, AReplayItCannotWriteLeavesTheOldFileWhole) {
    const TemporaryFolder folder;
    writeBytes(folder.path() / "game.replay", OldBytes);
    Replay unwritable = everyKindOfRecord();
    // The fault is put into the last of the six steps, after five that can be written, so a save
    // that wrote to the old file as it went along would already have damaged it.
    unwritable.steps.back().event = clickEvent(1, -1, 0);
    const std::string path = folder.utf8("game.replay");
    EXPECT_EQ(saveFailure(path, unwritable),
              "cannot write replay " + path + ": event 6: the point -1 0 is not within 0 to 65535");
    EXPECT_EQ(bytesOf(folder.path() / "game.replay"), OldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"game.replay"});
}

TEST(ReplaySave, AFolderThatIsMissingOrAFileInTheWayIsSaidSo) {
    const TemporaryFolder folder;
    // The folder in the path does not exist, and saving must not create it; the list of names at
    // the end of the test shows that it did not.
    const std::string missing = folder.utf8("no such folder/game.replay");
    EXPECT_EQ(saveFailure(missing, everyKindOfRecord()),
              "cannot write replay " + missing + ": " + reason(ENOENT));
    fs::create_directory(folder.path() / "a folder");
    // With a file inside, the folder cannot simply be removed to make room, and the file's bytes
    // show that it was left alone.
    writeBytes(folder.path() / "a folder" / "inside", "kept");
    const std::string aFolder = folder.utf8("a folder");
    // Only the start is compared, because the reason for this failure depends on the system.
    EXPECT_TRUE(saveFailure(aFolder, everyKindOfRecord())
                    .starts_with("cannot write replay " + aFolder + ": "));
    EXPECT_EQ(bytesOf(folder.path() / "a folder" / "inside"), "kept");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a folder"});
}

#ifndef _WIN32
TEST(ReplaySave, AFolderThatCannotBeWrittenLeavesTheOldFileWhole) {
    const TemporaryFolder folder;
    writeBytes(folder.path() / "game.replay", OldBytes);
    // Read and search rights for everyone, but no right to write: no new entry can be made in the
    // folder. The old file has to be written before this, for the same reason.
    fs::permissions(folder.path(), fs::perms(0555));
    // Root writes into a read-only folder all the same: the save runs with an ordinary user's
    // rights, given back before the folder goes.
    const test::ReadsAsOrdinaryUser ordinaryUser;
    // A reason given here means that the rights could not be lowered. The folder would then still
    // be writable for root, and the save would succeed, so the test is skipped.
    if (!ordinaryUser.why().empty()) GTEST_SKIP() << ordinaryUser.why();
    const std::string path = folder.utf8("game.replay");
    EXPECT_EQ(saveFailure(path, everyKindOfRecord()),
              "cannot write replay " + path + ": " + reason(EACCES));
    EXPECT_EQ(bytesOf(folder.path() / "game.replay"), OldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"game.replay"});
}
#endif

TEST(ReplayRead, AFileThatCannotBeOpenedIsSaidSo) {
    const TemporaryFolder folder;
    const std::string missing = folder.utf8("none.replay");
    const std::string aFolder = utf8Path(folder.path());
    // The missing file is told with the system's reason, the folder with words of its own, since
    // opening a folder for reading does not fail on every system. Both halves of each pair must be
    // strings, so that the two pairs have one type and can stand in one list.
    for (const auto& [path, message] :
         {std::pair{missing, "cannot read replay " + missing + ": " + reason(ENOENT)},
          std::pair{aFolder, "cannot read replay " + aFolder + ": it is a folder"}}) {
        try {
            readReplayFile(path);
            ADD_FAILURE() << path << " read";
        } catch (const ReplayError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

// ---- Recording ----

// A clock and a random source that count up, so each answer differs from the last.
class CountingClock final : public Clock {
  public:
    // All three methods draw on the same count, so an answer shows its place among all the clock's
    // calls: a seed asked for first is 1000, a time asked for next has second 2, and a counter
    // sample after that is -3. The negative sample also checks that the sign is kept.
    TimeOfDay localTimeOfDay() override { return TimeOfDay{1, 2, ++ticks}; }
    std::uint64_t seedFromClock() override { return std::uint64_t(++ticks) * 1000; }
    std::int64_t pacingCounterSample() override { return -++ticks; }
    int ticks = 0;
};

class CountingRandom final : public RandomSource {
  public:
    // Eighths are exact in binary, so the tests can compare them with plain equality. The eighth
    // draw would be 1.0, which a replay cannot hold, so a recorded test may draw at most seven.
    double next() override { return ++draws / 8.0; }
    // The seeds are only noted and the draws count on regardless, so a test can see that a reseed
    // reached the real source.
    void reseed(std::uint64_t seed) override { seeds.push_back(seed); }
    int draws = 0;
    std::vector<std::uint64_t> seeds;
};

// The message and code of the EInOutError a read raises.
std::pair<std::string, int> readError(FileSource& files, const std::string& path) {
    // Works on any file source, so the disk, the recorder around it and the playback can be asked
    // the same question and their answers compared. A read that succeeds gives code 0.
    try {
        files.read(path);
    } catch (const EInOutError& error) {
        return {error.what(), error.ErrorCode};
    }
    return {"(read)", 0};
}

// Records the services of a clock, a random source and the disk in a temporary folder.
class RecordingServices : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    CountingClock realClock;
    CountingRandom realRandom;
    DiskFiles disk;
    ReplayRecorder recorder;
    // The recording services are built from the real ones and the recorder, so they must be
    // declared after them: members are created in the order of their declaration and destroyed in
    // reverse.
    RecordingClock clock{realClock, recorder};
    RecordingRandom random{realRandom, recorder};
    RecordingFiles files{disk, recorder};
};

TEST_F(RecordingServices, PassTheRealAnswersOnAndRecordThemInOrder) {
    writeBytes(folder.path() / "ZARVOK!.TXT", LevelsBytes);
    const std::string levels = folder.utf8("ZARVOK!.TXT");
    const std::string missing = folder.utf8("missing.txt");

    // This draw still uses up 1/8 from the real source, which is why the first recorded number
    // further down is 2/8.
    EXPECT_EQ(random.next(), 1 / 8.0) << "before the first step: passed on, not recorded";
    recorder.beginStep(eventOf(FormEvent::Kind::Create), 0);
    EXPECT_EQ(clock.seedFromClock(), 1000u);
    random.reseed(1000);
    EXPECT_EQ(realRandom.seeds, std::vector<std::uint64_t>{1000});
    EXPECT_EQ(files.read(levels), Bytes(LevelsBytes.begin(), LevelsBytes.end()));
    // The disk is asked directly first, so the expected code is whatever this system gives and the
    // recorder can be held to the same message and code.
    const std::pair<std::string, int> diskError = readError(disk, missing);
    EXPECT_EQ(readError(files, missing), diskError) << "the real error, raised again";
    // Errors and pictures belong to the step begun last, so both must come before the next
    // beginStep.
    recorder.error("File not found");
    recorder.picture(99);
    recorder.beginStep(eventOf(FormEvent::Kind::Timer), 15);
    EXPECT_EQ(clock.localTimeOfDay().second, 2);
    EXPECT_EQ(clock.pacingCounterSample(), -3);
    EXPECT_EQ(random.next(), 2 / 8.0);

    // The seed taken from the clock and the reseed that uses it are two readings, though their
    // number is the same. Files are recorded under the name the game asked for, here the whole
    // path.
    ReplayStep create =
        stepOf(eventOf(FormEvent::Kind::Create), 0,
               {seedReading(Kind::Seed, 1000), seedReading(Kind::Reseed, 1000),
                fileReading(levels, LevelsBytes), fileErrorReading(missing, diskError.second)});
    create.errors = {"File not found"};
    create.picture = 99;
    Replay expected;
    expected.steps = {create,
                      stepOf(eventOf(FormEvent::Kind::Timer), 15,
                             {timeReading(1, 2, 2), counterReading(-3), randomReading(2 / 8.0)})};
    EXPECT_EQ(recorder.replay(), expected);
}

TEST_F(RecordingServices, ErrorsAndPicturesBeforeTheFirstStepAreDropped) {
    recorder.error("early");
    recorder.picture(1);
    // The answer itself is not looked at: the call only has to leave no reading behind, since
    // there is no step to put it in.
    clock.localTimeOfDay();
    EXPECT_EQ(recorder.replay(), Replay{});
}

// What was recorded, saved and read back, is what playback hands the game: the same answers,
// and the same error for a file the disk could not read.
TEST_F(RecordingServices, ARecordingSavedAndReadBackPlaysTheSameAnswers) {
    writeBytes(folder.path() / "ZARVOK!.TXT", LevelsBytes);
    fs::create_directory(folder.path() / "a folder");
    const std::string levels = folder.utf8("ZARVOK!.TXT");
    const std::string missing = folder.utf8("missing.txt");
    const std::string aFolder = folder.utf8("a folder");
    recorder.beginStep(eventOf(FormEvent::Kind::Paint), 3);
    files.read(levels);
    const std::pair<std::string, int> missingError = readError(files, missing);
    // Reading a folder fails in another way than reading a missing file, so two different errors
    // go through the recording.
    const std::pair<std::string, int> folderError = readError(files, aFolder);
    const double drawn = random.next();
    const TimeOfDay time = clock.localTimeOfDay();

    // Going through the file, and not handing the recorder's replay to the playback directly, also
    // checks that nothing the playback needs is lost in the text.
    saveReplayFile(folder.utf8("game.replay"), recorder.replay());
    const Replay replay = readReplayFile(folder.utf8("game.replay"));
    ReplayPlayback playback;
    playback.startStep(replay.steps.at(0));
    EXPECT_EQ(playback.read(levels), Bytes(LevelsBytes.begin(), LevelsBytes.end()));
    // The file holds only the error's code, so an equal message shows that the playback words that
    // code as the disk did.
    EXPECT_EQ(readError(playback, missing), missingError);
    EXPECT_EQ(missingError.first, "File not found");
    EXPECT_EQ(readError(playback, aFolder), folderError);
    // Two readings are still left, the random number and the time. They must be asked for in the
    // order they were recorded.
    EXPECT_FALSE(playback.stepFinished());
    EXPECT_EQ(playback.next(), drawn);
    // The counting clock always gives the same hour and minute, so the second is the only part
    // that tells one answer from another.
    EXPECT_EQ(playback.localTimeOfDay().second, time.second);
    EXPECT_TRUE(playback.stepFinished());
}

// ---- Playback ----

TEST(ReplayPlayback, HandsOutEachStepsAnswersInOrder) {
    const ReplayStep first =
        stepOf(eventOf(FormEvent::Kind::Create), 0,
               {seedReading(Kind::Seed, 77), seedReading(Kind::Reseed, 77), timeReading(9, 8, 7),
                counterReading(123), fileReading("a.txt", "abc"), randomReading(0.5)});
    const ReplayStep second = stepOf(eventOf(FormEvent::Kind::Timer), 15, {randomReading(0.75)});
    ReplayPlayback playback;
    EXPECT_TRUE(playback.stepFinished()) << "no step yet";
    playback.startStep(first);
    EXPECT_FALSE(playback.stepFinished());
    EXPECT_EQ(playback.seedFromClock(), 77u);
    // A reseed has no answer, yet it uses up a reading and its seed is compared with the recorded
    // one. Without this call the time of day below would meet the reseed and raise a mismatch.
    playback.reseed(77);
    const TimeOfDay time = playback.localTimeOfDay();
    EXPECT_EQ(std::vector<int>({time.hour, time.minute, time.second}), std::vector<int>({9, 8, 7}));
    EXPECT_EQ(playback.pacingCounterSample(), 123);
    EXPECT_EQ(playback.read("a.txt"), Bytes({'a', 'b', 'c'}));
    EXPECT_FALSE(playback.stepFinished());
    EXPECT_EQ(playback.next(), 0.5);
    EXPECT_TRUE(playback.stepFinished());
    // The first step is used up at this point, and starting the second makes the playback
    // unfinished again, with only that step's readings to give.
    playback.startStep(second);
    EXPECT_FALSE(playback.stepFinished());
    EXPECT_EQ(playback.next(), 0.75);
    EXPECT_TRUE(playback.stepFinished());
}

struct Mismatch {
    const char* what;
    std::vector<ReplayReading> recorded;
    // The calls the game would make, run against a playback whose step holds just the recorded
    // readings. The last of them must be the one that raises the mismatch.
    std::function<void(ReplayPlayback&)> ask;
    std::string message;
};

void PrintTo(const Mismatch& mismatch, std::ostream* out) {
    *out << mismatch.what;
}

class PlaybackMismatch : public ::testing::TestWithParam<Mismatch> {};

TEST_P(PlaybackMismatch, IsRaisedSayingWhatTheGameAskedFor) {
    // The kind of event plays no part: the playback compares the calls with the step's readings
    // alone.
    const ReplayStep step = stepOf(eventOf(FormEvent::Kind::Timer), 0, GetParam().recorded);
    ReplayPlayback playback;
    playback.startStep(step);
    try {
        GetParam().ask(playback);
        ADD_FAILURE() << "answered";
    } catch (const ReplayMismatch& mismatch) {
        EXPECT_EQ(std::string(mismatch.what()), GetParam().message);
    }
}

// The kind is compared first, and then the message names the two kinds only, as with a file asked
// for where a counter is. When the kinds agree, the file's name or the seed is compared, and the
// message gives both values.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackMismatch,
    ::testing::Values(
        Mismatch{"another kind",
                 {timeReading(1, 2, 3)},
                 [](ReplayPlayback& p) { p.next(); },
                 "the game asked for a random number where the replay has the time of day"},
        Mismatch{"nothing left",
                 {},
                 [](ReplayPlayback& p) { p.localTimeOfDay(); },
                 "the game asked for the time of day where the replay has nothing more for this "
                 "event"},
        Mismatch{"one call too many",
                 {seedReading(Kind::Seed, 5)},
                 [](ReplayPlayback& p) {
                     // The first call uses up the only reading and succeeds; the second finds none
                     // left.
                     p.seedFromClock();
                     p.seedFromClock();
                 },
                 "the game asked for a seed from the clock where the replay has nothing more "
                 "for this event"},
        Mismatch{"another file",
                 {fileReading("a.txt", "")},
                 [](ReplayPlayback& p) { p.read("b.txt"); },
                 "the game asked for the file 'b.txt' where the replay has the file 'a.txt'"},
        Mismatch{"a file where a counter is",
                 {counterReading(1)},
                 [](ReplayPlayback& p) { p.read("b.txt"); },
                 "the game asked for a file where the replay has the pacing counter"},
        Mismatch{"another seed",
                 {seedReading(Kind::Reseed, 5)},
                 [](ReplayPlayback& p) { p.reseed(7); },
                 "the game asked for a reseed with 7 where the replay has a reseed with 5"},
        Mismatch{"a reseed where a random number is",
                 {randomReading(0.5)},
                 [](ReplayPlayback& p) { p.reseed(7); },
                 "the game asked for a reseed where the replay has a random number"}));

TEST(ReplayPlayback, AskedOutsideAStepRaisesAMismatch) {
    ReplayPlayback playback;
    try {
        // No step was ever started, which has a message of its own, apart from that of a step
        // whose readings are used up.
        playback.pacingCounterSample();
        ADD_FAILURE() << "answered";
    } catch (const ReplayMismatch& mismatch) {
        EXPECT_EQ(std::string(mismatch.what()),
                  "the game asked for the pacing counter outside a recorded event");
    }
}

} // namespace
} // namespace zarvok
