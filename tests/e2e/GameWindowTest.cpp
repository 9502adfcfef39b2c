// The real game under a private X server: its window, its picture, input by xdotool, and the
// ways the program ends.
#include "E2eHarness.h"
#include "zarvok/IconPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

namespace e2e {
namespace {

const std::string Caption = "Zarvok!  Vastel ";
const std::string ErrorBoxTitle = "Zarvok!";
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;

constexpr std::uint32_t Black = rgb(0, 0, 0);
constexpr std::uint32_t Maroon = rgb(128, 0, 0);
constexpr std::uint32_t Olive = rgb(128, 128, 0);

constexpr auto StartTimeout = 15s;
constexpr auto ExitTimeout = 15s;

struct Cell {
    int row;
    int col;
};

// Settings that keep the enemies from firing, then two levels. Level 1 has enemies in both top
// corners, the player at the bottom and the walls below.
const std::vector<Cell> LevelOneWalls = {{4, 4}, {4, 10}, {6, 6}, {6, 7}, {6, 8}, {9, 3}, {9, 11}};
const std::string LevelOne = "30000000003\n"
                             "00000000000\n"
                             "00100000100\n"
                             "00000000000\n"
                             "00001110000\n"
                             "00000000000\n"
                             "00000000000\n"
                             "01000000010\n"
                             "00000000000\n"
                             "00000000000\n"
                             "00000200000\n";
// Level 1 again with one more wall in the middle, at (8, 7).
const Cell ExtraWall{8, 7};
const std::string LevelOneWithExtraWall = "30000000003\n"
                                          "00000000000\n"
                                          "00100000100\n"
                                          "00000000000\n"
                                          "00001110000\n"
                                          "00000000000\n"
                                          "00000100000\n"
                                          "01000000010\n"
                                          "00000000000\n"
                                          "00000000000\n"
                                          "00000200000\n";
const std::string LevelTwo = "00000000000\n"
                             "01000000010\n"
                             "00000000000\n"
                             "00000000000\n"
                             "00000000000\n"
                             "00000300000\n"
                             "00000000000\n"
                             "00000000000\n"
                             "00000000000\n"
                             "01000000010\n"
                             "00000200000\n";

std::string levelsFile(const std::string& levelOne) {
    return "Timer interval\n15\nFire threshold\n1.5\nBonus\n100\nEnemy hits\n2\nLives\n3\n"
           "Reserved\n0\nLevels follow\nLevel 1\n" +
           levelOne + "Level 2\n" + LevelTwo + "End\n";
}

// The game's picture inside a window: scaled by a whole factor and placed at an offset.
struct View {
    const Snapshot& shot;
    int left = 0;
    int top = 0;
    int factor = 1;
    std::uint32_t pixel(int x, int y) const { return shot.at(left + x * factor, top + y * factor); }
};

std::string hex(std::uint32_t colour) {
    std::ostringstream text;
    text << "0x" << std::hex << colour;
    return text.str();
}

// Collects the pixels of a view that differ from what they should be.
class Defects {
  public:
    explicit Defects(const View& view) : view_(view) {}
    void expect(int x, int y, std::uint32_t colour, const std::string& what) {
        const std::uint32_t actual = view_.pixel(x, y);
        if (actual != colour && list_.size() < 5) {
            list_.push_back(what + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is " + hex(actual) + ", not " + hex(colour));
        }
    }
    bool any() const { return !list_.empty(); }
    std::string text() const {
        std::string all;
        for (const std::string& line : list_) all += line + "\n";
        return all;
    }

  private:
    View view_;
    std::vector<std::string> list_;
};

// A wall in map row r and column c is olive from 1 to 38 pixels into its 40-pixel cell, with
// the cell's outer ring left black.
void checkWall(Defects& defects, Cell wall) {
    const int left = 10 + (wall.col - 2) * 40;
    const int top = 10 + (wall.row - 2) * 40;
    const std::string name =
        "wall (" + std::to_string(wall.row) + ", " + std::to_string(wall.col) + ")";
    for (int dy = 0; dy < 40; ++dy) {
        for (int dx = 0; dx < 40; ++dx) {
            const bool ring = dx == 0 || dy == 0 || dx == 39 || dy == 39;
            defects.expect(left + dx, top + dy, ring ? Black : Olive, name);
        }
    }
}

// The outer frame, rectangle (5, 8)-(620, 455), except where a corner box may be excluded.
void checkFrame(Defects& defects, int skipRight, int skipBottom) {
    auto check = [&](int x, int y) {
        if (x < skipRight && y < skipBottom) return;
        defects.expect(x, y, Maroon, "frame");
    };
    for (int x = 5; x <= 619; ++x) {
        check(x, 8);
        check(x, 454);
    }
    for (int y = 8; y <= 454; ++y) {
        check(5, y);
        check(619, y);
    }
}

// The first separator line of the panel: y = 56 from x = 461 to 612, its ends excluded beyond.
void checkSeparator(Defects& defects) {
    for (int x = 461; x <= 612; ++x) defects.expect(x, 56, Maroon, "separator");
    defects.expect(460, 56, Black, "left of the separator");
    defects.expect(613, 56, Black, "right of the separator");
}

// The pacing star of the opening is drawn black on black at (0, 0) and covers the frame's
// top-left corner; the box it can cover is left out of the frame check after the opening.
constexpr int StarBoxRight = 16;
constexpr int StarBoxBottom = 32;

std::string openingDefects(const View& view, const std::vector<Cell>& walls) {
    Defects defects(view);
    checkFrame(defects, StarBoxRight, StarBoxBottom);
    checkSeparator(defects);
    for (const Cell& wall : walls) checkWall(defects, wall);
    return defects.text();
}

// Whether a cell of the field is black all over.
bool cellIsBlack(const View& view, Cell cell) {
    const int left = 10 + (cell.col - 2) * 40;
    const int top = 10 + (cell.row - 2) * 40;
    for (int dy = 0; dy < 40; ++dy) {
        for (int dx = 0; dx < 40; ++dx) {
            if (view.pixel(left + dx, top + dy) != Black) return false;
        }
    }
    return true;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The line of the panel that shows the seconds of the last game, right of the panel's left edge.
constexpr int SecondsLineLeft = 470;
constexpr int SecondsLineRight = 618;
constexpr int SecondsLineTop = 410;
constexpr int SecondsLineHeight = 30;

// Neighbouring columns of a line that hold ink, and the lowest row the ink reaches.
struct InkRun {
    int left;
    int right;
    int bottom;
};

std::vector<InkRun> secondsLineInk(const View& view) {
    std::vector<InkRun> runs;
    bool inRun = false;
    for (int x = SecondsLineLeft; x < SecondsLineRight; ++x) {
        int bottom = -1;
        for (int y = SecondsLineTop; y < SecondsLineTop + SecondsLineHeight; ++y) {
            if (view.pixel(x, y) != Black) bottom = y;
        }
        if (bottom < 0) {
            inRun = false;
            continue;
        }
        if (!inRun) runs.push_back(InkRun{x, x, bottom});
        runs.back().right = x;
        runs.back().bottom = std::max(runs.back().bottom, bottom);
        inRun = true;
    }
    return runs;
}

// Whether the seconds line reads "* N *": an asterisk, the digits, an asterisk, whatever the
// font. Asterisks sit high in the line; digits reach down to its base line.
bool showsSecondsBetweenAsterisks(const View& view) {
    const std::vector<InkRun> runs = secondsLineInk(view);
    if (runs.size() < 3) return false;
    int digitsBottom = 0;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        digitsBottom = std::max(digitsBottom, runs[i].bottom);
    return runs.front().bottom < digitsBottom && runs.back().bottom < digitsBottom;
}

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeLevels(LevelOne);
        xvfb_ = std::make_unique<XvfbServer>();
        x_ = std::make_unique<XClient>(xvfb_->display());
    }

