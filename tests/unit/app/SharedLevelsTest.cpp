// Levels from the command line: --share prints a levels file's code, --open plays a code's levels
// in the window from memory, and what cannot be shared or opened ends with status 2 and one
// message.
#include "app/SharedLevels.h"
#include "app/CommandLine.h"
#include "app/Session.h"
#include "levels/LevelsShareCode.h"
#include "support/GameFixture.h"
#include "support/WatchedWindow.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

// The watcher in the window test looks at the game once per this many script milliseconds,
// queueing its own next look each time.
constexpr std::uint64_t PollMs = 20;
// A Close event is queued for this time, so a game that does not reach the expected state still
// ends. The window test then requires the run to have finished earlier.
constexpr std::uint64_t GiveUpMs = 60000;

// Two levels whose walls differ: a wall at map cell (4, 4) in the first, (8, 10) in the second.
const LevelRows FirstLevel = makeLevel({12, 7}, {{2, 2}, {2, 3}}, {{4, 4}, {6, 6}});
// The two levels have no wall cell in common, so checking one wall of each is enough to tell which
// level is on show.
const LevelRows SecondLevel = makeLevel({12, 7}, {{2, 12}}, {{8, 10}});

// Opened in binary mode so that line endings are compared byte for byte.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects names alone and does not go into subfolders, so a file whose contents changed has to be
// caught by a separate comparison.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::uint8_t> bytesOfText(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The code "ZL1x" is accepted here although it is just a stub: in this table a code is an argument
// like any other, and what it holds matters when the command runs.
TEST(SharedLevelsCommandLine, ShareAndOpenParseAndTheirFaultsAreNamed) {
    const struct {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        std::int32_t level;
        std::string error;
    } cases[] = {
        {{"--share", "mine.txt"}, CommandLine::Action::Share, 1, ""},
        {{"--share", "mine.txt", "3"}, CommandLine::Action::Share, 3, ""},
        {{"--share=mine.txt", "all"}, CommandLine::Action::Share, AllLevels, ""},
        {{"--share"}, CommandLine::Action::UsageError, 1, "--share needs a levels file"},
        {{"--share", "mine.txt", "0"},
         CommandLine::Action::UsageError,
         1,
         "--share takes a level number from 1 or 'all', not '0'"},
        {{"--share", "mine.txt", "two"},
         CommandLine::Action::UsageError,
         1,
         "--share takes a level number from 1 or 'all', not 'two'"},
        {{"--share", "mine.txt", "1", "2"},
         CommandLine::Action::UsageError,
         1,
         "more than one folder or file given"},
        {{"--open", "ZL1x"}, CommandLine::Action::Play, 1, ""},
        {{"--open"}, CommandLine::Action::UsageError, 1, "--open needs a code or a link"},
        {{"--open", "ZL1x", "--replay", "r.txt"},
         CommandLine::Action::UsageError,
         1,
         "--open plays its levels: it cannot go with --replay, --check, --edit or --share"},
        {{"--open", "ZL1x", "--edit"},
         CommandLine::Action::UsageError,
         1,
         "--open plays its levels: it cannot go with --replay, --check, --edit or --share"},
    };
    for (const auto& c : cases) {
        // The trace combines the first argument with the expected message, since many rows begin
        // with the same option.
        SCOPED_TRACE(c.arguments.front() + " " + c.error);
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.error, c.error);
        // The file and level are compared for Share rows alone. The level given in the other rows
        // is a filler that no check reads.
        if (c.action == CommandLine::Action::Share) {
            EXPECT_EQ(command.shareFile, "mine.txt");
            EXPECT_EQ(command.shareLevel, c.level);
        }
    }
    // A bare word after the code is taken as the folder, not as part of the code, so both values
    // must survive the same parse.
    EXPECT_EQ(parseCommandLine({"--open", "ZL1x", "levels"}).openCode, "ZL1x");
    EXPECT_EQ(parseCommandLine({"--open", "ZL1x", "levels"}).folder, "levels");
}

TEST(SharedLevelsCommandLine, TheLinePrintedIsTheCodeOrThePagesLink) {
    EXPECT_EQ(shareLine("ZL1abc", ""), "ZL1abc");
    EXPECT_EQ(shareLine("ZL1abc", "https://example.org/zarvok/"),
              "https://example.org/zarvok/#level=ZL1abc");
}

