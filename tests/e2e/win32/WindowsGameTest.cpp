// What only the Windows game meets, under Wine on a private Xvfb: a folder whose name is not
// ASCII, the keys Windows sends as system keys while Alt is held, its MessageBox under a window
// manager, and a replay and challenges that the desktop (Linux) game made.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string Caption = "Zarvok!  Vastel ";
const std::string ErrorBoxTitle = "Zarvok!";
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;
constexpr auto Timeout = 20s;
constexpr std::uint32_t Lime = rgb(0, 255, 0);

// Settings under which the enemies never fire and fall to one hit, then level 1.
std::string levelsFile(const std::string& levelOne) {
    return "Timer interval\n15\nFire threshold\n1.5\nBonus\n100\nEnemy hits\n1\nLives\n3\n"
           "Reserved\n0\nLevels follow\nLevel 1\n" +
           levelOne + "End\n";
}

// A level's 11 rows, row 2 at the top to row 12: the rows given, the others empty.
std::string level(const std::map<int, std::string>& rows) {
    std::string text;
    for (int row = 2; row <= 12; ++row) {
        const auto given = rows.find(row);
        text += (given == rows.end() ? "00000000000" : given->second) + "\n";
    }
    return text;
}

const std::string PlayerAtTheBottom = "00000200000";

// One enemy fenced into the top left corner by walls, so the middle column above the player
// (row 12, column 7) stays free for the player's tank and shells.
const std::map<int, std::string> FencedEnemyRows = {
    {2, "30100000000"}, {3, "00100000000"}, {4, "11100000000"}, {12, PlayerAtTheBottom}};
const std::string FencedEnemy = level(FencedEnemyRows);

// The same with one more wall, in row 7, column 10.
std::string fencedEnemyAndExtraWall() {
    std::map<int, std::string> rows = FencedEnemyRows;
    rows[7] = "00000000100";
    return level(rows);
}

// One enemy in a corridor up column 7, walled in from row 2 to row 10: once the player's tank
// stands at the corridor's foot, its shells fired up the column strike the enemy.
std::string corridor() {
    std::map<int, std::string> rows = {{12, PlayerAtTheBottom}};
    for (int row = 2; row <= 10; ++row) rows[row] = row == 3 ? "00001310000" : "00001010000";
    return level(rows);
}

struct Cell {
    int row;
    int col;
};
const Cell PlayerStart{12, 7};
const Cell AbovePlayerStart{11, 7};
const Cell LeftOfThat{11, 6};
const Cell ExtraWall{7, 10};

// Whether any pixel in a rectangle of the picture satisfies a test.
bool anyPixel(const Snapshot& shot, int left, int top, int width, int height,
              const std::function<bool(std::uint32_t)>& test) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (test(shot.at(x, y))) return true;
    return false;
}