    // Copies the game's pictures and sounds, all but the named files, into the game's folder.
    void copyDataFiles(const std::set<std::string>& leaveOut = {}) {
        for (const auto& entry : std::filesystem::directory_iterator(ZARVOK_GAME_DIR)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name == "zarvok" || name == "ZARVOK!.TXT" ||
                leaveOut.count(name)) {
                continue;
            }
            std::filesystem::copy_file(entry.path(), dir_.path() / name);
        }
    }

    void writeLevels(const std::string& levelOne) {
        std::ofstream(dir_.path() / "ZARVOK!.TXT", std::ios::binary) << levelsFile(levelOne);
    }

    void removeLevels() { std::filesystem::remove(dir_.path() / "ZARVOK!.TXT"); }

    void startGame(std::map<std::string, std::string> environment = {},
                   const std::vector<std::string>& arguments = {}) {
        if (!copied_) copyDataFiles();
        copied_ = true;
        ChildProcess::Options options;
        options.argv = {ZARVOK_BINARY};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.workingDirectory = dir_.path();
        options.setEnv = {{"DISPLAY", xvfb_->display()}, {"SDL_AUDIODRIVER", "dummy"}};
        for (const auto& [name, value] : environment) options.setEnv[name] = value;
        options.stdoutFile = dir_.path() / "stdout.txt";
        options.stderrFile = dir_.path() / "stderr.txt";
        game_ = std::make_unique<ChildProcess>(options);
    }

    // Starts the game without some data files.
    void startGameWithout(const std::set<std::string>& leaveOut) {
        copyDataFiles(leaveOut);
        copied_ = true;
        startGame();
    }

    // The mapped window of this name; fails the test when none shows up in time.
    XClient::WindowId waitForWindowNamed(const std::string& name) {
        const auto window = x_->findWindow(name, StartTimeout);
        if (!window) {
            ADD_FAILURE() << "no window named \"" << name << "\"; stderr:\n" << stderrText();
            throw std::runtime_error("no window named " + name);
        }
        return *window;
    }

    XClient::WindowId waitForWindow() { return waitForWindowNamed(Caption); }

    // Waits until the window shows the opening's frame, separator and walls of level 1.
    void waitForOpening(XClient::WindowId window, const std::vector<Cell>& walls = LevelOneWalls) {
        std::string defects;
        pollUntil(
            [&] {
                const Snapshot shot = x_->grab(window);
                if (shot.width != PictureWidth || shot.height != PictureHeight) {
                    defects = "the window shows " + std::to_string(shot.width) + " by " +
                              std::to_string(shot.height) + " pixels";
                    return false;
                }
                defects = openingDefects(View{shot}, walls);
                return defects.empty();
            },
            StartTimeout);
        ASSERT_EQ(defects, "") << "stderr:\n" << stderrText();
    }

    // Whether something is drawn in a cell of the field that was empty.
    bool hasTankIn(XClient::WindowId window, Cell cell) {
        const Snapshot shot = x_->grab(window);
        return shot.width == PictureWidth && shot.height == PictureHeight &&
               !cellIsBlack(View{shot}, cell);
    }

    // Waits until the window has this size; says what it had instead.
    std::string waitForViewOf(XClient::WindowId window, int width, int height) {
        std::pair<int, int> size;
        pollUntil(
            [&] {
                size = x_->size(window);
                return size == std::make_pair(width, height);
            },
            StartTimeout);
        if (size == std::make_pair(width, height)) return "";
        return "the window is " + std::to_string(size.first) + " by " + std::to_string(size.second);
    }

    void focus(XClient::WindowId window) {
        ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window)}));
    }

    void press(const std::string& key) { ASSERT_TRUE(xdotool(xvfb_->display(), {"key", key})); }

    // Starts a game and drives the player's tank up one cell; returns once the window shows it
    // there, with the game running.
    void startAGameAndDriveUp(XClient::WindowId window) {
        focus(window);
        press("Return");
        press("Up"); // the first arrow key turns and arms the tank, the second sends it on
        press("Up");
        ASSERT_TRUE(pollUntil(
            [&] {
                return hasTankIn(window, {11, 7});
            },
            StartTimeout))
            << "the game runs; stderr:\n"
            << stderrText();
    }

    XClient::WindowId waitForBox() { return waitForWindowNamed(ErrorBoxTitle); }

    // Removes the levels file once the opening shows and presses PgUp: the level change fails
    // in a box. Returns the game's window.
    XClient::WindowId openLevelChangeBox() {
        startGame();
        const auto window = waitForWindow();
        waitForOpening(window);
        removeLevels();
        focus(window);
        press("Prior");
        return window;
    }

    // The box takes the focus by itself; Enter closes it.
    void dismissWithEnter(XClient::WindowId box) {
        ASSERT_TRUE(pollUntil([&] { return x_->focusedWindow() == box; }, StartTimeout))
            << "the box did not take the focus";
        press("Return");
        ASSERT_TRUE(pollUntil([&] { return !x_->isMapped(box); }, StartTimeout))
            << "the box is still open";
    }

    // Presses S and waits until the sound line of the panel changes: the game reads its keys.
    void expectSoundToggleShows(XClient::WindowId window) {
        auto soundLine = [&] {
            const Snapshot shot = x_->grab(window);
            std::vector<std::uint32_t> pixels;
            for (int y = 170; y < 195; ++y) {
                for (int x = 482; x < 612; ++x) pixels.push_back(shot.at(x, y));
            }
            return pixels;
        };
        const std::vector<std::uint32_t> before = soundLine();
        focus(window);
        press("s");
        EXPECT_TRUE(pollUntil([&] { return soundLine() != before; }, StartTimeout))
            << "S did not change the sound line; stderr:\n"
            << stderrText();
    }

    std::size_t levelsFileErrors() const {
        return countOf(stderrText(), "zarvok: File not found\n");
    }

    // PgUp and Enter while the opening still plays (it shows its level at once, then waits
    // almost three seconds), after the levels file is gone: once the opening ends, the level
    // change and the new game fail one after the other.
    void twoBoxesInARowLeaveTheGameRunning() {
        startGame();
        const auto window = waitForWindow();
        waitForOpening(window);
        removeLevels();
        focus(window);
        ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "Prior", "Return"}));
        const auto first = waitForBox();
        dismissWithEnter(first);
        const auto second = waitForBox();
        dismissWithEnter(second);
        EXPECT_EQ(levelsFileErrors(), 2u) << stderrText();
        expectSoundToggleShows(window);
        // Deactivation would come within a second of the box's closing.
        EXPECT_FALSE(game_->waitExit(2s).has_value()) << "the game ended; stderr:\n"
                                                      << stderrText();
    }

    // Starts a game in the corridor's level and wins it: the tank drives up to the corridor's
    // foot and fires up it until the enemy is struck and the window shows the victory.
    void winInTheCorridor(XClient::WindowId window, int factor = 1);

    void expectExitStatus(int status) {
        EXPECT_EQ(game_->waitExit(ExitTimeout), status) << "stderr:\n" << stderrText();
    }

    // Without the CRs of the Windows game's line ends, which it also runs against.
    std::string stderrText() const { return outputText("stderr.txt"); }
    std::string stdoutText() const { return outputText("stdout.txt"); }
    std::string outputText(const std::string& name) const {
        std::string text = readFile(dir_.path() / name);
        std::erase(text, '\r');
        return text;
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<XClient> x_;
    std::unique_ptr<ChildProcess> game_;
    bool copied_ = false;
};

