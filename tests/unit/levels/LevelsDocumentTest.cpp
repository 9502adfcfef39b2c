// The levels file as a document: written back unchanged it is the same bytes, whatever its line
// ends and odd bytes; an edit changes only the lines it must; and the game reads the written file
// as the document says.
#include "levels/LevelsDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

// Loads levels files as raw bytes into a LevelsDocument, edits them and compares the result both
// with the expected bytes and with what the game's own reader, LevelsFileLines, makes of them.
// That second comparison sits in one helper, which many of the tests call after their last edit.
// Real files come from the data folder and the fuzz corpus; small ones are built in memory, with
// one marked cell per level so that the order of the levels can be read off as a short string.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> fileBytes(const fs::path& file) {
    // Binary mode keeps CR LF and byte 26 as they are on platforms where text mode would change
    // them. A file that cannot be opened gives an empty vector.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of bytes split at LF (line ends stay with their lines), to count what differs.
std::vector<std::string> rawLines(const std::vector<std::uint8_t>& bytes) {
    // Bytes that end in LF give a last, empty entry, so "a\n" makes two entries and "a" one. A
    // line end that is lost or added therefore shows as a difference.
    std::vector<std::string> lines(1);
    for (const std::uint8_t byte : bytes) {
        lines.back().push_back(char(byte));
        if (byte == '\n') lines.emplace_back();
    }
    return lines;
}

int differingLines(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const std::vector<std::string> left = rawLines(a);
    const std::vector<std::string> right = rawLines(b);
    // Lines are compared by position, and those that only the longer side has each count as one. A
    // line inserted near the top would therefore make almost everything after it differ.
    int differing = int(std::max(left.size(), right.size()) - std::min(left.size(), right.size()));
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i)
        differing += left[i] != right[i];
    return differing;
}

// What the game reads of a document's bytes agrees with the document, line by line and level by
// level.
void expectTheGameReadsWhatTheDocumentSays(const LevelsDocument& document) {
    LevelsFileLines file(document.bytes());
    // Going two lines past the end checks that reader and document also agree on lines the file
    // does not have.
    for (int number = 1; number <= document.lineCount() + 2; ++number)
        ASSERT_EQ(file.next().text, document.lineText(number)) << "line " << number;
    for (int level = 1; level <= document.levelsPresent(); ++level) {
        // Each level gets a fresh reader, since a reader moves forward as it is used and would not
        // start again at the file's first line.
        LevelsFileLines game(document.bytes());
        const LevelLines rows = readLevelRows(game, level);
        for (int row = 0; row < RowsPerLevel; ++row)
            EXPECT_EQ(rows[std::size_t(row)].text, document.rows(level)[std::size_t(row)])
                << "level " << level << ", row " << row;
    }
}

std::vector<fs::path> levelsFiles() {
    const fs::path source(ZARVOK_SOURCE_DIR_PATH);
    std::vector<fs::path> files{source / "data" / "ZARVOK!.TXT"};
    for (const auto& entry : fs::directory_iterator(source / "tests" / "fuzz" / "corpus"))
        files.push_back(entry.path());
    return files;
}

TEST(LevelsDocument, TheShippedFileAndTheCorpusWriteBackAsTheSameBytesAndReadAsTheGameReads) {
    for (const fs::path& path : levelsFiles()) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = fileBytes(path);
        const LevelsDocument document = LevelsDocument::fromBytes(bytes);
        EXPECT_EQ(document.bytes(), bytes);
        expectTheGameReadsWhatTheDocumentSays(document);
    }
}