bool inkIn(const Snapshot& shot, int left, int top, int width, int height) {
    return anyPixel(shot, left, top, width, height,
                    [](std::uint32_t pixel) { return pixel != rgb(0, 0, 0); });
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Windows' text output ends its lines with CR LF: the text as the tests compare it, with LF.
std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

class WindowsGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        xvfb_ = std::make_unique<XvfbServer>();
        x_ = std::make_unique<XClient>(xvfb_->display());
    }

    // Copies the game's data files and the levels into a folder of this name (UTF-8) under the
    // test's own, and starts the game there. Wine is told that Linux names its files in UTF-8,
    // as a desktop does.
    void start(const std::string& levelOne = FencedEnemy, const std::string& folder = "Zarvok",
               const std::vector<std::string>& arguments = {}) {
        copyGame(folder);
        writeLevels(levelOne);
        launch(arguments);
    }

    // The game's pictures and sounds in a folder of this name, without a levels file: the
    // Windows game's, or those of another build's game folder.
    void copyGame(const std::string& folder, const fs::path& from = ZARVOK_GAME_DIR) {
        gameDir_ = dir_.path() / folder;
        fs::create_directories(gameDir_);
        for (const auto& entry : fs::directory_iterator(from)) {
            const fs::path name = entry.path().filename();
            if (entry.is_regular_file() && entry.path().extension() != ".exe" && name != "zarvok" &&
                name != "ZARVOK!.TXT")
                fs::copy_file(entry.path(), gameDir_ / name);
        }
    }

    // Starts the Windows game under Wine, or another program, in the game's folder. The desktop
    // game's sound has no device here (Wine's sound does not read SDL_AUDIODRIVER).
    void launch(const std::vector<std::string>& arguments = {},
                const std::string& program = ZARVOK_BINARY) {
        ChildProcess::Options options;
        options.argv = {program};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.workingDirectory = gameDir_;
        options.setEnv = {
            {"DISPLAY", xvfb_->display()}, {"LC_ALL", "C.UTF-8"}, {"SDL_AUDIODRIVER", "dummy"}};
        options.stdoutFile = dir_.path() / "stdout.txt";
        options.stderrFile = dir_.path() / "stderr.txt";
        game_ = std::make_unique<ChildProcess>(options);
    }

    void writeLevels(const std::string& levelOne) {
        std::ofstream(gameDir_ / "ZARVOK!.TXT", std::ios::binary) << levelsFile(levelOne);
    }

    // The game's window once the opening shows the player's tank: its pictures are loaded.
    XClient::WindowId waitForOpening() {
        const auto window = x_->findWindow(Caption, Timeout);
        if (!window) throw std::runtime_error("no game window; stderr:\n" + stderrText());
        if (!pollUntil([&] { return tankIn(*window, PlayerStart); }, Timeout))
            throw std::runtime_error("no player's tank; stderr:\n" + stderrText());
        return *window;
    }

    // Whether anything is drawn in a cell of the field: a tank or a wall.
    bool inkInCell(XClient::WindowId window, Cell cell) {
        const Snapshot shot = x_->grab(window);
        return shot.width == PictureWidth && shot.height == PictureHeight &&
               inkIn(shot, 10 + (cell.col - 2) * 40, 10 + (cell.row - 2) * 40, 40, 40);
    }

    bool tankIn(XClient::WindowId window, Cell cell) { return inkInCell(window, cell); }

    // Whether the tank has driven up from the player's start into the cell above and stands
    // there: nothing of it is left in the start, and the cell shows the same in two grabs in a
    // row. Its picture's black margin leaves the start a few pixels before it arrives, and a
    // steering key while it still drives changes nothing. Polled: each call grabs once.
    std::function<bool()> tankStandsAbovePlayerStart(XClient::WindowId window) {
        auto last = std::make_shared<std::vector<std::uint32_t>>();
        return [this, window, last] {
            const Snapshot shot = x_->grab(window);
            if (shot.width != PictureWidth || shot.height != PictureHeight) return false;
            std::vector<std::uint32_t> cell;
            const int left = 10 + (AbovePlayerStart.col - 2) * 40;
            const int top = 10 + (AbovePlayerStart.row - 2) * 40;
            for (int y = top; y < top + 40; ++y)
                for (int x = left; x < left + 40; ++x) cell.push_back(shot.at(x, y));
            const bool standing = cell == *last;
            *last = std::move(cell);
            return standing && inkIn(shot, left, top, 40, 40) &&
                   !inkIn(shot, left, top + 40, 40, 40);
        };
    }

    // A shell of the player in the middle column between the top and row 10.
    bool shellAboveRow11(XClient::WindowId window) {
        const Snapshot shot = x_->grab(window);
        const int middle = 10 + (PlayerStart.col - 2) * 40 + 20;
        return inkIn(shot, middle - 3, 10, 7, (10 - 1) * 40);
    }

    // The panel's outcome line says "Game over." in lime.
    bool gameOverShows(XClient::WindowId window) {
        return anyPixel(x_->grab(window), 482, 295, 130, 25,
                        [](std::uint32_t pixel) { return pixel == Lime; });
    }

    bool keys(const std::vector<std::string>& names) {
        std::vector<std::string> arguments = {"key"};
        arguments.insert(arguments.end(), names.begin(), names.end());
        return xdotool(xvfb_->display(), arguments);
    }

    // Presses keys in the focused window; true once the game shows what `shows` looks for.
    bool pressAndSee(const std::vector<std::string>& names, const std::function<bool()>& shows) {
        return keys(names) && pollUntil(shows, Timeout);
    }

    // S switches the sound and the panel's sound line changes: the game reads its keys, with no
    // window menu, menu mode or box in between.
    bool soundSwitchShows(XClient::WindowId window) {
        auto soundLine = [&] {
            const Snapshot shot = x_->grab(window);
            std::vector<std::uint32_t> pixels;
            for (int y = 170; y < 195; ++y)
                for (int x = 482; x < 612; ++x) pixels.push_back(shot.at(x, y));
            return pixels;
        };
        const std::vector<std::uint32_t> before = soundLine();
        return pressAndSee({"s"}, [&] { return soundLine() != before; });
    }

    void focus(XClient::WindowId window) {
        ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window)}));
    }

    // In the corridor: the tank drives up to the corridor's foot and fires up it until the enemy
    // falls; true once the panel says the game is over.
    bool winInTheCorridor(XClient::WindowId window) {
        if (!pressAndSee({"Return", "Up", "Up"}, tankStandsAbovePlayerStart(window))) return false;
        bool won = false;
        for (int shot = 0; shot < 4 && !won; ++shot)
            won = pressAndSee({"space"}, [&] { return gameOverShows(window); });
        return won;
    }

    // Esc until the program ends: it stops a game or a won game's countdown first, and counts
    // only once a running handler is done.
    bool endWithEscapes() {
        return pollUntil([&] { return keys({"Escape"}) && game_->waitExit(500ms) == 0; }, Timeout);
    }

    std::string stderrText() const {
        return withoutCarriageReturns(readFile(dir_.path() / "stderr.txt"));
    }

    std::string stdoutText() const {
        return withoutCarriageReturns(readFile(dir_.path() / "stdout.txt"));
    }

    TempDir dir_;
    fs::path gameDir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<XClient> x_;
    std::unique_ptr<ChildProcess> game_;
};