TEST_F(GameWindowTest, TheWindowHasTheCaptionTheClientAreaOf626By489AndTheTankIcon) {
    startGame();
    const auto window = waitForWindow();
    EXPECT_EQ(x_->windowName(window), Caption);
    EXPECT_EQ(x_->size(window), std::make_pair(PictureWidth, PictureHeight));
    std::vector<std::uint32_t> expectedIcon = {zarvok::IconSize, zarvok::IconSize};
    for (std::uint32_t pixel : zarvok::IconPixels) expectedIcon.push_back(0xFF000000u | pixel);
    // The 32 by 32 icon comes first; a window system may list smaller ones after it.
    std::vector<std::uint32_t> icon = x_->icon(window);
    if (icon.size() > expectedIcon.size()) icon.resize(expectedIcon.size());
    EXPECT_EQ(icon, expectedIcon);
}

TEST_F(GameWindowTest, TheOpeningShowsTheFrameTheSeparatorAndTheWallsAtTheirPixels) {
    startGame();
    waitForOpening(waitForWindow());
}

TEST_F(GameWindowTest, UncoveringTheWindowRepaintsItFromTheLevelsFile) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    // A paint while no game runs reads the level again: the new wall shows that it ran.
    writeLevels(LevelOneWithExtraWall);
    x_->coverAndUncover(0, 0, 2000, 1200);
    std::string defects;
    pollUntil(
        [&] {
            const Snapshot shot = x_->grab(window);
            Defects found{View{shot}};
            checkFrame(found, 0, 0);
            checkSeparator(found);
            checkWall(found, ExtraWall);
            for (const Cell& wall : LevelOneWalls) checkWall(found, wall);
            defects = found.text();
            return !found.any();
        },
        StartTimeout);
    EXPECT_EQ(defects, "");
}

// A level shared as a code: --share prints it, --open plays it in the window with its walls
// where the code puts them, though the folder's levels file has other walls, and leaves that file
// as it was.
TEST_F(GameWindowTest, OpenPlaysASharedLevelWithItsWallsWhereTheCodePutsThem) {
    std::ofstream(dir_.path() / "shared.txt", std::ios::binary)
        << levelsFile(LevelOneWithExtraWall);
    ChildProcess::Options share;
    share.argv = {ZARVOK_BINARY, "--share", "shared.txt"};
    share.workingDirectory = dir_.path();
    share.stdoutFile = dir_.path() / "code.txt";
    ChildProcess sharing(share);
    ASSERT_EQ(sharing.waitExit(ExitTimeout), 0);
    std::string code = readFile(dir_.path() / "code.txt");
    std::erase(code, '\r'); // Windows ends its lines with CR LF
    ASSERT_TRUE(code.ends_with("\n")) << code;
    code.pop_back();
    ASSERT_TRUE(code.starts_with("ZL1")) << code;

    startGame({}, {"--open", "https://example.org/zarvok/#level=" + code});
    std::vector<Cell> walls = LevelOneWalls;
    walls.push_back(ExtraWall);
    waitForOpening(waitForWindow(), walls);
    EXPECT_EQ(readFile(dir_.path() / "ZARVOK!.TXT"), levelsFile(LevelOne));
}

TEST_F(GameWindowTest, ADamagedCodeEndsWithOneMessageAndNoWindow) {
    startGame({}, {"--open", "ZL1E-pX0sIboBVEsmLATXi08A"});
    expectExitStatus(2);
    EXPECT_EQ(stderrText(),
              "zarvok: This code is damaged or cut short: its check does not match.\n");
    EXPECT_FALSE(x_->findWindow(Caption, 0s).has_value());
}

TEST_F(GameWindowTest, EnterStartsAGameAndTheTimerMovesThePlayerUpOnTheArrowKeys) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    const Cell aboveThePlayer{11, 7};
    ASSERT_TRUE(cellIsBlack(View{x_->grab(window)}, aboveThePlayer));
    focus(window);
    press("Return");
    press("Up"); // the first arrow key turns and arms the tank, the second sends it on
    press("Up");
    EXPECT_TRUE(pollUntil([&] { return hasTankIn(window, aboveThePlayer); }, StartTimeout))
        << "stderr:\n"
        << stderrText();
}

// The ways the program ends, or does not, at each moment of its life. A signal and the close
// button end it within a display frame or so whatever runs, the opening's 170 paced frames
// included; Esc and the loss of focus are keys and events of the game, handled once the handler
// that runs has ended.
enum class Moment { Opening, Idle, Game, Box };
enum class Ending { Sigterm, CloseButton, Esc, FocusLost };
enum class Outcome { EndsAtOnce, EndsAfterTheOpening, GoesOn };

struct ExitCase {
    Moment moment;
    Ending ending;
    Outcome outcome;
};

std::string exitCaseName(const ::testing::TestParamInfo<ExitCase>& info) {
    static const char* const moments[] = {"Opening", "Idle", "Game", "Box"};
    static const char* const endings[] = {"Sigterm", "CloseButton", "Esc", "FocusLost"};
    return std::string(moments[int(info.param.moment)]) + endings[int(info.param.ending)];
}

// At once: well within a second, where the opening alone lasts almost three.
constexpr auto QuickExit = 1s;

class ExitTest : public GameWindowTest, public ::testing::WithParamInterface<ExitCase> {
  protected:
    // Brings the program to the moment, with the focus on the game's window or its box.
    void reach(Moment moment) {
        if (moment == Moment::Box) {
            window_ = openLevelChangeBox();
            box_ = waitForBox();
            ASSERT_TRUE(pollUntil([&] { return x_->focusedWindow() == *box_; }, StartTimeout));
            return;
        }
        startGame();
        window_ = waitForWindow();
        waitForOpening(window_); // the walls show as the opening's paced frames begin
        focus(window_);
        if (moment == Moment::Idle) expectSoundToggleShows(window_); // once the opening ends
        if (moment == Moment::Game) startAGameAndDriveUp(window_);
    }

    void end(Ending ending) {
        switch (ending) {
        case Ending::Sigterm: game_->signal(SIGTERM); break;
        case Ending::CloseButton: x_->requestClose(window_); break;
        case Ending::Esc: press("Escape"); break;
        case Ending::FocusLost: x_->focusNewWindow(); break;
        }
    }

    XClient::WindowId window_{};
    std::optional<XClient::WindowId> box_;
};

