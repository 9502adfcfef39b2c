// The real game under a private X server: its window, its picture, input by xdotool, and the
// ways the program ends.
#include "E2eHarness.h"
#include "zarvok/IconPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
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

    void startGame(std::map<std::string, std::string> environment = {}) {
        if (!copied_) copyDataFiles();
        copied_ = true;
        ChildProcess::Options options;
        options.argv = {ZARVOK_BINARY};
        options.workingDirectory = dir_.path();
        options.setEnv = {{"DISPLAY", xvfb_->display()}, {"SDL_AUDIODRIVER", "dummy"}};
        for (const auto& [name, value] : environment) options.setEnv[name] = value;
        options.stderrFile = dir_.path() / "stderr.txt";
        game_ = std::make_unique<ChildProcess>(options);
    }

    // Starts the game without some data files.
    void startGameWithout(const std::set<std::string>& leaveOut) {
        copyDataFiles(leaveOut);
        copied_ = true;
        startGame();
    }

    XClient::WindowId waitForWindow() {
        const auto window = x_->findWindow(Caption, StartTimeout);
        if (!window) {
            ADD_FAILURE() << "no window named \"" << Caption << "\"; stderr:\n" << stderrText();
            throw std::runtime_error("no game window");
        }
        return *window;
    }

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

    void focus(XClient::WindowId window) {
        ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window)}));
    }

    void press(const std::string& key) { ASSERT_TRUE(xdotool(xvfb_->display(), {"key", key})); }

    void expectExitStatus(int status) {
        EXPECT_EQ(game_->waitExit(ExitTimeout), status) << "stderr:\n" << stderrText();
    }

    std::string stderrText() const { return readFile(dir_.path() / "stderr.txt"); }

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

TEST_F(GameWindowTest, SigtermEndsTheGameWithStatusZero) {
    startGame();
    waitForWindow();
    game_->signal(SIGTERM);
    expectExitStatus(0);
}

TEST_F(GameWindowTest, TheCloseButtonEndsTheGameWithStatusZero) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    x_->requestClose(window);
    expectExitStatus(0);
}

TEST_F(GameWindowTest, EscWhileNoGameRunsEndsTheGame) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    focus(window);
    press("Escape");
    expectExitStatus(0);
}

TEST_F(GameWindowTest, LosingTheFocusToAnotherWindowEndsTheGame) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    focus(window);
    x_->focusNewWindow();
    expectExitStatus(0);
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

TEST_F(GameWindowTest, EscDuringAGameShowsItsSecondsBetweenAsterisksAndASecondEscEndsTheGame) {
    startGame();
    const auto window = waitForWindow();
    waitForOpening(window);
    focus(window);
    press("Return");
    press("Up");
    press("Up");
    const Cell aboveThePlayer{11, 7};
    ASSERT_TRUE(pollUntil([&] { return hasTankIn(window, aboveThePlayer); }, StartTimeout))
        << "the game runs";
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
    const std::string errors = stderrText();
    EXPECT_EQ(countOf(errors, "zarvok: no audio device ("), 1u) << errors;
    EXPECT_NE(errors.find("); playing without sound\n"), std::string::npos) << errors;
}

TEST(GameWithoutDisplayTest, SaysSoAndExitsWithStatusOne) {
    TempDir dir;
    ChildProcess::Options options;
    options.argv = {ZARVOK_BINARY};
    options.workingDirectory = dir.path();
    options.setEnv = {{"SDL_VIDEODRIVER", "x11"}};
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.stderrFile = dir.path() / "stderr.txt";
    ChildProcess game(options);
    EXPECT_EQ(game.waitExit(ExitTimeout), 1);
    EXPECT_EQ(
        readFile(dir.path() / "stderr.txt").rfind("zarvok: cannot open a window: no display (", 0),
        0u)
        << readFile(dir.path() / "stderr.txt");
}

} // namespace
} // namespace e2e