// Unzipped into a folder named in letters beyond ASCII, the game finds its sounds (BOMB.WAV at
// start, ARROW.WAV for a new game) and its pictures: no box, nothing on stderr about them.
class UnicodeFolderTest : public WindowsGameTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(UnicodeFolderTest, TheGameLoadsItsSoundsAndPicturesAndPlaysWithNoBox) {
    start(FencedEnemy, GetParam());
    const auto window = waitForOpening();
    focus(window);
    EXPECT_TRUE(
        pressAndSee({"Return", "Up", "Up"}, [&] { return tankIn(window, AbovePlayerStart); }))
        << "the game runs; stderr:\n"
        << stderrText();
    EXPECT_FALSE(x_->findWindow(ErrorBoxTitle, 0s)) << "an error box; stderr:\n" << stderrText();
    EXPECT_EQ(stderrText().find("Cannot"), std::string::npos) << stderrText();
}

std::string scriptOf(const ::testing::TestParamInfo<const char*>& folder) {
    return folder.index == 0 ? "Latin" : "Cyrillic";
}

INSTANTIATE_TEST_SUITE_P(Folders, UnicodeFolderTest,
                         ::testing::Values("Spiele Jörg/Zarvok", "Игры/Zarvok"), scriptOf);

// Alt held: the arrows steer (a turn, then one key to arm and one to drive), Space fires, and no
// window menu or menu mode takes the keys that follow; the keypad's arrows steer with NumLock off;
// Alt+F4 still closes the window.
TEST_F(WindowsGameTest, GameKeysCountWithAltAndAltF4StillCloses) {
    start();
    const auto window = waitForOpening();
    focus(window);
    // A steering key while the tank still drives is not taken: it arrives first.
    EXPECT_TRUE(pressAndSee({"Return", "alt+Up", "alt+Up"}, tankStandsAbovePlayerStart(window)))
        << "Alt+Up steers";
    EXPECT_TRUE(pressAndSee({"alt+space"}, [&] { return shellAboveRow11(window); }))
        << "Alt+Space fires";
    EXPECT_TRUE(soundSwitchShows(window)) << "S after Alt+Space";
    EXPECT_TRUE(pressAndSee({"KP_Left", "KP_Left", "KP_Left"}, [&] {
        return tankIn(window, LeftOfThat);
    })) << "the keypad's Left steers";
    ASSERT_TRUE(keys({"alt+F4"}));
    EXPECT_EQ(game_->waitExit(Timeout), 0) << "stderr:\n" << stderrText();
}

// Alt+Enter is kept for full screen and gives the game nothing: had it started a game, Esc would
// stop that game; with none running, Esc ends the program.
TEST_F(WindowsGameTest, AltEnterGivesTheGameNothing) {
    start();
    const auto window = waitForOpening();
    focus(window);
    ASSERT_TRUE(keys({"alt+Return", "alt+KP_Enter", "Escape"}));
    EXPECT_EQ(game_->waitExit(Timeout), 0) << "stderr:\n" << stderrText();
}