TEST_P(ExitTest, EndsWithStatusZeroOrGoesOn) {
    const ExitCase& c = GetParam();
    reach(c.moment);
    if (HasFatalFailure()) return;
    end(c.ending);
    switch (c.outcome) {
    case Outcome::EndsAtOnce:
        EXPECT_EQ(game_->waitExit(QuickExit), 0) << "stderr:\n" << stderrText();
        break;
    case Outcome::EndsAfterTheOpening: expectExitStatus(0); break;
    case Outcome::GoesOn:
        // Esc stopped the game, or closed the box and reached no further: the game reads keys.
        if (box_) {
            ASSERT_TRUE(pollUntil([&] { return !x_->isMapped(*box_); }, StartTimeout))
                << "the box is still open";
        }
        expectSoundToggleShows(window_);
        EXPECT_TRUE(game_->running());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ExitTest,
    ::testing::Values(ExitCase{Moment::Opening, Ending::Sigterm, Outcome::EndsAtOnce},
                      ExitCase{Moment::Opening, Ending::CloseButton, Outcome::EndsAtOnce},
                      ExitCase{Moment::Opening, Ending::Esc, Outcome::EndsAfterTheOpening},
                      ExitCase{Moment::Opening, Ending::FocusLost, Outcome::EndsAfterTheOpening},
                      ExitCase{Moment::Idle, Ending::Sigterm, Outcome::EndsAtOnce},
                      ExitCase{Moment::Idle, Ending::CloseButton, Outcome::EndsAtOnce},
                      ExitCase{Moment::Idle, Ending::Esc, Outcome::EndsAtOnce},
                      ExitCase{Moment::Idle, Ending::FocusLost, Outcome::EndsAtOnce},
                      ExitCase{Moment::Game, Ending::Sigterm, Outcome::EndsAtOnce},
                      ExitCase{Moment::Game, Ending::CloseButton, Outcome::EndsAtOnce},
                      ExitCase{Moment::Game, Ending::Esc, Outcome::GoesOn},
                      ExitCase{Moment::Game, Ending::FocusLost, Outcome::EndsAtOnce},
                      ExitCase{Moment::Box, Ending::Sigterm, Outcome::EndsAtOnce},
                      ExitCase{Moment::Box, Ending::CloseButton, Outcome::EndsAtOnce},
                      ExitCase{Moment::Box, Ending::Esc, Outcome::GoesOn}),
    exitCaseName);

// Every way of closing an error box closes it and reaches the game no further: Esc and Enter
// there would end the program or start a game, Space would fire.
enum class BoxClosing { Return, Escape, Space, OkClick, CloseButton };

std::string boxClosingName(const ::testing::TestParamInfo<BoxClosing>& info) {
    static const char* const names[] = {"Return", "Escape", "Space", "OkClick", "CloseButton"};
    return names[int(info.param)];
}

class BoxClosingTest : public GameWindowTest, public ::testing::WithParamInterface<BoxClosing> {
  protected:
    // The OK button sits at the right of the box's bottom strip. The click waits until the box
    // shows its picture: before that, the server may hand the click to the window below. On a
    // loaded machine a click has once been lost on its way to the box (SDL's own, not the
    // game's): as a player would, the test clicks again, a few times at most.
    void clickOk(XClient::WindowId box) {
        ASSERT_TRUE(pollUntil(
            [&] {
                const Snapshot shot = x_->grab(box);
                return !shot.pixels.empty() &&
                       std::any_of(shot.pixels.begin(), shot.pixels.end(),
                                   [&](std::uint32_t pixel) { return pixel != shot.pixels[0]; });
            },
            StartTimeout))
            << "the box shows no picture";
        const auto [width, height] = x_->size(box);
        for (int click = 1; click <= 3; ++click) {
            ASSERT_TRUE(xdotool(xvfb_->display(), {"mousemove", "--window", std::to_string(box),
                                                   std::to_string(width - 12 - 44),
                                                   std::to_string(height - 23), "click", "1"}));
            if (pollUntil([&] { return !x_->isMapped(box); }, 5s)) return;
            std::cerr << "click " << click << " on OK left the box open\n";
        }
    }
};

TEST_P(BoxClosingTest, ClosesTheBoxAndTheGameGoesOnIdle) {
    const auto window = openLevelChangeBox();
    const auto box = waitForBox();
    ASSERT_TRUE(pollUntil([&] { return x_->focusedWindow() == box; }, StartTimeout))
        << "the box did not take the focus";
    switch (GetParam()) {
    case BoxClosing::Return: press("Return"); break;
    case BoxClosing::Escape: press("Escape"); break;
    case BoxClosing::Space: press("space"); break;
    case BoxClosing::OkClick: clickOk(box); break;
    case BoxClosing::CloseButton: x_->requestClose(box); break;
    }
    ASSERT_TRUE(pollUntil([&] { return !x_->isMapped(box); }, StartTimeout))
        << "the box is still open";
    expectSoundToggleShows(window);
    EXPECT_TRUE(game_->running()) << stderrText();
    EXPECT_EQ(levelsFileErrors(), 1u) << "no new game, no second box: " << stderrText();
}

INSTANTIATE_TEST_SUITE_P(Ways, BoxClosingTest,
                         ::testing::Values(BoxClosing::Return, BoxClosing::Escape,
                                           BoxClosing::Space, BoxClosing::OkClick,
                                           BoxClosing::CloseButton),
                         boxClosingName);

// A display of 16-bit pixels: the game cannot send it its own 32-bit pixels and shows its picture
// through SDL's window surface, waiting for events with SDL's own wait.
class SixteenBitDisplayTest : public GameWindowTest {
  protected:
    void SetUp() override {
        writeLevels(LevelOne);
        xvfb_ = std::make_unique<XvfbServer>(1024, 768, 16);
        x_ = std::make_unique<XClient>(xvfb_->display());
    }
};

TEST_F(SixteenBitDisplayTest, TheGameShowsItsPictureAndPlays) {
    startGame();
    const auto window = waitForWindow();
    // The colours are rounded to 16 bits; a wall drawn is enough to see the picture.
    ASSERT_TRUE(pollUntil(
        [&] {
            const Snapshot shot = x_->grab(window);
            return shot.width == PictureWidth && !cellIsBlack(View{shot}, LevelOneWalls.front());
        },
        StartTimeout))
        << "stderr:\n"
        << stderrText();
    startAGameAndDriveUp(window);
    game_->signal(SIGTERM);
    expectExitStatus(0);
}

// Walls of level 2, in the two top and the two bottom corners' neighbours.
const std::vector<Cell> LevelTwoWalls = {{3, 3}, {3, 11}, {11, 3}, {11, 11}};

// The Xvfb screen is 2000 by 1200: full screen, the picture is doubled and centred.
constexpr int ScreenWidth = 2000;
constexpr int ScreenHeight = 1200;
constexpr int FullscreenFactor = 2;
constexpr int FullscreenLeft = (ScreenWidth - FullscreenFactor * PictureWidth) / 2;
constexpr int FullscreenTop = (ScreenHeight - FullscreenFactor * PictureHeight) / 2;

// Full screen is the window manager's doing: these tests run openbox on the X server first.
class WindowManagerTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        windowManager_ = std::make_unique<OpenboxManager>(xvfb_->display());
    }

    std::unique_ptr<OpenboxManager> windowManager_;
};