TEST(LevelsDocument, OneCellChangedChangesOneLineWhichTheGameReads) {
    for (const fs::path& path : levelsFiles()) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = fileBytes(path);
        LevelsDocument document = LevelsDocument::fromBytes(bytes);
        if (document.levelsPresent() == 0) continue;
        const int level = document.levelsPresent();
        const bool rowInFile =
            document.lineCount() >= FirstLevelLine + LinesPerLevel * (level - 1) + 4;
        document.setCell(level, 4, 6, '1');
        EXPECT_EQ(document.cell(level, 4, 6), '1');
        if (rowInFile) {
            EXPECT_EQ(differingLines(bytes, document.bytes()), 1);
        }
        expectTheGameReadsWhatTheDocumentSays(document);
        LevelsFileLines game(document.bytes());
        EXPECT_EQ(cellCode(readLevelRows(game, level)[4].text, 6), CellWall);
    }
}

// Small files with the odd bytes a file may hold: each edit keeps the rest as it was.
TEST(LevelsDocument, EditsKeepTheFilesLineEndsAndWhatFollowsByte26) {
    const struct {
        const char* name;
        std::string before;
        int line;
        std::string text;
        std::string after;
    } cases[] = {
        {"CR LF", "a\r\nb\r\nc\r\n", 2, "B", "a\r\nB\r\nc\r\n"},
        {"a lone CR dropped by the game", "a\rx\nb\n", 2, "B", "a\rx\nB\n"},
        {"no end on the last line", "a\nb", 2, "B", "a\nB"},
        {"a line added after a last line without an end", "a\r\nb", 4, "d", "a\r\nb\r\n\r\nd\r\n"},
        {"byte 26 and what follows", "a\nb\n\x1Ajunk\n", 3, "c", "a\nb\nc\n\x1Ajunk\n"},
        {"an empty file", "", 2, "x", "\nx\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelsDocument document = LevelsDocument::fromBytes(bytesOf(c.before));
        EXPECT_EQ(document.bytes(), bytesOf(c.before));
        document.setLine(c.line, c.text);
        EXPECT_EQ(document.bytes(), bytesOf(c.after));
        EXPECT_EQ(document.lineText(c.line), c.text);
    }
    // The text leaves the CR out, while the bytes of an untouched line keep it, as the second case
    // above shows.
    LevelsDocument lone = LevelsDocument::fromBytes(bytesOf("a\rx\n"));
    EXPECT_EQ(lone.lineText(1), "ax") << "read as the game reads it";
}

// Settings and two levels, the first marked with a wall in its top left cell, the second with an
// enemy there; each level's free line names it.
std::string twoLevels(const std::string& newline) {
    std::string text;
    for (const char* line : {"Interval", "15", "Threshold", "0.95", "Bonus", "100", "Hits", "2",
                             "Lives", "3", "Unused", "0", "Levels", "follow"})
        text += std::string(line) + newline;
    // The free line carries the same mark as the top left cell, so the second level is named
    // "Level 3".
    for (const char mark : {'1', '3'}) {
        text += mark + std::string(10, '0') + newline;
        for (int row = 1; row < RowsPerLevel; ++row) text += std::string(11, '0') + newline;
        text += std::string("Level ") + mark + newline;
    }
    return text;
}

std::string marks(const LevelsDocument& document) {
    std::string shown;
    for (int level = 1; level <= document.levelsPresent(); ++level)
        shown += document.cell(level, 0, 0);
    return shown;
}

TEST(LevelsDocument, LevelsAreAddedDuplicatedDeletedAndMovedWholeInTheFilesLineEnds) {
    for (const std::string newline : {"\n", "\r\n"}) {
        SCOPED_TRACE(newline.size() == 1 ? "LF" : "CR LF");
        LevelsDocument document = LevelsDocument::fromBytes(bytesOf(twoLevels(newline)));
        ASSERT_EQ(marks(document), "13");
        document.addLevel();
        EXPECT_EQ(marks(document), "130");
        EXPECT_EQ(document.lineText(document.lineCount()), "End of level 3");
        document.duplicateLevel(2);
        EXPECT_EQ(marks(document), "1330");
        // The copy gets its own mark, because two equal levels would hide a wrong move. The levels
        // now read 1320. Moving takes the level's final place: 3 to 1 gives 2130, then 1 to 4
        // gives 1302. Deleting the third leaves 132, in 14 + 3 * 12 = 50 lines.
        document.setCell(3, 0, 0, '2');
        document.moveLevel(3, 1);
        EXPECT_EQ(marks(document), "2130");
        document.moveLevel(1, 4);
        EXPECT_EQ(marks(document), "1302");
        document.deleteLevel(3);
        EXPECT_EQ(marks(document), "132");
        EXPECT_EQ(document.lineCount(), SettingsLines + 3 * LinesPerLevel);
        const std::vector<std::uint8_t> written = document.bytes();
        const std::string text(written.begin(), written.end());
        EXPECT_EQ(text.find(newline == "\n" ? "\r" : "\n\n"), std::string::npos)
            << "every line ends as the file's do";
        expectTheGameReadsWhatTheDocumentSays(document);
    }
}

TEST(LevelsDocument, ALevelAtTheEndWithoutItsFreeLineIsMadeWholeWhenCopiedOrMoved) {
    std::string text = twoLevels("\n");
    text.erase(text.size() - std::string("Level 3\n").size()); // no free line after level 2
    text.pop_back();                                           // nor an end on its last row
    LevelsDocument document = LevelsDocument::fromBytes(bytesOf(text));
    // The file now stops right after the last character of level 2. Unless that row first gets its
    // end and a free line after it, the copy's rows would run into it or sit a line too early.
    document.duplicateLevel(2);
    EXPECT_EQ(marks(document), "133");
    EXPECT_EQ(document.rows(2), document.rows(3));
    expectTheGameReadsWhatTheDocumentSays(document);
}

TEST(LevelsDocument, SettingsAreTheValueLines) {
    LevelsDocument document = LevelsDocument::fromBytes(bytesOf(twoLevels("\r\n")));
    EXPECT_EQ(document.setting(Setting::TickInterval), "15");
    EXPECT_EQ(document.setting(Setting::PlayerLives), "3");
    document.setSetting(Setting::EnemyHitPoints, "4");
    LevelsFileLines file(document.bytes());
    EXPECT_EQ(convertSettings(readSettingsBlock(file)).enemyHitPoints, 4);
    // Two levels of eleven rows: level 9, row 11 (rows count from 0) and level 3 are all outside,
    // and each call throws.
    EXPECT_THROW(document.setCell(9, 0, 0, '1'), std::out_of_range);
    EXPECT_THROW(document.setCell(1, 11, 0, '1'), std::out_of_range);
    EXPECT_THROW(document.deleteLevel(3), std::out_of_range);
}

// The play-test's file: the settings and the one level, which the game counts and reads as level
// 1, whichever level of the file it was.
TEST(LevelsDocument, OneLevelAloneIsAFileTheGameReadsAsThatLevel) {
    const LevelsDocument shipped = LevelsDocument::fromBytes(
        fileBytes(fs::path(ZARVOK_SOURCE_DIR_PATH) / "data" / "ZARVOK!.TXT"));
    for (const int level : {1, 2, shipped.levelsPresent()}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelsDocument only = shipped.withOnlyLevel(level);
        EXPECT_EQ(only.rows(1), shipped.rows(level));
        for (int line = 1; line < FirstLevelLine; ++line)
            EXPECT_EQ(only.lineText(line), shipped.lineText(line)) << "line " << line;
        LevelsFileLines game(only.bytes());
        readSettingsBlock(game);
        // Settings and one whole level make 26 lines, which the game counts as (26 - 16) / 11 = 0
        // levels. A count of 1 needs at least 27 lines, so the document made here must be longer
        // than its content.
        EXPECT_EQ(countLevels(game), 1);
        expectTheGameReadsWhatTheDocumentSays(only);
    }
}

} // namespace
} // namespace zarvok::test