// The command line as on the desktop: what it prints goes where the program's output goes, and
// the statuses are the desktop's.
TEST_F(WindowsGameTest, TheCommandLinePrintsAndEndsWithTheDesktopsStatuses) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out; // a part of what goes to stdout
        std::string err; // a part of what goes to stderr
    } cases[] = {
        {{"--version"}, 0, "zarvok " ZARVOK_VERSION "\n", ""},
        {{"--help"}, 0, "--replay FILE", ""},
        // The test's levels file has warnings: its enemies never fire.
        {{"--check"}, 1, "ZARVOK!.TXT:2: timer interval: 15 ms", ""},
        {{"--check", "NONE.TXT"}, 2, "", "NONE.TXT: File not found"},
        {{"--check", "Игры.txt"}, 2, "", "Игры.txt: File not found"},
        {{"--frobnicate"}, 2, "", "--frobnicate"},
        {{"--replay", "NONE.txt", "--verify"}, 2, "", "cannot read replay"},
        {{"--share", "ZARVOK!.TXT"}, 0, "ZL1", ""},
        {{"--share", "ZARVOK!.TXT", "9"}, 2, "", "ZARVOK!.TXT: There is no level 9"},
        {{"--share", "NONE.TXT"}, 2, "", "NONE.TXT: File not found"},
        {{"--open", "not a code"}, 2, "", "zarvok: This is not a Zarvok! code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        start(FencedEnemy, "Zarvok", c.arguments);
        EXPECT_EQ(game_->waitExit(Timeout), c.status) << stderrText();
        EXPECT_NE(stdoutText().find(c.out), std::string::npos) << stdoutText();
        EXPECT_NE(stderrText().find(c.err), std::string::npos) << stderrText();
        fs::remove_all(gameDir_);
    }
}

// A game recorded in the desktop game's window, in a folder of the desktop build's files, verifies
// on Windows in a folder of the Windows game's own: the checksums take the texts the game wrote
// as strings, not the pixels each platform's fonts draw.
TEST_F(WindowsGameTest, AGameRecordedOnTheDesktopVerifiesOnWindows) {
    copyGame("Desktop", ZARVOK_DESKTOP_GAME_DIR);
    writeLevels(FencedEnemy);
    launch({"--record", "desktop-replay.txt"}, ZARVOK_DESKTOP_GAME_DIR "/zarvok");
    const auto window = waitForOpening();
    focus(window);
    // The tank drives up a cell, fires, turns left and drives a cell that way while the enemy
    // roams its pen and the timer beats; Esc stops the game and a second Esc ends the program.
    ASSERT_TRUE(pressAndSee({"Return", "Up", "Up"}, tankStandsAbovePlayerStart(window)))
        << stderrText();
    ASSERT_TRUE(pressAndSee({"space"}, [&] { return shellAboveRow11(window); })) << stderrText();
    ASSERT_TRUE(pressAndSee({"Left", "Left", "Left"}, [&] { return tankIn(window, LeftOfThat); }))
        << stderrText();
    ASSERT_TRUE(keys({"Escape", "Escape"}));
    ASSERT_EQ(game_->waitExit(Timeout), 0) << stderrText();
    const fs::path recorded = gameDir_ / "desktop-replay.txt";
    ASSERT_TRUE(fs::exists(recorded)) << stderrText();

    copyGame("Игры/Zarvok");
    fs::copy_file(recorded, gameDir_ / "desktop-replay.txt");
    launch({"--replay", "desktop-replay.txt", "--verify"});
    ASSERT_EQ(game_->waitExit(Timeout), 0) << stderrText();
    std::smatch summary;
    const std::string out = stdoutText();
    ASSERT_TRUE(
        std::regex_search(out, summary, std::regex(R"(\nreplay: (\d+) events, picture \S+\n$)")))
        << out.substr(out.size() - std::min<std::size_t>(out.size(), 300));
    EXPECT_GT(std::stoi(summary[1]), 50) << "the timer beat between the keys";
}