class FullscreenTest : public WindowManagerTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // Waits until the window has this size and shows these walls at the given place and scale.
    std::string waitForView(XClient::WindowId window, int width, int height, int left, int top,
                            int factor, const std::vector<Cell>& walls) {
        std::string defects;
        pollUntil(
            [&] {
                const Snapshot shot = x_->grab(window);
                if (shot.width != width || shot.height != height) {
                    defects = "the window shows " + std::to_string(shot.width) + " by " +
                              std::to_string(shot.height) + " pixels";
                    return false;
                }
                Defects found{View{shot, left, top, factor}};
                checkSeparator(found);
                for (const Cell& wall : walls) checkWall(found, wall);
                if (left > 0) found.expect(-1, 56, Black, "margin");
                if (top > 0) found.expect(470, -1, Black, "margin");
                defects = found.text();
                return !found.any();
            },
            StartTimeout);
        return defects;
    }
};

TEST_P(FullscreenTest, TheKeySwitchesToFullScreenWhereClicksWorkAndBackToTheWindowsSize) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    focus(window);
    // Keys reach the window (under Wine, once it has taken the activation) before the switch.
    expectSoundToggleShows(window);
    press(GetParam());
    ASSERT_EQ(waitForView(window, ScreenWidth, ScreenHeight, FullscreenLeft, FullscreenTop,
                          FullscreenFactor, LevelOneWalls),
              "");
    // The level strip, clicked full screen, goes to level 2.
    const int x = FullscreenLeft + 500 * FullscreenFactor;
    const int y = FullscreenTop + 80 * FullscreenFactor;
    ASSERT_TRUE(xdotool(xvfb_->display(), {"mousemove", "--window", std::to_string(window),
                                           std::to_string(x), std::to_string(y), "click", "1"}));
    ASSERT_EQ(waitForView(window, ScreenWidth, ScreenHeight, FullscreenLeft, FullscreenTop,
                          FullscreenFactor, LevelTwoWalls),
              "");
    press(GetParam());
    EXPECT_EQ(waitForView(window, PictureWidth, PictureHeight, 0, 0, 1, LevelTwoWalls), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, FullscreenTest, ::testing::Values("F11", "alt+Return"));

// Alt+Enter switches the window mode and never reaches the game as Enter: had it started a
// game, Esc would stop that game; with none running, Esc ends the program at once.
TEST_F(GameWindowTest, AltEnterNeverReachesTheGame) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    expectSoundToggleShows(window); // the opening is over: keys are read at once
    press("alt+Return");
    press("alt+Return");
    ASSERT_TRUE(pollUntil([&] { return x_->size(window).first == PictureWidth; }, StartTimeout));
    press("Escape");
    EXPECT_EQ(game_->waitExit(QuickExit), 0) << "stderr:\n" << stderrText();
}

TEST_F(WindowManagerTest, TheCommandLineOpensFullScreenOrScaled) {
    startGame({}, {"--fullscreen"});
    auto window = waitForWindow();
    EXPECT_EQ(waitForViewOf(window, ScreenWidth, ScreenHeight), "") << stderrText();
    game_->signal(SIGTERM);
    expectExitStatus(0);

    startGame({}, {"--scale", "2"});
    window = waitForWindow();
    EXPECT_EQ(waitForViewOf(window, 2 * PictureWidth, 2 * PictureHeight), "") << stderrText();
}

TEST_F(GameWindowTest, EscDuringAGameShowsItsSecondsBetweenAsterisksAndASecondEscEndsTheGame) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    startAGameAndDriveUp(window);
    EXPECT_FALSE(showsSecondsBetweenAsterisks(View{x_->grab(window)}));
    press("Escape");
    EXPECT_TRUE(pollUntil(
        [&] {
            const Snapshot shot = x_->grab(window);
            return shot.width == PictureWidth && showsSecondsBetweenAsterisks(View{shot});
        },
        StartTimeout));
    EXPECT_TRUE(game_->running());
    press("Escape");
    expectExitStatus(0);
}

struct ScaledWindowCase {
    int width;
    int height;
    int factor;
    int left;
    int top;
};

class ScaledWindowTest : public GameWindowTest,
                         public ::testing::WithParamInterface<ScaledWindowCase> {};