class SharedLevelsRun : public GameFixture {
  protected:
    // An empty status means that the command line has not ended the program and play is to follow;
    // a number is the exit status.
    struct Outcome {
        std::optional<int> status;
        std::string out;
        std::string err;
    };
    // Parses and runs in one step with both streams captured, so a case can check that a message
    // went to the error stream and left the output empty.
    Outcome run(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> status = runCommandLine(parseCommandLine(arguments), "", out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(SharedLevelsRun, SharePrintsOneLineAndRefusesWhatItCannotShare) {
    const std::string mine = levelFileText({}, {FirstLevel, SecondLevel});
    writeFile("mine.txt", mine);
    // The expected codes are made from the same bytes that were written to disk. The cases
    // therefore check that the command picks the right file and level and adds one newline, not
    // how a code is built.
    const std::string first = makeLevelsShareCode(bytesOfText(mine), 1).code;
    const std::string second = makeLevelsShareCode(bytesOfText(mine), 2).code;
    const std::string all = makeLevelsShareCode(bytesOfText(mine), AllLevels).code;
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--share", "mine.txt"}, 0, first + "\n", ""},
        {{"--share", "mine.txt", "2"}, 0, second + "\n", ""},
        {{"--share", "mine.txt", "all"}, 0, all + "\n", ""},
        {{"--share", "mine.txt", "3"},
         2,
         "",
         "zarvok: mine.txt: There is no level 3: the file has 2 levels.\n"},
        {{"--share", "absent.txt"}, 2, "", "zarvok: absent.txt: File not found\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = run(c.arguments);
        // An empty status is unequal to any number, so a run that went on to play instead of
        // ending would fail here too.
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    // Were the two codes equal, the case asking for level 2 would also pass if the level number
    // were ignored.
    EXPECT_NE(first, second);
}

TEST_F(SharedLevelsRun, ADamagedCodeToOpenEndsWithOneMessageAndAGoodOneGoesOnToPlay) {
    const std::string code =
        makeLevelsShareCode(bytesOfText(levelFileText({}, {FirstLevel})), 1).code;
    std::string damaged = code;
    // The replacement always differs from the character it replaces: 'A' becomes 'B' and anything
    // else becomes 'A'. Position 10 lies behind the leading "ZL1", so the text still looks like a
    // code and the refusal comes from its check.
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    const Outcome refused = run({"--open", damaged});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "zarvok: This code is damaged or cut short: its check does not match.\n");
    EXPECT_EQ(run({"--open", "not a code"}).err, "zarvok: This is not a Zarvok! code.\n");
    // A code is also accepted inside a link, after "#level=". The refusals above have status 2,
    // while this one must leave the status empty.
    const Outcome opened = run({"--open", "https://example.org/#level=" + code});
    EXPECT_EQ(opened.status, std::nullopt) << opened.err;
    EXPECT_EQ(opened.err, "");
}

// The game in the window on a code's two levels, with another levels file in the folder: the
// panel counts the code's levels, the walls stand where the code puts them, PgUp goes to the
// code's second level, and the folder is left as it was.
TEST_F(SharedLevelsRun, OpenPlaysTheCodesLevelsFromMemory) {
    // The folder's file differs from the code in two visible ways: it has three levels instead of
    // two, and its first level has the wall at (8, 10). Loading it by mistake would show in both
    // checks.
    const std::string folderLevels = levelFileText({}, {SecondLevel, SecondLevel, SecondLevel});
    writeFile("ZARVOK!.TXT", folderLevels);
    const std::string code =
        makeLevelsShareCode(bytesOfText(levelFileText({}, {FirstLevel, SecondLevel})), AllLevels)
            .code;
    // Taken after the levels file is written and before the game starts, so the comparison at the
    // end shows just what the game added or removed.
    const std::set<std::string> before = namesIn(folder);
    WatchedWindow window;
    // Filled in by the watcher while the loop runs and read after playInWindow returns.
    struct Seen {
        int levelCount = 0;
        bool firstWalls = false;
        bool secondWalls = false;
    } seen;
    // A wall must be both in the map and painted on the canvas. Cells are 40 pixels wide from
    // offset 10, the first one has index 2, and 20 more reaches the centre: row 8, column 10 is
    // sampled at x = 350, y = 270.
    auto wallAt = [](const TForm1& game, int row, int col) {
        return game.S.Map[std::size_t(row)][std::size_t(col)] == CellWall &&
               game.Canvas.Pixels(10 + (col - 2) * 40 + 20, 10 + (row - 2) * 40 + 20) == clOlive;
    };
    // Held in a std::function because the body queues itself again by name. It and the locals it
    // refers to must outlive the loop.
    std::function<void(EventSink&)> watch = [&](EventSink& sink) {
        const auto* game = dynamic_cast<const TForm1*>(window.form);
        // The cast gives null while the window shows no TForm1. Until the form is there and
        // GameDir has changed from this value, the look does nothing but queue the next one.
        if (game && game->S.GameDir != "be*gin" && !seen.firstWalls) {
            seen.levelCount = game->S.LevelCount;
            seen.firstWalls = wallAt(*game, 4, 4) && wallAt(*game, 6, 6) && !wallAt(*game, 8, 10);
            FormEvent pgUp{FormEvent::Kind::Key};
            pgUp.key = vk::Prior;
            // Posted after the first level has been examined, so the key cannot change the level
            // under the checks above.
            sink.post(pgUp);
        } else if (seen.firstWalls && game->S.Level == 2) {
            seen.secondWalls = wallAt(*game, 8, 10) && !wallAt(*game, 4, 4);
            FormEvent esc{FormEvent::Kind::Key};
            esc.key = vk::Escape;
            sink.post(esc);
            // Leaves without queueing another look, since Esc is expected to end the game.
            return;
        }
        window.script.at(window.script.elapsedMs() + PollMs, watch);
    };
    window.script.at(PollMs, watch);
    window.script.at(GiveUpMs, FormEvent{FormEvent::Kind::Close});

    FormLoop loop(window);
    loop.setErrorEcho(nullptr);
    std::ostringstream err;
    const int status =
        playInWindow(parseCommandLine({"--open", code}), loop,
                     BackendServices{headlessMedia(), platform->sound, platform->clock,
                                     platform->random, platform->files},
                     err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.str(), "");
    // Two is the code's count; the folder's file would give three.
    EXPECT_EQ(seen.levelCount, 2);
    EXPECT_TRUE(seen.firstWalls);
    EXPECT_TRUE(seen.secondWalls);
    EXPECT_LT(window.script.elapsedMs(), GiveUpMs) << "Esc ended the game";
    // The contents are compared as well as the names, because overwriting the file would leave the
    // list of names unchanged.
    EXPECT_EQ(fileText(folder / "ZARVOK!.TXT"), folderLevels);
    EXPECT_EQ(namesIn(folder), before) << "no file written";
}

} // namespace
} // namespace zarvok::test