// A challenge made on one platform opens on the other: a victory recorded in one's window gives
// the same code on both, and the other opens it, says what to beat and shows the run.
TEST_F(WindowsGameTest, AChallengeMadeOnEitherPlatformOpensOnTheOther) {
    const std::string desktop = ZARVOK_DESKTOP_GAME_DIR "/zarvok";
    const struct {
        const char* folder;
        fs::path data; // the recording platform's game folder
        std::string recorder;
        std::string opener;
    } ways[] = {
        {"Desktop", ZARVOK_DESKTOP_GAME_DIR, desktop, ZARVOK_BINARY},
        {"Windows", ZARVOK_GAME_DIR, ZARVOK_BINARY, desktop},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(std::string("made on ") + way.folder);
        copyGame(way.folder, way.data);
        writeLevels(corridor());
        launch({"--record", "won.txt"}, way.recorder);
        const auto played = waitForOpening();
        focus(played);
        ASSERT_TRUE(winInTheCorridor(played)) << "no victory; stderr:\n" << stderrText();
        ASSERT_TRUE(endWithEscapes()) << stderrText();

        std::string codes[2];
        for (int i = 0; i < 2; ++i) {
            launch({"--share-run", "won.txt"}, i == 0 ? way.recorder : way.opener);
            ASSERT_EQ(game_->waitExit(Timeout), 0) << stderrText();
            codes[i] = stdoutText();
            ASSERT_TRUE(codes[i].starts_with("ZR1") && codes[i].ends_with("\n")) << codes[i];
            codes[i].pop_back();
        }
        EXPECT_EQ(codes[1], codes[0]) << "the other platform's code of the same replay";

        launch({"--open", codes[0]}, way.opener);
        const auto shown = waitForOpening();
        focus(shown);
        EXPECT_TRUE(std::regex_match(stdoutText(), std::regex("Beat \\d+ seconds\n")))
            << stdoutText();
        EXPECT_TRUE(pollUntil([&] { return tankIn(shown, AbovePlayerStart); }, Timeout))
            << "the run's tank did not drive up; stderr:\n"
            << stderrText();
        EXPECT_TRUE(endWithEscapes()) << stderrText();
    }
}

// Where the desktop says only on stderr which file it missed and where, Windows says it in the
// box too (and to the debugger's output, which Wine does not show): the line names the folder as
// Windows does, in UTF-8 whatever its letters.
TEST_F(WindowsGameTest, AMissingLevelsFileIsNamedWithTheFolderItWasLookedFor) {
    copyGame("Spiele Jörg");
    launch();
    ASSERT_TRUE(x_->findWindow(ErrorBoxTitle, Timeout)) << stderrText();
    const std::string said = "zarvok: File not found\nzarvok: Looked for \"ZARVOK!.TXT\" in \"Z:";
    ASSERT_TRUE(pollUntil([&] { return stderrText().find(said) != std::string::npos; }, Timeout))
        << stderrText();
    EXPECT_NE(stderrText().find("\\Spiele Jörg\".\n"), std::string::npos) << stderrText();
}

// The game under Openbox, where Windows' MessageBox takes the keyboard as it does on Windows.
class WineUnderOpenboxTest : public WindowsGameTest {
  protected:
    void SetUp() override {
        xvfb_ = std::make_unique<XvfbServer>(1024, 768);
        x_ = std::make_unique<XClient>(xvfb_->display());
        openbox_ = std::make_unique<OpenboxManager>(xvfb_->display());
    }

    // The game's error box, once it has the keyboard.
    XClient::WindowId waitForFocusedBox() {
        const auto box = x_->findWindow(ErrorBoxTitle, Timeout);
        if (!box) throw std::runtime_error("no error box; stderr:\n" + stderrText());
        if (!pollUntil([&] { return x_->focusedWindow() == *box; }, Timeout))
            throw std::runtime_error("the box did not take the keyboard");
        return *box;
    }

    void waitUntilClosed(XClient::WindowId box) {
        if (!pollUntil([&] { return !x_->isMapped(box); }, Timeout))
            throw std::runtime_error("the box is still open");
    }

    std::size_t levelsFileErrors() const {
        return countOf(stderrText(), "zarvok: File not found\n");
    }

    void removeLevels() { fs::remove(gameDir_ / "ZARVOK!.TXT"); }

    std::unique_ptr<OpenboxManager> openbox_;
};

// Made smaller from outside, the window keeps the picture's size and shows a part of it at full
// size: never a picture scaled down, whose dropped rows would lose the field's lines. (Wine does
// not tell the window manager the minimum, so the X window itself may become smaller; on Windows
// the frame stops at the picture's size.)
TEST_F(WineUnderOpenboxTest, AWindowMadeSmallerShowsThePictureAtFullSize) {
    start();
    const auto window = waitForOpening();
    focus(window);
    ASSERT_TRUE(soundSwitchShows(window)) << "the opening is over; stderr:\n" << stderrText();
    const Snapshot whole = x_->grab(window);
    ASSERT_EQ(whole.width, PictureWidth);
    const auto showsTopLeftPart = [&](int width, int height) {
        const Snapshot shot = x_->grab(window);
        if (shot.width != width || shot.height != height) return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (shot.at(x, y) != whole.at(x, y)) return false;
        return true;
    };
    x_->moveAndResize(window, 0, 0, 300, 200);
    EXPECT_TRUE(pollUntil([&] { return showsTopLeftPart(300, 200); }, Timeout));
    x_->moveAndResize(window, 0, 0, PictureWidth, PictureHeight);
    EXPECT_TRUE(pollUntil([&] { return showsTopLeftPart(PictureWidth, PictureHeight); }, Timeout));
    EXPECT_TRUE(game_->running()) << stderrText();
}