TEST_P(ScaledWindowTest, ThePictureIsScaledAndCentredAndAClickOnTheExitStripEndsTheGame) {
    const ScaledWindowCase size = GetParam();
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    x_->moveAndResize(window, 0, 0, size.width, size.height);
    std::string defects;
    pollUntil(
        [&] {
            const Snapshot shot = x_->grab(window);
            if (shot.width != size.width || shot.height != size.height) {
                defects = "the window shows " + std::to_string(shot.width) + " by " +
                          std::to_string(shot.height) + " pixels";
                return false;
            }
            const View view{shot, size.left, size.top, size.factor};
            Defects found{view};
            checkSeparator(found);
            for (const Cell& wall : LevelOneWalls) checkWall(found, wall);
            // Left of and above the picture the window is black.
            if (size.left > 0) found.expect(-1, 56, Black, "margin");
            if (size.top > 0) found.expect(470, -1, Black, "margin");
            defects = found.text();
            return !found.any();
        },
        StartTimeout);
    ASSERT_EQ(defects, "");
    // A point of the exit strip, in window pixels.
    const int x = size.left + 470 * size.factor + size.factor / 2;
    const int y = size.top + 223 * size.factor + size.factor / 2;
    ASSERT_TRUE(xdotool(xvfb_->display(), {"mousemove", "--window", std::to_string(window),
                                           std::to_string(x), std::to_string(y), "click", "1"}));
    expectExitStatus(0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledWindowTest,
                         ::testing::Values(ScaledWindowCase{1252, 978, 2, 0, 0},
                                           ScaledWindowCase{1000, 600, 1, 187, 55},
                                           ScaledWindowCase{1024, 768, 1, 199, 139},
                                           ScaledWindowCase{1900, 1000, 2, 324, 11}));

TEST_F(GameWindowTest, AnErrorShowsInABoxAndOnStderrAndTheGameGoesOn) {
    startGameWithout({"ARROW.WAV"});
    const auto window = waitForWindow();
    waitForOpening(window);
    focus(window);
    press("Return"); // a new game opens ARROW.WAV
    const auto box = x_->findWindow(ErrorBoxTitle, StartTimeout);
    ASSERT_TRUE(box.has_value()) << "stderr:\n" << stderrText();
    const std::string path = (std::filesystem::canonical(dir_.path()) / "ARROW.WAV").string();
    EXPECT_NE(stderrText().find("zarvok: Cannot open sound \"" + path + "\": File not found"),
              std::string::npos)
        << stderrText();
    // The box takes the focus and gives it back: that is no deactivation.
    focus(*box);
    press("Return");
    ASSERT_TRUE(pollUntil([&] { return !x_->isMapped(*box); }, StartTimeout));
    focus(window);
    press("Up");
    press("Up");
    const Cell aboveThePlayer{11, 7};
    EXPECT_TRUE(pollUntil([&] { return hasTankIn(window, aboveThePlayer); }, StartTimeout));
    EXPECT_TRUE(game_->running());
}

TEST_F(GameWindowTest, AnErrorAtStartUpShowsItsBoxBeforeTheWindowWhichOpensOnceItIsDismissed) {
    startGameWithout({"BOMB.WAV"});
    const auto box = x_->findWindow(ErrorBoxTitle, StartTimeout);
    ASSERT_TRUE(box.has_value()) << "stderr:\n" << stderrText();
    EXPECT_NE(stderrText().find("BOMB.WAV\": File not found"), std::string::npos) << stderrText();
    EXPECT_FALSE(x_->findWindow(Caption, 0s).has_value()) << "the window shows before the box";
    x_->requestClose(*box);
    waitForOpening(waitForWindow());
}

TEST_F(GameWindowTest, AMissingLevelsFileAtStartUpShowsItsBoxWhichEnterDismisses) {
    removeLevels();
    startGame();
    const auto box = waitForBox();
    EXPECT_EQ(levelsFileErrors(), 1u) << stderrText();
    EXPECT_NE(stderrText().find("zarvok: Looked for \"ZARVOK!.TXT\" in \"" +
                                std::filesystem::canonical(dir_.path()).string() + "\".\n"),
              std::string::npos)
        << stderrText();
    dismissWithEnter(box);
    waitForWindow();
    EXPECT_TRUE(game_->running());
}

TEST_F(GameWindowTest, TheIdleLevelChangeWithTheFileGoneShowsOneBoxAndTheGameStaysIdle) {
    const auto window = openLevelChangeBox();
    dismissWithEnter(waitForBox());
    // Closing the box uncovers the window; that shows the picture again but reads no level.
    expectSoundToggleShows(window);
    EXPECT_FALSE(x_->findWindow(ErrorBoxTitle, 500ms).has_value()) << "the box came back";
    EXPECT_EQ(levelsFileErrors(), 1u) << stderrText();
    EXPECT_TRUE(game_->running());
}

TEST_F(GameWindowTest, TwoBoxesInARowLeaveTheProgramRunning) {
    twoBoxesInARowLeaveTheGameRunning();
}

// The game under a real window manager on a small screen.
class UnderOpenboxTest : public GameWindowTest {
  protected:
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 600;

    void SetUp() override {
        writeLevels(LevelOne);
        xvfb_ = std::make_unique<XvfbServer>(ScreenWidth, ScreenHeight);
        x_ = std::make_unique<XClient>(xvfb_->display());
        openbox_ = std::make_unique<OpenboxManager>(xvfb_->display());
    }

    std::unique_ptr<OpenboxManager> openbox_;
};

TEST_F(UnderOpenboxTest, TheWindowWithItsFrameIsPlacedInsideTheScreen) {
    startGame();
    const auto window = waitForWindow();
    auto inside = [](const ScreenArea& frame) {
        return frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= ScreenWidth &&
               frame.y + frame.height <= ScreenHeight;
    };
    ScreenArea frame;
    EXPECT_TRUE(pollUntil(
        [&] {
            frame = x_->frameArea(window);
            return frame.height > PictureHeight && inside(frame);
        },
        StartTimeout))
        << "frame at " << frame.x << ", " << frame.y << ", " << frame.width << " by "
        << frame.height;
    // It fits across at its own place, so it moved up only.
    EXPECT_EQ(frame.x, 241);
    EXPECT_EQ(x_->size(window), std::make_pair(PictureWidth, PictureHeight));
}

TEST_F(UnderOpenboxTest, TwoBoxesInARowLeaveTheProgramRunning) {
    twoBoxesInARowLeaveTheGameRunning();
}

TEST_F(UnderOpenboxTest, FocusGivenToAnotherWindowEndsTheGame) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    ASSERT_TRUE(pollUntil([&] { return x_->focusedWindow() == window; }, StartTimeout));
    x_->focusNewWindow();
    expectExitStatus(0);
}

TEST_F(GameWindowTest, AMissingLevelsFileShowsItsMessageInABoxAndOnStderr) {
    std::filesystem::remove(dir_.path() / "ZARVOK!.TXT");
    startGame();
    const auto box = x_->findWindow(ErrorBoxTitle, StartTimeout);
    ASSERT_TRUE(box.has_value()) << "stderr:\n" << stderrText();
    EXPECT_NE(stderrText().find("zarvok: File not found"), std::string::npos) << stderrText();
    // Start-up stops at the failed read; the window opens once the box is dismissed.
    x_->requestClose(*box);
    EXPECT_TRUE(x_->findWindow(Caption, StartTimeout).has_value());
}

TEST_F(GameWindowTest, WithoutAnAudioDeviceTheGameSaysSoOnceAndPlaysSilently) {
    startGame({{"SDL_AUDIODRIVER", "no-such-driver"}});
    waitForOpening(waitForWindow());
    // The device is tried on a helper thread when the opening's sound plays.
    EXPECT_TRUE(pollUntil([&] { return countOf(stderrText(), "zarvok: no audio device (") > 0; },
                          StartTimeout));
    const std::string errors = stderrText();
    EXPECT_EQ(countOf(errors, "zarvok: no audio device ("), 1u) << errors;
    EXPECT_NE(errors.find("); playing without sound\n"), std::string::npos) << errors;
}

// The enemy can only move up and down column 7, above the player: the player's shells fired up
// the column strike it.
const std::string Corridor = "00001010000\n"
                             "00001310000\n"
                             "00001010000\n"
                             "00001010000\n"
                             "00001010000\n"
                             "00001010000\n"
                             "00001010000\n"
                             "00001010000\n"
                             "00001010000\n"
                             "00000000000\n"
                             "00000200000\n";

constexpr std::uint32_t Lime = rgb(0, 255, 0);
// The grille of the enemy's hull, of one flat shade in every picture: on no other tank.
constexpr std::uint32_t EnemyGrille = rgb(24, 104, 48);

// Whether any pixel of a box of the picture has this colour.
bool anyPixelOf(const View& view, std::uint32_t colour, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (view.pixel(x, y) == colour) return true;
    return false;
}

// The game is over (the panel's "Game over." line has ink) and no enemy is left on the field:
// the victory, not the defeat, which leaves the enemies standing.
bool showsVictory(const View& view) {
    return anyPixelOf(view, Lime, 482, 295, 612, 320) &&
           !anyPixelOf(view, EnemyGrille, 10, 10, 450, 450);
}

// The window pixels that differ from the picture pixels they show, described (the first few).
std::string differences(const Snapshot& picture, const View& view) {
    std::string found;
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            for (int dy = 0; dy < view.factor; ++dy) {
                for (int dx = 0; dx < view.factor; ++dx) {
                    const std::uint32_t shown = view.shot.at(view.left + x * view.factor + dx,
                                                             view.top + y * view.factor + dy);
                    if (shown == picture.at(x, y)) continue;
                    if (++count <= 5) {
                        found += "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                                 hex(shown) + ", drawn " + hex(picture.at(x, y)) + "\n";
                    }
                }
            }
        }
    }
    return count == 0 ? "" : found + std::to_string(count) + " window pixels differ\n";
}

