// What only the Windows game meets, under Wine on a private Xvfb: a folder whose name is not
// ASCII, and the keys Windows sends as system keys while Alt is held.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string Caption = "Zarvok!  Vastel ";
const std::string ErrorBoxTitle = "Zarvok!";
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;
constexpr auto Timeout = 20s;

// A level whose one enemy never fires and is fenced into the top left corner by walls, so the
// middle column above the player (row 12, column 7) stays free for the player's tank and shells.
const std::string FencedEnemyLevels = "Timer interval\n15\nFire threshold\n1.5\nBonus\n100\n"
                                      "Enemy hits\n2\nLives\n3\nReserved\n0\nLevels follow\n"
                                      "Level 1\n"
                                      "30100000000\n"
                                      "00100000000\n"
                                      "11100000000\n"
                                      "00000000000\n"
                                      "00000000000\n"
                                      "00000000000\n"
                                      "00000000000\n"
                                      "00000000000\n"
                                      "00000000000\n"
                                      "00000000000\n"
                                      "00000200000\n"
                                      "End\n";

struct Cell {
    int row;
    int col;
};
const Cell PlayerStart{12, 7};
const Cell AbovePlayerStart{11, 7};
const Cell LeftOfThat{11, 6};

// Whether anything but black lies in a rectangle of the picture.
bool inkIn(const Snapshot& shot, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (shot.at(x, y) != rgb(0, 0, 0)) return true;
    return false;
}

class WindowsGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        xvfb_ = std::make_unique<XvfbServer>();
        x_ = std::make_unique<XClient>(xvfb_->display());
    }

    // Copies the game's data files and the levels above into a folder of this name (UTF-8)
    // under the test's own, and starts the game there. Wine is told that Linux names its files
    // in UTF-8, as a desktop does.
    void startIn(const std::string& folder) {
        gameDir_ = dir_.path() / folder;
        fs::create_directories(gameDir_);
        for (const auto& entry : fs::directory_iterator(ZARVOK_GAME_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() != ".exe")
                fs::copy_file(entry.path(), gameDir_ / entry.path().filename());
        }
        std::ofstream(gameDir_ / "ZARVOK!.TXT", std::ios::binary) << FencedEnemyLevels;
        ChildProcess::Options options;
        options.argv = {ZARVOK_BINARY};
        options.workingDirectory = gameDir_;
        options.setEnv = {{"DISPLAY", xvfb_->display()}, {"LC_ALL", "C.UTF-8"}};
        options.stderrFile = dir_.path() / "stderr.txt";
        game_ = std::make_unique<ChildProcess>(options);
    }

    // The game's window once the opening shows the player's tank: its pictures are loaded.
    XClient::WindowId waitForOpening() {
        const auto window = x_->findWindow(Caption, Timeout);
        if (!window) throw std::runtime_error("no game window; stderr:\n" + stderrText());
        if (!pollUntil([&] { return tankIn(*window, PlayerStart); }, Timeout))
            throw std::runtime_error("no player's tank; stderr:\n" + stderrText());
        return *window;
    }

    bool tankIn(XClient::WindowId window, Cell cell) {
        const Snapshot shot = x_->grab(window);
        return shot.width == PictureWidth && shot.height == PictureHeight &&
               inkIn(shot, 10 + (cell.col - 2) * 40, 10 + (cell.row - 2) * 40, 40, 40);
    }

    // A shell of the player in the middle column between the top and row 10.
    bool shellAboveRow11(XClient::WindowId window) {
        const Snapshot shot = x_->grab(window);
        const int middle = 10 + (PlayerStart.col - 2) * 40 + 20;
        return inkIn(shot, middle - 3, 10, 7, (10 - 1) * 40);
    }

    // Presses keys in the focused window; true once the game shows what `shows` looks for.
    bool pressAndSee(const std::vector<std::string>& keys, const std::function<bool()>& shows) {
        std::vector<std::string> arguments = {"key"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        return xdotool(xvfb_->display(), arguments) && pollUntil(shows, Timeout);
    }

    // S switches the sound and the panel's sound line changes: the game reads its keys, with no
    // window menu or menu mode in between.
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

    std::string stderrText() const { return readFile(dir_.path() / "stderr.txt"); }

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
    startIn(GetParam());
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
    startIn("Zarvok");
    const auto window = waitForOpening();
    focus(window);
    // Steering keys while the tank still runs would change its course: it arrives first.
    EXPECT_TRUE(pressAndSee({"Return", "alt+Up", "alt+Up"}, [&] {
        return tankIn(window, AbovePlayerStart) && !tankIn(window, PlayerStart);
    })) << "Alt+Up steers";
    EXPECT_TRUE(pressAndSee({"alt+space"}, [&] { return shellAboveRow11(window); }))
        << "Alt+Space fires";
    EXPECT_TRUE(soundSwitchShows(window)) << "S after Alt+Space";
    EXPECT_TRUE(pressAndSee({"KP_Left", "KP_Left", "KP_Left"}, [&] {
        return tankIn(window, LeftOfThat);
    })) << "the keypad's Left steers";
    ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "alt+F4"}));
    EXPECT_EQ(game_->waitExit(Timeout), 0) << "stderr:\n" << stderrText();
}

// Alt+Enter is kept for full screen and gives the game nothing: had it started a game, Esc would
// stop that game; with none running, Esc ends the program.
TEST_F(WindowsGameTest, AltEnterGivesTheGameNothing) {
    startIn("Zarvok");
    const auto window = waitForOpening();
    focus(window);
    ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "alt+Return", "alt+KP_Enter", "Escape"}));
    EXPECT_EQ(game_->waitExit(Timeout), 0) << "stderr:\n" << stderrText();
}

} // namespace
} // namespace e2e