enum class BoxClosing { Return, Escape, Space, CloseButton };

std::string closingName(const ::testing::TestParamInfo<BoxClosing>& closing) {
    static const char* const names[] = {"Return", "Escape", "Space", "CloseButton"};
    return names[int(closing.param)];
}

class BoxAftermathTest : public WineUnderOpenboxTest,
                         public ::testing::WithParamInterface<BoxClosing> {
  protected:
    void close(XClient::WindowId box) {
        switch (GetParam()) {
        case BoxClosing::Return: ASSERT_TRUE(keys({"Return"})); break;
        case BoxClosing::Escape: ASSERT_TRUE(keys({"Escape"})); break;
        case BoxClosing::Space: ASSERT_TRUE(keys({"space"})); break;
        case BoxClosing::CloseButton: x_->requestClose(box); break;
        }
    }
};

// PgUp with the levels file gone: one box. Closing it uncovers the window, which shows its
// picture again and runs no paint: the file, back by then with one more wall, is not read (a
// paint would draw the wall), no second box comes, and keys reach the game again; the Esc or
// Enter that closed the box did not (it would have ended the program or started a game).
TEST_P(BoxAftermathTest, ClosingTheBoxShowsThePictureAgainAndRunsNoPaint) {
    start();
    const auto window = waitForOpening();
    focus(window);
    ASSERT_TRUE(soundSwitchShows(window)) << "the opening is over; stderr:\n" << stderrText();
    removeLevels();
    ASSERT_TRUE(keys({"Prior"}));
    const auto box = waitForFocusedBox();
    writeLevels(fencedEnemyAndExtraWall());
    close(box);
    waitUntilClosed(box);
    // A paint would run within the second in which the box's aftermath settles.
    EXPECT_FALSE(x_->findWindow(ErrorBoxTitle, 1500ms)) << "a second box; stderr:\n"
                                                        << stderrText();
    EXPECT_FALSE(inkInCell(window, ExtraWall)) << "closing the box ran a paint";
    EXPECT_EQ(levelsFileErrors(), 1u) << stderrText();
    EXPECT_TRUE(soundSwitchShows(window)) << "the game reads keys after the box";
    EXPECT_TRUE(game_->running()) << stderrText();
    // The file can be read: the level read again, as PgDn on level 1 does, draws the wall.
    EXPECT_TRUE(pressAndSee({"Next"}, [&] { return inkInCell(window, ExtraWall); }));
}

INSTANTIATE_TEST_SUITE_P(Ways, BoxAftermathTest,
                         ::testing::Values(BoxClosing::Return, BoxClosing::Escape,
                                           BoxClosing::Space, BoxClosing::CloseButton),
                         closingName);

// A won game's countdown ends in the idle reset, which reads the level again. With the levels
// file gone it fails on every timer event, one box for each failure: while a box is open, its
// failure is the only one (closing the previous box ran no paint that failed as well). Once the
// file is back, the reset succeeds, the game is idle and Esc ends it.
TEST_F(WineUnderOpenboxTest, TheFailingIdleResetShowsOneBoxPerFailureUntilTheFileIsBack) {
    start(corridor());
    const auto window = waitForOpening();
    focus(window);
    ASSERT_TRUE(winInTheCorridor(window)) << "no victory; stderr:\n" << stderrText();
    removeLevels();
    constexpr std::size_t Rounds = 3;
    for (std::size_t round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("box " + std::to_string(round));
        const auto box = waitForFocusedBox();
        EXPECT_EQ(levelsFileErrors(), round) << stderrText();
        if (round == Rounds) writeLevels(corridor());
        ASSERT_TRUE(keys({"Return"}));
        waitUntilClosed(box);
    }
    // Esc counts once the reset has switched the timer off.
    EXPECT_TRUE(endWithEscapes()) << stderrText();
    EXPECT_EQ(levelsFileErrors(), Rounds) << stderrText();
}

} // namespace
} // namespace e2e