void GameWindowTest::winInTheCorridor(XClient::WindowId window, int factor) {
    focus(window);
    press("Return");
    press("Up"); // arms the tank
    press("Up"); // drives it up the corridor
    ASSERT_TRUE(anyPixelOf(View{x_->grab(window), 0, 0, factor}, EnemyGrille, 10, 10, 450, 450))
        << "the enemy stands in the corridor";
    // Fires up the corridor until a shell strikes the enemy and the game shows its victory.
    const auto won = [&] { return showsVictory(View{x_->grab(window), 0, 0, factor}); };
    bool victory = false;
    for (int shot = 0; shot < 4 && !victory; ++shot) {
        press("space");
        victory = pollUntil(won, 400ms);
    }
    ASSERT_TRUE(victory || pollUntil(won, StartTimeout)) << "no victory; stderr:\n" << stderrText();
}

class ShownPictureTest : public GameWindowTest, public ::testing::WithParamInterface<int> {};

// A game in which the player drives up the corridor and fires until the enemy is struck and the
// game is won: once the window stops changing, it shows exactly the picture the game drew,
// which the game saves when it ends.
TEST_P(ShownPictureTest, TheWindowShowsWhatTheGameDrewAfterMovementAndAStrike) {
    const int factor = GetParam();
    writeLevels(Corridor);
    startGame({{"ZARVOK_SAVE_PICTURE", (dir_.path() / "picture.ppm").string()}});
    const auto window = waitForWindow();
    waitForOpening(window, {});
    const int width = 626 * factor;
    const int height = 489 * factor;
    x_->moveAndResize(window, 0, 0, width, height);
    ASSERT_TRUE(
        pollUntil([&] { return x_->size(window) == std::make_pair(width, height); }, StartTimeout));
    ASSERT_NO_FATAL_FAILURE(winInTheCorridor(window, factor));
    // Still for half a second with the frame's top-left corner drawn: the strike's pacing
    // delays (whose black star covers that corner) are done and nothing moves.
    Snapshot shown;
    auto stillSince = Clock::now();
    const bool still = pollUntil(
        [&] {
            Snapshot now = x_->grab(window);
            if (now.pixels != shown.pixels) {
                shown = std::move(now);
                stillSince = Clock::now();
            }
            return View{shown, 0, 0, factor}.pixel(5, 8) == Maroon &&
                   Clock::now() - stillSince > 500ms;
        },
        20s);
    ASSERT_TRUE(still) << "the window kept changing";
    game_->signal(SIGTERM);
    expectExitStatus(0);
    const Snapshot drawn = readPixmap(dir_.path() / "picture.ppm");
    ASSERT_EQ(drawn.width, 626);
    ASSERT_EQ(drawn.height, 489);
    EXPECT_EQ(differences(drawn, View{shown, 0, 0, factor}), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, ShownPictureTest, ::testing::Values(1, 2),
                         [](const auto& test) { return std::to_string(test.param) + "x"; });

// The corridor's walls: columns 6 and 8 from row 2 to row 10.
std::vector<Cell> corridorWalls() {
    std::vector<Cell> walls;
    for (int row = 2; row <= 10; ++row) {
        walls.push_back({row, 6});
        walls.push_back({row, 8});
    }
    return walls;
}

const Cell PlayerStart{12, 7};
const Cell AbovePlayerStart{11, 7};
const Cell LeftOfPlayerStart{12, 6};

// A forged challenge code of tests/e2e/forged-runs.txt, by the name of its change.
std::string forgedRun(const std::string& change) {
    std::istringstream lines(
        readFile(std::filesystem::path(ZARVOK_SOURCE_DIR) / "tests" / "e2e" / "forged-runs.txt"));
    std::string name;
    std::string code;
    while (lines >> name) {
        if (name.starts_with("#")) {
            std::getline(lines, code);
            continue;
        }
        lines >> code;
        if (name == change) return code;
    }
    ADD_FAILURE() << "no forged run named " << change;
    return "";
}

// Challenges through the window: a game won in it and recorded with the real clock becomes a
// challenge code; the code opened shows the run at its pace, then the game plays the run's level.
class ChallengeWindowTest : public GameWindowTest {
  protected:
    // Wins a game in the corridor, recorded, and shares it: code is what --share-run printed.
    // The folder's levels file then has level 1 of other walls again.
    void shareAWonGame(std::string& code) {
        writeLevels(Corridor);
        startGame({}, {"--record", "won.txt"});
        const auto window = waitForWindow();
        ASSERT_NO_FATAL_FAILURE(waitForOpening(window, corridorWalls()));
        ASSERT_NO_FATAL_FAILURE(winInTheCorridor(window));
        // Esc stops the countdown after the victory; once no game runs, Esc ends the program.
        ASSERT_TRUE(pollUntil(
            [&] {
                return xdotool(xvfb_->display(), {"key", "Escape"}) && game_->waitExit(500ms) == 0;
            },
            StartTimeout))
            << stderrText();
        startGame({}, {"--share-run", "won.txt"});
        expectExitStatus(0);
        code = stdoutText();
        ASSERT_TRUE(code.starts_with("ZR1") && code.ends_with("\n")) << code << stderrText();
        code.pop_back();
        writeLevels(LevelOne);
    }

    // Opens the code; before any window it says what to beat.
    XClient::WindowId openChallenge(const std::string& code,
                                    std::map<std::string, std::string> environment = {}) {
        startGame(environment, {"--open", code});
        const auto window = waitForWindow();
        std::smatch said;
        const std::string out = stdoutText();
        EXPECT_TRUE(std::regex_match(out, said, std::regex("Beat (\\d+) seconds\n"))) << out;
        if (!said.empty()) {
            EXPECT_LE(std::stoi(said[1]), 60) << out;
        }
        return window;
    }

    // The game plays the run's level, whose walls are the corridor's, not the folder's: Enter
    // starts a game and the tank drives left, which the run never did.
    void expectTheLevelPlayable(XClient::WindowId window) {
        ASSERT_NO_FATAL_FAILURE(waitForOpening(window, corridorWalls()));
        EXPECT_TRUE(cellIsBlack(View{x_->grab(window)}, LevelOneWalls.front()));
        focus(window);
        ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "Return", "Left", "Left"}));
        EXPECT_TRUE(pollUntil([&] { return hasTankIn(window, LeftOfPlayerStart); }, StartTimeout))
            << "stderr:\n"
            << stderrText();
        EXPECT_EQ(readFile(dir_.path() / "ZARVOK!.TXT"), levelsFile(LevelOne));
        EXPECT_TRUE(game_->running()) << stderrText();
    }

    // The picture the window showed when the run's loop ended (the desktop's game saves it).
    Snapshot runsLastPicture() {
        Snapshot last;
        EXPECT_TRUE(pollUntil(
            [&] {
                last = readPixmap(dir_.path() / "run.ppm");
                return last.width > 0;
            },
            StartTimeout))
            << "the run did not end; stderr:\n"
            << stderrText();
        return last;
    }

    std::map<std::string, std::string> savingTheRunsLastPicture() const {
        return {{"ZARVOK_SAVE_PICTURE", (dir_.path() / "run.ppm").string()}};
    }
};

