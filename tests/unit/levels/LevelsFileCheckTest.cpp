// The levels-file check: what it reports, at which lines, with which exit status; and that the
// settings it reports are the ones the game reads.
#include "levels/LevelsFileCheck.h"
#include "levels/LevelsFile.h"
#include "support/GameFixture.h"

#include <sstream>

namespace zarvok::test {
namespace {

// Runs the levels-file check on texts built in memory and on the shipped file, and compares its
// exit status and report lines with the expected ones. The fixture writes each text to disk, and
// the check is given a display name apart from the path, so that the messages can be compared word
// for word. Texts start from this level, with two enemies, one player start and no walls, and
// single rows are swapped to make one mistake at a time. The last test starts the game on the same
// file and compares its settings with those the check's reader finds.
const LevelRows Open = makeLevel({12, 7}, {{2, 2}, {2, 12}});

// Rows count from 1 here, as in the report, so row 3 is index 2. The level comes in by value:
// calls can be nested to change several rows, and Open itself stays as it is. The text may have
// any length, which is how short and overlong rows are made.
LevelRows withRow(LevelRows level, int row, const std::string& text) {
    level[std::size_t(row - 1)] = text;
    return level;
}

std::string withoutLastLine(const std::string& text) {
    // The search starts at the second last character to step over the final line end, so the text
    // must end in one. The end of the line before is kept: two levels go from 38 lines to 37, with
    // the last still ended. A text of a single line gives an empty string, because npos + 1 wraps
    // to 0.
    const std::size_t end = text.find_last_of('\n', text.size() - 2);
    return text.substr(0, end + 1);
}

// The messages are those that must appear, not the whole report; lines that are not listed do not
// fail a case.
struct CheckCase {
    std::string what;
    std::string text;
    int status;
    std::vector<std::string> messages; // each a whole line of the report
};

class LevelsFileCheck : public GameFixture {
  protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    // The first name is only what the messages show, the second is the file that is read. Keeping
    // them different proves that the report uses the display name.
    Result check(const std::string& text) {
        writeFile("levels.txt", text);
        const LevelsCheckReport report = checkLevelsFile("L.TXT", "levels.txt");
        return {report.status, report.messages, report.problem};
    }
};

TEST_F(LevelsFileCheck, ReportsEachMistakeAtItsLineWithTheExitStatus) {
    // The defaults give a clean settings block, so in the cases that use it a warning can only
    // come from the levels or the length.
    const Settings plain;
    const std::vector<CheckCase> cases = {
        {"two clean levels",
         levelFileText(plain, {Open, Open}),
         CheckClean,
         {"L.TXT:2: timer interval: 15 ms",
          "L.TXT:4: enemy fire threshold: 0.95 (an enemy fires at 5% of its chances)",
          "L.TXT:6: kill bonus: 100 (no effect on play)", "L.TXT:8: enemy hit points: 2",
          "L.TXT:10: player lives: 3",
          "L.TXT:15: level 1: 0 walls, 0 invisible obstacles, 2 enemies, player start at row 11, "
          "column 6",
          "L.TXT:27: level 2: 0 walls, 0 invisible obstacles, 2 enemies, player start at row 11, "
          "column 6",
          "L.TXT:38: 2 levels; the panel shows \"Zarvok ! (2)\""}},
        {"one level counts 0",
         levelFileText(plain, {Open}),
         CheckWarnings,
         {"L.TXT:15: warning: the panel shows \"Zarvok ! (0)\" (the whole part of (lines - 16) / "
          "11, with 26 lines) but the file holds 1 level; level 1 still plays"}},
        {"two levels without the last line count 1",
         withoutLastLine(levelFileText(plain, {Open, Open})),
         CheckWarnings,
         {"L.TXT:27: warning: the panel shows \"Zarvok ! (1)\" (the whole part of (lines - 16) / "
          "11, with 37 lines) but the file holds 2 levels; level 2 cannot be chosen"}},
        {"thirteen levels count 14",
         levelFileText(plain, std::vector<LevelRows>(13, Open)),
         CheckWarnings,
         {"L.TXT:170: warning: the panel shows \"Zarvok ! (14)\" (the whole part of (lines - 16) "
          "/ 11, with 170 lines) but the file holds 13 levels; levels past 13 are empty fields "
          "without tanks"}},
        {"thirteen levels without the last line count 13",
         withoutLastLine(levelFileText(plain, std::vector<LevelRows>(13, Open))),
         CheckClean,
         {"L.TXT:169: 13 levels; the panel shows \"Zarvok ! (13)\""}},
        {"short, long and odd rows",
         levelFileText(plain, {withRow(withRow(withRow(Open, 3, "000000000"), 4, "0000000000011"),
                                       5, "0x00 000000"),
                               Open}),
         CheckWarnings,
         {"L.TXT:17: warning: level 1, row 3 has 9 characters; the missing ones read as empty "
          "cells",
          "L.TXT:18: note: level 1, row 4 has 13 characters; those after the 11th are ignored",
          "L.TXT:19: warning: level 1, row 5: read as empty cells: 'x' at column 2, ' ' at "
          "column 5"}},
        {"walls, obstacles, twelve enemies",
         levelFileText(plain, {withRow(withRow(withRow(Open, 1, "33333333333"), 2, "3000140009"), 3,
                                       "11000000000"),
                               Open}),
         CheckWarnings,
         {"L.TXT:15: level 1: 3 walls, 2 invisible obstacles, 9 enemies, player start at row 11, "
          "column 6",
          "L.TXT:15: warning: level 1: the enemy start at row 1, column 10 is ignored; only the "
          "first nine count",
          "L.TXT:15: warning: level 1: the enemy start at row 1, column 11 is ignored; only the "
          "first nine count",
          "L.TXT:16: warning: level 1: the enemy start at row 2, column 1 is ignored; only the "
          "first nine count",
          "L.TXT:16: warning: level 1, row 2 has 10 characters; the missing ones read as empty "
          "cells"}},
        {"no player start on level 2",
         levelFileText(plain, {Open, withRow(Open, 11, "")}),
         CheckWarnings,
         {"L.TXT:37: warning: level 2, row 11 has 0 characters; the missing ones read as empty "
          "cells",
          "L.TXT:27: warning: level 2 has no player start; the tank stays where the last game or "
          "level left it, with the lives it had left"}},
        {"no player start on level 1",
         levelFileText(plain, {withRow(Open, 11, "00000000000"), Open}),
         CheckWarnings,
         {"L.TXT:15: level 1: 0 walls, 0 invisible obstacles, 2 enemies, no player start",
          "L.TXT:15: warning: level 1 has no player start; the game starts with the tank at row "
          "9, column 9 facing up and no lives: the panel shows \"Live: 0\" and the first hit "
          "ends the game; after that the tank stays where the last game or level left it, with "
          "the lives it had left"}},
        {"no enemy",
         levelFileText(plain, {Open, withRow(Open, 1, "0")}),
         CheckWarnings,
         {"L.TXT:27: level 2: 0 walls, 0 invisible obstacles, 0 enemies, player start at row 11, "
          "column 6",
          "L.TXT:27: warning: level 2 has no enemy start; a game on it cannot be won"}},
        {"two player starts",
         levelFileText(plain, {withRow(Open, 4, "00200000000"), Open}),
         CheckWarnings,
         {"L.TXT:18: warning: level 1: the player start at row 4, column 3 does not count; the "
          "last one, at row 11, column 6, does"}},
        {"a file that ends inside a level",
         levelFileText(plain, {Open, Open}).substr(0, levelFileText(plain, {Open}).size() + 36),
         CheckWarnings,
         {"L.TXT:30: warning: level 2, row 4: the file ends before it; read as 11 empty cells",
          "L.TXT:37: warning: level 2, row 11: the file ends before it; read as 11 empty cells"}},
        {"settings read otherwise than they look",
         levelFileText({"40", "0.95 ", "7 points", "300", "200"}, {Open, Open}),
         CheckWarnings,
         {"L.TXT:2: warning: timer interval 40 is outside 1 to 30; the timer keeps 15 ms",
          "L.TXT:4: warning: enemy fire threshold: \"0.95 \" is not a plain number; the game reads "
          "it as 95",
          "L.TXT:4: warning: enemy fire threshold 95 is 1 or more; enemies never fire",
          "L.TXT:6: warning: kill bonus: \"7 points\" is not a plain number; the game reads it as "
          "7",
          "L.TXT:8: warning: enemy hit points 300 keeps its low 8 bits: 44",
          "L.TXT:8: enemy hit points: 44", "L.TXT:10: player lives: 200",
          "L.TXT:10: warning: player lives 200 show as -56 and the first hit ends the game"}},
        {"trailing blanks after whole numbers and long rows are read as they look",
         levelFileText({"15 ", "0.95", "100\t", "2  ", "3 "},
                       {withRow(Open, 4, "00000000000 tail"), Open}),
         CheckClean,
         {"L.TXT:2: note: timer interval: the blanks after 15 are ignored",
          "L.TXT:2: timer interval: 15 ms",
          "L.TXT:6: note: kill bonus: the blanks after 100 are ignored",
          "L.TXT:8: note: enemy hit points: the blanks after 2 are ignored",
          "L.TXT:10: note: player lives: the blanks after 3 are ignored",
          "L.TXT:18: note: level 1, row 4 has 16 characters; those after the 11th are ignored"}},
        {"numbers that do not fit in 32 bits and a blank after a sign",
         levelFileText({"4294967311", "0.95", "-5 ", "4294967298", "3"}, {Open, Open}),
         CheckWarnings,
         {"L.TXT:2: warning: timer interval: \"4294967311\" does not fit in 32 bits; the game "
          "reads it as 15",
          "L.TXT:2: timer interval: 15 ms",
          "L.TXT:6: warning: kill bonus: \"-5 \" is not a plain number; the game reads it as 5",
          "L.TXT:8: warning: enemy hit points: \"4294967298\" does not fit in 32 bits; the game "
          "reads it as 2",
          "L.TXT:8: enemy hit points: 2"}},
        {"a fire threshold of exactly 1",
         levelFileText({"15", "1", "100", "2", "3"}, {Open, Open}),
         CheckWarnings,
         {"L.TXT:4: warning: enemy fire threshold 1 is 1 or more; enemies never fire"}},
        {"a fire threshold just below 1",
         levelFileText({"15", "0.99", "100", "2", "3"}, {Open, Open}),
         CheckClean,
         {"L.TXT:4: enemy fire threshold: 0.99 (an enemy fires at 1% of its chances)"}},
        // A real shows six significant digits, in exponent form when it is that large.
        {"a fire threshold of many digits",
         levelFileText({"15", "0.123456789", "100", "2", "3"}, {Open, Open}),
         CheckClean,
         {"L.TXT:4: enemy fire threshold: 0.123457 (an enemy fires at 87.6543% of its chances)"}},
        {"a fire threshold past a million",
         levelFileText({"15", "1234567", "100", "2", "3"}, {Open, Open}),
         CheckWarnings,
         {"L.TXT:4: warning: enemy fire threshold 1.23457e+06 is 1 or more; enemies never fire"}},
        {"a decimal comma and wrapped lives",
         levelFileText({"fast", "0,95", "100", "2", "-1"}, {Open, Open}),
         CheckWarnings,
         {"L.TXT:2: warning: timer interval: \"fast\" is not a plain number; the game reads it as "
          "0",
          "L.TXT:4: warning: enemy fire threshold 0 is 0 or less; enemies fire at every chance",
          "L.TXT:10: warning: player lives -1 keeps its low 8 bits: 255"}},
        {"the settings and the first row of level 1",
         levelFileText(plain, {}) + Open.front() + "\n",
         CheckWarnings,
         {"L.TXT:15: level 1: 0 walls, 0 invisible obstacles, 2 enemies, no player start",
          "L.TXT:16: warning: level 1, row 2: the file ends before it; read as 11 empty cells",
          "L.TXT:15: warning: the panel shows \"Zarvok ! (0)\" (the whole part of (lines - 16) / "
          "11, with 15 lines) but the file holds 1 level; level 1 still plays"}},
        {"an empty file",
         "",
         CheckWarnings,
         {"L.TXT:2: warning: timer interval: the file ends before this line; it reads as 0",
          "L.TXT:1: warning: the file holds no level: the game plays an empty field"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = check(c.text);
        EXPECT_EQ(result.status, c.status) << result.out;
        // A file that can be read leaves the problem text empty, whatever mistakes it holds; these
        // go into the messages and the status.
        EXPECT_EQ(result.err, "");
        // The added line end pins the end of each message, so a report line that goes on with more
        // words does not match. The order of the lines is not compared.
        for (const std::string& message : c.messages)
            EXPECT_NE(result.out.find(message + "\n"), std::string::npos)
                << "missing: " << message << "\nin:\n"
                << result.out;
        // The other way round needs no check here: each case with CheckWarnings lists at least one
        // warning among its messages.
        if (c.status == CheckClean) {
            EXPECT_EQ(result.out.find("warning"), std::string::npos) << result.out;
        }
    }
}

TEST_F(LevelsFileCheck, EveryMessageNamesTheFileAndALine) {
    // Two bad settings, a short row and a line after the last level make the report mix settings,
    // rows and totals, so the form is checked on several kinds of message.
    const Result result =
        check(levelFileText({"40", "x"}, {withRow(Open, 3, "0"), Open, Open}) + "extra\n");
    std::istringstream lines(result.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(line.starts_with("L.TXT:")) << line;
        // The prefix "L.TXT:" is six characters long, so the search for the second colon starts at
        // 6 and the line number lies between. In "L.TXT:17: warning" it finds index 8 and cuts out
        // "17". The ASSERT comes before the cut because a missing colon leaves no number to
        // convert.
        const std::size_t colon = line.find(':', 6);
        ASSERT_NE(colon, std::string::npos) << line;
        EXPECT_GT(std::stoi(line.substr(6, colon - 6)), 0) << line;
        EXPECT_EQ(line.substr(colon, 2), ": ") << line;
    }
    // An empty report would pass the loop without a single check, so a lower limit on the number
    // of lines is needed.
    EXPECT_GT(count, 8);
}

TEST_F(LevelsFileCheck, AFileThatCannotBeReadGivesTheGamesMessageAndStatusTwo) {
    std::ostringstream out;
    std::ostringstream err;
    // This form of the call writes to the two streams: the problem goes to err with a line end,
    // and out stays empty. The form used below returns the same parts in a report.
    EXPECT_EQ(checkLevelsFile("none.txt", "none.txt", out, err), CheckUnreadable);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "none.txt: File not found\n");

    // A folder exists under its name but cannot be read as a file. The words after the name are
    // left open, so only the prefix is compared.
    std::filesystem::create_directory(folder / "a folder");
    const LevelsCheckReport folderReport = checkLevelsFile("a folder", "a folder");
    EXPECT_EQ(folderReport.status, CheckUnreadable);
    EXPECT_EQ(folderReport.messages, "");
    EXPECT_TRUE(folderReport.problem.starts_with("a folder: ")) << folderReport.problem;
}

TEST_F(LevelsFileCheck, TheShippedLevelsFileIsClean) {
    std::ostringstream out;
    std::ostringstream err;
    const std::string shipped = std::string(ZARVOK_SOURCE_DIR_PATH) + "/data/ZARVOK!.TXT";
    // The path leads into the source tree, not the fixture's folder. The report goes into the
    // failure text, so a mistake in the shipped file shows with its line.
    EXPECT_EQ(checkLevelsFile("ZARVOK!.TXT", shipped, out, err), CheckClean) << out.str();
    EXPECT_NE(out.str().find("12 levels; the panel shows \"Zarvok ! (12)\""), std::string::npos)
        << out.str();
}

// The check reports the settings through the reader that the game's start-up uses: both give
// the same values.
TEST_F(LevelsFileCheck, SettingsReadBackAsTheGameReadsThem) {
    // No expected numbers stand here, because two readings of the same text are compared with each
    // other: the running game's and the reader's. The numbers for some of these rows are fixed in
    // LevelFileTest.cpp, such as 300 hit points becoming 44. The odd forms, a dollar sign, an
    // exponent, leading blanks, a plus sign and nothing at all, only have to come out the same on
    // both sides.
    const Settings cases[] = {
        {"30", "0.95", "0", "256", "3"},
        {"31", "0.95 ", "-4", "300", "-1"},
        {"0", "0,95", "x", "2", "3"},
        {"$1E", "1e-1", "0x10", "  7", "+200"},
        {"", "", "", "", ""},
    };
    for (const Settings& settings : cases) {
        SCOPED_TRACE(settings.tickInterval + " / " + settings.fireThreshold);
        writeLevels({Open, Open}, settings);
        start(false);
        LevelsFileLines file("ZARVOK!.TXT");
        // The settings block is taken first and the levels are counted further down with the same
        // reader, which moves forward; keep that order.
        const SettingValues read = convertSettings(readSettingsBlock(file));
        // The reader returns the interval together with a flag that says whether it is in range,
        // and does not put in the default itself. For 31 the flag is false and the timer must
        // still have its 15; for 30 it is true and the timer must have 30.
        EXPECT_EQ(form->Timer1.Interval, read.tickIntervalAccepted ? read.tickInterval : 15);
        EXPECT_DOUBLE_EQ(state().FireThreshold, read.fireThreshold);
        EXPECT_EQ(state().KillBonus, read.killBonus);
        // Both sides have already been cut to 8 bits, so for the text "300" the two values are 44.
        EXPECT_EQ(state().EnemyStartLives, read.enemyHitPoints);
        EXPECT_EQ(state().StartLives, read.playerLives);
        EXPECT_EQ(state().LevelCount, countLevels(file));
    }
}

} // namespace
} // namespace zarvok::test
