// The command line: what each form of it asks for, and what it does before any window opens.
#include "app/CommandLine.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <sstream>

namespace zarvok::test {
namespace {

using Action = CommandLine::Action;

// One row of the parse table: the arguments and the value expected in each field of the result.
// Rows with a usage error state the other fields too: {"one", "two"} expects no folder, although
// "one" alone would be accepted as one.
struct ParseCase {
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> folder;
    // A bare name lands here instead of in folder when --check is given, whichever of the two
    // comes first.
    std::optional<std::string> checkFile;
    bool fullscreen;
    // 0 stands for no --scale given. It cannot be confused with a user's choice, because the
    // accepted range is 1 to 8 and "--scale 0" is a usage error.
    int scale;
    std::string error; // part of the message of a usage error
};

// The less obvious rows: "--" ends the options, so "--odd-folder" after it is a folder; a lone "-"
// is a folder too; and -h wins over the unknown option that follows it.
TEST(CommandLineTest, ParsesEachFormAndRejectsTheRest) {
    const std::vector<ParseCase> cases = {
        {{}, Action::Play, std::nullopt, std::nullopt, false, 0, ""},
        {{"levels"}, Action::Play, "levels", std::nullopt, false, 0, ""},
        {{"--fullscreen", "my levels"}, Action::Play, "my levels", std::nullopt, true, 0, ""},
        {{"--scale", "3"}, Action::Play, std::nullopt, std::nullopt, false, 3, ""},
        {{"--scale=2", "--fullscreen"}, Action::Play, std::nullopt, std::nullopt, true, 2, ""},
        {{"--", "--odd-folder"}, Action::Play, "--odd-folder", std::nullopt, false, 0, ""},
        {{"-"}, Action::Play, "-", std::nullopt, false, 0, ""},
        {{"--help"}, Action::Help, std::nullopt, std::nullopt, false, 0, ""},
        {{"-h", "--bogus"}, Action::Help, std::nullopt, std::nullopt, false, 0, ""},
        {{"--version"}, Action::Version, std::nullopt, std::nullopt, false, 0, ""},
        {{"--check"}, Action::Check, std::nullopt, std::nullopt, false, 0, ""},
        {{"--check", "mine.txt"}, Action::Check, std::nullopt, "mine.txt", false, 0, ""},
        {{"mine.txt", "--check"}, Action::Check, std::nullopt, "mine.txt", false, 0, ""},
        {{"--bogus"},
         Action::UsageError,
         std::nullopt,
         std::nullopt,
         false,
         0,
         "unknown option '--bogus'"},
        {{"-x"}, Action::UsageError, std::nullopt, std::nullopt, false, 0, "unknown option '-x'"},
        {{"--scale"},
         Action::UsageError,
         std::nullopt,
         std::nullopt,
         false,
         0,
         "--scale needs a number"},
        {{"--scale", "0"},
         Action::UsageError,
         std::nullopt,
         std::nullopt,
         false,
         0,
         "from 1 to 8, not '0'"},
        {{"--scale", "9"}, Action::UsageError, std::nullopt, std::nullopt, false, 0, "not '9'"},
        {{"--scale", "2.5"}, Action::UsageError, std::nullopt, std::nullopt, false, 0, "not '2.5'"},
        {{"--scale=-1"}, Action::UsageError, std::nullopt, std::nullopt, false, 0, "not '-1'"},
        {{"--scale", "two"}, Action::UsageError, std::nullopt, std::nullopt, false, 0, "not 'two'"},
        {{"--fullscreen=yes"},
         Action::UsageError,
         std::nullopt,
         std::nullopt,
         false,
         0,
         "unknown option '--fullscreen=yes'"},
        {{"one", "two"}, Action::UsageError, std::nullopt, std::nullopt, false, 0, "more than one"},
    };
    for (const ParseCase& c : cases) {
        std::string shown;
        // The brackets show where an argument begins and ends: "my levels" is traced as one [my
        // levels], not as two words.
        for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
        SCOPED_TRACE(shown);
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.folder, c.folder);
        EXPECT_EQ(command.checkFile, c.checkFile);
        EXPECT_EQ(command.fullscreen, c.fullscreen);
        EXPECT_EQ(command.scale, c.scale);
        // Searching for an empty string succeeds at position 0 in any message, so a row without an
        // error needs the exact comparison.
        if (c.error.empty()) {
            EXPECT_EQ(command.error, "");
        } else {
            EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
        }
    }
}

// An empty start folder leaves the path as given, and an absolute path ignores the start folder.
TEST(CommandLineTest, RelativePathsAreTakenFromTheStartFolder) {
    EXPECT_EQ(fromStartFolder("levels", ""), "levels");
    // Joined with the platform's own separator.
    const std::filesystem::path home = "/home/me";
    EXPECT_EQ(fromStartFolder("levels", "/home/me"), (home / "levels").string());
    EXPECT_EQ(fromStartFolder("/srv/levels", "/home/me"), "/srv/levels");
    // The ".." stays in the joined path; it is not resolved to /home/x.txt.
    EXPECT_EQ(fromStartFolder("../x.txt", "/home/me"), (home / "../x.txt").string());
}

// Takes arguments through parsing and running in one call, with both output streams captured. A
// run can change the current folder of the whole process, so a test that makes several runs has to
// mind where the last one left it.
class CommandLineRun : public GameFixture {
  protected:
    struct Outcome {
        // Holds the exit status when the program ends here, and is empty when it should go on to
        // play.
        std::optional<int> status;
        std::string out;
        std::string err;
    };
    // With startFolder left empty, relative names are looked up from the current folder.
    Outcome run(const std::vector<std::string>& arguments, const std::string& startFolder = "") {
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> status =
            runCommandLine(parseCommandLine(arguments), startFolder, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(CommandLineRun, PrintsAndExitsOrGoesOnToPlay) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;
        std::string outStart;
        std::string errStart;
    };
    std::filesystem::create_directory(folder / "levels");
    // The name exists but is a file, which separates the "not a folder" message from the "no such
    // folder" one.
    writeFile("plain file", "");
    const Case cases[] = {
        {{"--help"}, 0, "Usage: zarvok [OPTION]... [FOLDER]\n", ""},
        {{"--version"}, 0, "zarvok 1.", ""},
        {{"--bogus"}, 2, "", "zarvok: unknown option '--bogus'\nUsage: zarvok"},
        {{"--scale", "0"}, 2, "", "zarvok: --scale takes a whole number from 1 to 8"},
        {{"no such folder"}, 2, "", "zarvok: no such folder: no such folder\n"},
        {{"plain file"}, 2, "", "zarvok: plain file: not a folder\n"},
        {{"--check", "absent.txt"}, 2, "", "absent.txt: File not found\n"},
        {{"--fullscreen"}, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        // front() needs at least one argument, so a case with an empty list cannot be added here.
        SCOPED_TRACE(c.arguments.front());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(outcome.out.starts_with(c.outStart)) << outcome.out;
        EXPECT_TRUE(outcome.err.starts_with(c.errStart)) << outcome.err;
        // Any text starts with an empty string, so the prefix check above proves nothing for a
        // stream that should stay silent.
        if (c.outStart.empty()) {
            EXPECT_EQ(outcome.out, "");
        }
        if (c.errStart.empty()) {
            EXPECT_EQ(outcome.err, "");
        }
        EXPECT_EQ(std::filesystem::current_path(), folder) << "no folder change";
    }
}

TEST_F(CommandLineRun, AFolderBecomesTheOneTheGamePlaysIn) {
    std::filesystem::create_directory(folder / "levels");
    const Outcome outcome = run({"levels"});
    EXPECT_EQ(outcome.status, std::nullopt) << outcome.err;
    EXPECT_EQ(std::filesystem::current_path(), folder / "levels");
    // Undoes the change made by the run, so that the second half starts from the fixture's folder
    // again.
    std::filesystem::current_path(folder);

    // Started through the launcher, which changed into the data folder: the folder the user
    // named is found from where the user was.
    std::filesystem::create_directory(folder / "elsewhere");
    std::filesystem::current_path(folder / "elsewhere");
    // The current folder, elsewhere, holds no "levels", so this succeeds only if the name is
    // joined to the start folder passed in.
    EXPECT_EQ(run({"levels"}, folder.string()).status, std::nullopt);
    EXPECT_EQ(std::filesystem::current_path(), folder / "levels");
}

// Covers two of the statuses of --check: 0 for a file that passes and 1 for one that draws a
// warning. The absent file in the cases above gives 2.
TEST_F(CommandLineRun, CheckReadsTheCurrentLevelsFileOrTheOneNamed) {
    writeLevels({makeLevel({12, 7}, {{2, 2}}), makeLevel({12, 7}, {{2, 2}})});
    Outcome outcome = run({"--check"});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("ZARVOK!.TXT:38: 2 levels;"), std::string::npos) << outcome.out;

    writeFile("one.txt", levelFileText({}, {makeLevel({12, 7}, {{2, 2}})}));
    std::filesystem::create_directory(folder / "elsewhere");
    std::filesystem::current_path(folder / "elsewhere");
    // one.txt lies in the start folder and not in the current one, so a report on its contents
    // shows that --check resolves names as a folder argument does.
    outcome = run({"--check", "one.txt"}, folder.string());
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    // The search also matches when a folder is printed before the file name.
    EXPECT_NE(outcome.out.find("one.txt:15: warning: the panel shows \"Zarvok ! (0)\""),
              std::string::npos)
        << outcome.out;
}

} // namespace
} // namespace zarvok::test