// The run plays as it was won: the tank drives up to the corridor's foot; once it has ended, the
// level starts again from its opening (the tank back at its start) and is the player's to play.
TEST_F(ChallengeWindowTest, AWonGameSharedShowsItsRunThenPlaysItsLevel) {
    std::string code;
    ASSERT_NO_FATAL_FAILURE(shareAWonGame(code));
    const auto window = openChallenge(code);
    EXPECT_TRUE(pollUntil([&] { return hasTankIn(window, AbovePlayerStart); }, StartTimeout))
        << "the run's tank did not drive up; stderr:\n"
        << stderrText();
    EXPECT_TRUE(pollUntil(
        [&] {
            return cellIsBlack(View{x_->grab(window)}, AbovePlayerStart) &&
                   hasTankIn(window, PlayerStart);
        },
        StartTimeout))
        << "the run did not end; stderr:\n"
        << stderrText();
    expectTheLevelPlayable(window);
}

// Desktop only (the picture saved when a loop ends): the run's last picture is its victory; Esc
// while the run still shows its opening ends the run there, and the level is played at once.
TEST_F(ChallengeWindowTest, TheRunEndsOnItsVictoryOrWhereEscStopsIt) {
    std::string code;
    ASSERT_NO_FATAL_FAILURE(shareAWonGame(code));
    openChallenge(code, savingTheRunsLastPicture());
    EXPECT_TRUE(showsVictory(View{runsLastPicture()})) << "the run's last picture is no victory";
    game_->signal(SIGTERM);
    expectExitStatus(0);

    std::filesystem::remove(dir_.path() / "run.ppm");
    const auto window = openChallenge(code, savingTheRunsLastPicture());
    ASSERT_NO_FATAL_FAILURE(waitForOpening(window, corridorWalls()));
    focus(window);
    press("Escape");
    const Snapshot last = runsLastPicture();
    ASSERT_GT(last.width, 0);
    EXPECT_FALSE(showsVictory(View{last})) << "the run played on to its victory";
    EXPECT_TRUE(cellIsBlack(View{last}, AbovePlayerStart)) << "the run's game had begun";
    expectTheLevelPlayable(window);
}

// A challenge that does not hold, or a code that does not read, is refused before any window
// with one line on stderr: status 1 for a run forged by one key or one beat's time, 2 for a
// damaged code.
TEST_F(ChallengeWindowTest, AForgedOrDamagedChallengeIsRefusedWithItsReasonAndNoWindow) {
    const std::string forged = forgedRun("key");
    std::string changed = forged;
    changed[40] = changed[40] == 'A' ? 'B' : 'A';
    const std::string damaged = "zarvok: This code is damaged or cut short: its check does not "
                                "match.\n";
    const struct {
        const char* name;
        std::string code;
        int status;
        std::string said; // the start of stderr, its one line
    } cases[] = {
        {"a key changed", forged, 1, "zarvok: This run does not hold: event 3 (key 37 at "},
        {"a beat sooner", forgedRun("beat"), 1, "zarvok: This run does not hold: event 104 "},
        {"a link to a forged run", "https://example.org/zarvok/#run=" + forged, 1,
         "zarvok: This run does not hold: "},
        {"a character changed", changed, 2, damaged},
        {"four characters cut", forged.substr(0, forged.size() - 4), 2, damaged},
        {"one character cut", forged.substr(0, forged.size() - 1), 2,
         "zarvok: This code is cut short or damaged.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGame({}, {"--open", c.code});
        expectExitStatus(c.status);
        const std::string said = stderrText();
        EXPECT_TRUE(said.starts_with(c.said)) << said;
        EXPECT_EQ(countOf(said, "\n"), 1u) << said;
        EXPECT_EQ(stdoutText(), "");
        EXPECT_FALSE(x_->findWindow(Caption, 0s).has_value());
    }
}

// --share-run makes a code of a replay that verifies and ends in a victory (status 0), refuses
// one that ends otherwise (1) and one it cannot read (2), each with the file named.
TEST_F(ChallengeWindowTest, ShareRunsStatusesAreTheVictorysCodeOrTheReason) {
    const std::filesystem::path replays =
        std::filesystem::path(ZARVOK_SOURCE_DIR) / "tests" / "replays";
    std::ofstream(dir_.path() / "damaged.txt", std::ios::binary) << "zarvok-replay 7\n";
    const struct {
        std::string replay;
        int status;
        std::string out; // the start of stdout
        std::string err; // a part of stderr
    } cases[] = {
        {(replays / "victory-clocked.txt").string(), 0, "ZR1", ""},
        {(replays / "defeat.txt").string(), 1, "", "defeat.txt: "},
        {"damaged.txt", 2, "", "zarvok: "},
        {"missing.txt", 2, "", "missing.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay);
        startGame({}, {"--share-run", c.replay});
        expectExitStatus(c.status);
        EXPECT_TRUE(stdoutText().starts_with(c.out)) << stdoutText();
        EXPECT_NE(stderrText().find(c.err), std::string::npos) << stderrText();
        EXPECT_EQ(countOf(stdoutText() + stderrText(), "\n"), 1u) << stdoutText() << stderrText();
    }
}

struct NoDisplayCase {
    const char* name;
    const char* videoDriver; // SDL_VIDEODRIVER, or none
};

class GameWithoutDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// Without DISPLAY and WAYLAND_DISPLAY, SDL would fall back to a driver that shows nothing; the
// game says so and how to run it, and ends at once.
TEST_P(GameWithoutDisplayTest, SaysSoAndHowToRunItAndExitsWithStatusOne) {
    TempDir dir;
    ChildProcess::Options options;
    options.argv = {ZARVOK_BINARY};
    options.workingDirectory = dir.path();
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // As in an ssh session: a runtime folder without a desktop's sockets in it.
    options.setEnv = {{"XDG_RUNTIME_DIR", dir.path().string()}};
    if (GetParam().videoDriver) options.setEnv["SDL_VIDEODRIVER"] = GetParam().videoDriver;
    options.stderrFile = dir.path() / "stderr.txt";
    ChildProcess game(options);
    EXPECT_EQ(game.waitExit(2s), 1);
    const std::string errors = readFile(dir.path() / "stderr.txt");
    EXPECT_EQ(errors.rfind("zarvok: cannot open a window: no display (", 0), 0u) << errors;
    EXPECT_NE(errors.find("set DISPLAY"), std::string::npos) << errors;
    EXPECT_EQ(countOf(errors, "\n"), 1u) << errors;
}

INSTANTIATE_TEST_SUITE_P(Drivers, GameWithoutDisplayTest,
                         ::testing::Values(NoDisplayCase{"SdlChooses", nullptr},
                                           NoDisplayCase{"X11", "x11"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Asked for by name, the offscreen driver runs the game unseen, until it is told to end.
TEST(GameOffscreenTest, RunsWhenAskedForByNameAndEndsOnSigtermWithStatusZero) {
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(ZARVOK_GAME_DIR)) {
        if (entry.is_regular_file() && entry.path().filename() != "zarvok")
            std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    }
    ChildProcess::Options options;
    options.argv = {ZARVOK_BINARY};
    options.workingDirectory = dir.path();
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.setEnv = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    options.stderrFile = dir.path() / "stderr.txt";
    ChildProcess game(options);
    // Twice as long as the game may take to give up without a display: it keeps running.
    EXPECT_FALSE(game.waitExit(2s).has_value()) << readFile(dir.path() / "stderr.txt");
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitExit(ExitTimeout), 0) << readFile(dir.path() / "stderr.txt");
}

} // namespace
} // namespace e2e
