// Level codes: every shipped level and odd files come back as files the game reads as the
// original, one level takes at most 80 characters, and no damaged code gives a file.
#include "levels/LevelsShareCode.h"

#include "core/files/ShareCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zarvok {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds levels files as text, turns them into share codes with makeLevelsShareCode, reads the
// codes back with readLevelsShareCode and compares what both files mean through sharedLevelsOf.
// The text comes from small builders: settingsText writes the head, levels or a literal adds the
// rows, and bytesOf turns the result into the bytes the functions take. Most checks of good codes
// go through expectRoundTrip; the tests of refusals compare exact messages or ask that the file
// stays empty. Levels are numbered from 1, and AllLevels stands for the whole file.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes shippedFile() {
    // Binary mode keeps the line ends as they are on disk. If the file cannot be opened, the
    // result is simply empty, so the callers have to check for that.
    std::ifstream file(std::filesystem::path(ZARVOK_GAME_DIR_PATH) / "ZARVOK!.TXT",
                       std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Labels and values alternate, one to a line, and the last line is the heading before the levels:
// 13 lines in all. The arguments stand in file order, so a case that changes a later value must
// spell out the earlier ones too.
std::string settingsText(const std::string& tick = "15", const std::string& fire = "0.95",
                         const std::string& bonus = "100", const std::string& hits = "2",
                         const std::string& lives = "3") {
    return "Timer\n" + tick + "\nFire\n" + fire + "\nBonus\n" + bonus + "\nHits\n" + hits +
           "\nLives\n" + lives + "\nUnused\n0\nLevels\n";
}

// Eleven rows of eleven cells. With its newline each row takes 12 characters, and the tests below
// cut this text at 24 and at 120, so a change of the row length breaks them. The level is its own
// mirror image from left to right.
const char* const Rows = "30000000003\n"
                         "00000000000\n"
                         "01110001110\n"
                         "00000000000\n"
                         "00010001000\n"
                         "00000000000\n"
                         "00010001000\n"
                         "00000000000\n"
                         "00000000000\n"
                         "00000000000\n"
                         "00000200000\n";
// The same size as Rows but without its left-right symmetry, so a code that relied on mirrored
// halves would not bring this level back.
const char* const Lopsided = "31000000000\n"
                             "00000000000\n"
                             "00000000001\n"
                             "00000000000\n"
                             "01000000000\n"
                             "00000000000\n"
                             "00000000010\n"
                             "00000000000\n"
                             "00000000000\n"
                             "00000000000\n"
                             "02000000000\n";

// Odd levels use Rows and even ones Lopsided, so neighbouring levels differ and a code that gives
// the wrong neighbour is noticed. A count of 2 gives Rows, Lopsided and the closing line.
std::string levels(int count) {
    std::string text;
    for (int level = 1; level <= count; ++level)
        text += "Level " + std::to_string(level) + "\n" + (level % 2 ? Rows : Lopsided);
    return text + "end\n";
}

std::string crlf(std::string text) {
    std::string out;
    // Both branches have to be strings for the conditional to have one type; a lone character is
    // therefore wrapped as a string of length 1.
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The levels a code gives, as the game reads its file.
SharedLevels sharedBack(const std::string& code) {
    const LevelsCodeReading reading = readLevelsShareCode(code);
    // A refusal is reported but does not stop the function; the comparison in the caller then runs
    // on whatever file came back.
    EXPECT_EQ(reading.refusal, "");
    return sharedLevelsOf(reading.file);
}

// Compares the levels as read, not the bytes, because a code need not bring back labels or line
// ends. The original is narrowed to the asked level while the file from the code is read whole, so
// a code for one level must give a file with just that level.
void expectRoundTrip(const Bytes& file, std::int32_t level) {
    const LevelsCodeMaking made = makeLevelsShareCode(file, level);
    // ASSERT leaves only this function, which must return void for it; the calling test goes on
    // with its next level or case.
    ASSERT_EQ(made.refusal, "");
    SCOPED_TRACE(made.code);
    EXPECT_TRUE(sharedBack(made.code) == sharedLevelsOf(file, level));
    EXPECT_EQ(readLevelsShareCode(made.code).levelCount, sharedLevelsOf(file, level).levelCount);
}

TEST(LevelsShareCode, EveryShippedLevelAndTheWholeFileRoundTripInAtMost80Characters) {
    const Bytes file = shippedFile();
    // Without this stop, a missing game file would be tested as an empty one.
    ASSERT_FALSE(file.empty());
    const std::int32_t count = levelsToShare(file);
    // Guards the loop below: if the count came back too low, the loop would pass while checking
    // few levels or none.
    EXPECT_GE(count, 10);
    std::size_t longest = 0;
    for (std::int32_t level = 1; level <= count; ++level) {
        SCOPED_TRACE(level);
        expectRoundTrip(file, level);
        // The code is made a second time because expectRoundTrip hands nothing back. Only single
        // levels are held to 80 characters; the length of the whole file's code is just printed.
        const std::string code = makeLevelsShareCode(file, level).code;
        EXPECT_LE(code.size(), 80u);
        longest = std::max(longest, code.size());
    }
    expectRoundTrip(file, AllLevels);
    std::cout << "longest code of a shipped level: " << longest
              << " characters; the whole file: " << makeLevelsShareCode(file, AllLevels).code.size()
              << '\n';
}

TEST(LevelsShareCode, OddFilesPlayBackAsTheGameReadsThem) {
    // Skipping 24 characters drops the first two rows of Rows, and two rows with six 3s each take
    // their place. The level keeps its eleven rows but now has twelve 3s, as the other rows hold
    // none.
    const std::string nineEnemies = "33333300000\n33333300000\n" + std::string(Rows).substr(24);
    // Each case names its oddity for the trace. For the level without a 2, std::string(Rows, 120)
    // keeps the first ten rows, 10 x 12 characters, and a row of zeros replaces the last.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"plain", settingsText() + levels(2)},
        {"CRLF line ends", crlf(settingsText() + levels(3))},
        {"text after the levels", settingsText() + levels(2) + "made by hand\nmore\n1111\n"},
        {"twelve enemy starts", settingsText() + "Level 1\n" + nineEnemies + "\n"},
        {"no player start",
         settingsText() + "Level 1\n" + std::string(Rows, 120) + "00000000000\n"},
        {"one level, counted 0", settingsText() + "Level 1\n" + Rows},
        {"twelve levels", settingsText() + levels(12)},
        {"fourteen levels: the count runs past the file", settingsText() + levels(14)},
        {"short rows, letters and digits 4 to 9",
         settingsText() + "L\n1\n\nabc\n4567\n89x1\n2\n3\n99999999999\n12\n 3\n123456789012345\n"},
        {"a file that ends in its settings", "Timer\n20\nFire\n"},
        {"nothing at all", ""},
        {"byte 26 ends it", settingsText() + levels(1) + "\x1aLevel 2\n" + Rows},
        {"lone CRs", settingsText() + "Level 1\n3\r0000000\n" + Rows},
        {"settings the game changes as it reads them",
         settingsText("31", "0.95 x", "-5", "300", "-1") + levels(2)},
        {"decimal comma, hex, big numbers",
         settingsText("$1E", "0,95", "2147483648", "0x10", "256") + levels(2)},
        {"extreme thresholds", settingsText("1", "1e999", "-2147483648", "0", "0") + levels(2)},
        {"tiny threshold", settingsText("30", "-4.9e-324", "7", "255", "255") + levels(2)},
        {"long threshold", settingsText("30", "0.1234567890123456789", "7", "1", "1") + levels(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = bytesOf(c.file);
        expectRoundTrip(file, AllLevels);
        // The bound comes from levelsToShare, not from the number of levels written into the text,
        // so every level the library counts is tried. With a count of 0 only the whole-file check
        // above runs.
        for (std::int32_t level = 1; level <= levelsToShare(file); ++level) {
            SCOPED_TRACE(level);
            expectRoundTrip(file, level);
        }
    }
}

TEST(LevelsShareCode, EveryLevelOfTheEditorsCellsFitsIn80Characters) {
    // The settings that take the most room, and levels with nothing to pack them by.
    const std::string settings =
        settingsText("30", "-2.2250738585072014e-308", "-2147483648", "255", "255");
    std::string noisy, allPlayers, pattern;
    // The noisy cells come from a fixed formula, so each run tests the same level. Row 1, column 2
    // gives (7 + 12 + 2) % 4 = 1, the cell '1'; the remainder keeps every cell within 0 to 3.
    for (int row = 0; row < 11; ++row) {
        std::string line;
        for (int col = 0; col < 11; ++col)
            line += char('0' + (row * 7 + col * col * 3 + row * col) % 4);
        noisy += line + "\n";
        allPlayers += "22222222222\n";
        pattern += std::string(row % 2 ? "23102310231" : "13201320132") + "\n";
    }
    for (const std::string& rows : {noisy, allPlayers, pattern}) {
        const LevelsCodeMaking made = makeLevelsShareCode(bytesOf(settings + "L\n" + rows), 1);
        SCOPED_TRACE(made.code);
        EXPECT_LE(made.code.size(), 80u);
        expectRoundTrip(bytesOf(settings + "L\n" + rows), 1);
    }
}

TEST(LevelsShareCode, LevelsThatAreNotInTheFileOrTooManyAreNotShared) {
    const Bytes two = bytesOf(settingsText() + levels(2));
    EXPECT_EQ(makeLevelsShareCode(two, 3).refusal, "There is no level 3: the file has 2 levels.");
    EXPECT_EQ(makeLevelsShareCode(two, -1).refusal, "There is no level -1: the file has 2 levels.");
    // A file with one level needs the singular "level" in its message.
    EXPECT_EQ(makeLevelsShareCode(bytesOf(settingsText() + "L\n" + Rows), 2).refusal,
              "There is no level 2: the file has 1 level.");
    // One level beyond the limit. The whole file is refused, yet its last counted level can still
    // be shared alone. The expected message spells out 200, so it has to change together with
    // MaxSharedLevels.
    const Bytes many = bytesOf(settingsText() + levels(MaxSharedLevels + 1));
    const std::int32_t counted = levelsToShare(many);
    EXPECT_EQ(makeLevelsShareCode(many, AllLevels).refusal,
              "The file has " + std::to_string(counted) +
                  " levels; a code holds at most 200, so share them one by one.");
    EXPECT_EQ(makeLevelsShareCode(many, counted).refusal, "");
}

TEST(LevelsShareCode, NoDamagedCodeGivesAFile) {
    constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~";
    const Bytes file = shippedFile();
    // Tries one code for a single level and one for the whole file, since their lengths and
    // contents differ.
    for (std::int32_t level : {1, AllLevels}) {
        const std::string code = makeLevelsShareCode(file, level).code;
        ASSERT_FALSE(code.empty());
        for (std::size_t at = 0; at < code.size(); ++at)
            for (char c : Alphabet) {
                // Putting back the same character would leave the code intact, and it would
                // rightly be read.
                if (c == code[at]) continue;
                std::string changed = code;
                changed[at] = c;
                const LevelsCodeReading reading = readLevelsShareCode(changed);
                ASSERT_TRUE(reading.file.empty()) << changed;
                ASSERT_FALSE(reading.refusal.empty());
            }
        // Tries each proper prefix, from the empty text up to the code without its last character.
        for (std::size_t length = 0; length < code.size(); ++length) {
            const LevelsCodeReading reading = readLevelsShareCode(code.substr(0, length));
            ASSERT_TRUE(reading.file.empty()) << length;
            ASSERT_FALSE(reading.refusal.empty());
        }
    }
}

TEST(LevelsShareCode, ForeignFormatsAndPayloadsAreRefused) {
    // Takes the bare payload out of a good code, so that the cases can wrap it again under another
    // kind, version or length. Each wrapping is well formed, which leaves the kind, the version or
    // the payload itself as the reason for refusal.
    const Bytes payload = [] {
        const std::string code = makeLevelsShareCode(bytesOf(settingsText() + levels(1)), 1).code;
        return readShareCode(code, ShareKind::Levels, LevelsShareVersion).content->payload;
    }();
    // One byte too many must be refused just like one too few: the payload has to be used up
    // exactly.
    Bytes longer = payload;
    longer.push_back(0);
    Bytes cut = payload;
    cut.pop_back();
    const struct {
        std::string code;
        std::string refusal;
    } cases[] = {
        {writeShareCode({ShareKind::Levels, LevelsShareVersion + 1, payload}),
         "This code was made by a newer version of Zarvok! (format 2); this one reads up to "
         "format 1."},
        {writeShareCode({ShareKind::Run, 1, payload}),
         "This is a challenge code, not a level code."},
        {writeShareCode({ShareKind::Levels, 1, longer}),
         "This code is damaged: its levels do not read whole."},
        {writeShareCode({ShareKind::Levels, 1, cut}),
         "This code is damaged: its levels do not read whole."},
        {writeShareCode({ShareKind::Levels, 1, {}}),
         "This code is damaged: its levels do not read whole."},
        {"https://example.org/#run=" + writeShareCode({ShareKind::Levels, 1, payload}),
         "This link holds no Zarvok! code: it has no #level= part."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const LevelsCodeReading reading = readLevelsShareCode(c.code);
        EXPECT_TRUE(reading.file.empty());
        EXPECT_EQ(reading.refusal, c.refusal);
    }
}

TEST(LevelsShareCode, ALinkOpensAsItsCode) {
    // Shares the second of two levels, so the file that comes back counts one level, not two.
    const std::string code = makeLevelsShareCode(bytesOf(settingsText() + levels(2)), 2).code;
    const LevelsCodeReading bare = readLevelsShareCode(code);
    const LevelsCodeReading linked =
        readLevelsShareCode("https://example.org/zarvok/#level=" + code);
    EXPECT_EQ(linked.refusal, "");
    EXPECT_EQ(linked.file, bare.file);
    EXPECT_EQ(linked.levelCount, 1);
}

} // namespace
} // namespace zarvok
