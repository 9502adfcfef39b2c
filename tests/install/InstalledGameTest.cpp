// The installed game under the private X server that with_xvfb.sh runs it in: the launcher finds
// the installed data from a folder without any, plays a folder's own levels file, and on a dense
// display opens the window at twice its size.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace e2e {
namespace {

const std::string Caption = "Zarvok!  Vastel ";
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;
constexpr std::uint32_t Black = rgb(0, 0, 0);
constexpr std::uint32_t Olive = rgb(128, 128, 0);
constexpr auto InstallTimeout = 120s;
constexpr auto StartTimeout = 15s;
constexpr auto ExitTimeout = 15s;

// A cell of the map: rows and columns 2 to 12 hold the field.
struct Cell {
    int row;
    int col;
};

// The walls of the first shipped level.
const std::vector<Cell> ShippedLevelOneWalls = {{6, 5}, {6, 9}, {8, 5}, {8, 9}};

// A levels file of a player's own: enemies that never fire and one level with a single wall in
// the middle, where the shipped first level has none.
const Cell OwnWall{7, 7};
const std::string OwnLevels = "Timer interval\n15\nFire threshold\n1.5\nBonus\n100\nEnemy hits\n2\n"
                              "Lives\n3\nReserved\n0\nLevels follow\nLevel 1\n"
                              "30000000003\n"
                              "00000000000\n"
                              "00000000000\n"
                              "00000000000\n"
                              "00000000000\n"
                              "00000100000\n"
                              "00000000000\n"
                              "00000000000\n"
                              "00000000000\n"
                              "00000000000\n"
                              "00000200000\n"
                              "End\n";

// Whether a wall shows in its cell at the picture's scale: olive from 1 to 38 pixels into the
// 40-pixel cell, the cell's outer ring black.
bool wallShown(const Snapshot& shot, Cell cell, int factor) {
    const int left = 10 + (cell.col - 2) * 40;
    const int top = 10 + (cell.row - 2) * 40;
    for (int dy = 0; dy < 40; ++dy) {
        for (int dx = 0; dx < 40; ++dx) {
            const bool ring = dx == 0 || dy == 0 || dx == 39 || dy == 39;
            if (shot.at((left + dx) * factor, (top + dy) * factor) != (ring ? Black : Olive)) {
                return false;
            }
        }
    }
    return true;
}

// Installs the build with prefix /usr into a temporary DESTDIR, once for the test program.
class InstalledGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installDir_ = std::make_unique<TempDir>();
        ChildProcess::Options options;
        options.argv = {ZARVOK_CMAKE, "--install", ZARVOK_BUILD_DIR, "--prefix", "/usr"};
        options.setEnv = {{"DESTDIR", installDir_->path().string()}};
        options.stderrFile = installDir_->path() / "install.log";
        ChildProcess install(options);
        installStatus_ = install.waitExit(InstallTimeout);
    }

    static void TearDownTestSuite() { installDir_.reset(); }

    void SetUp() override {
        ASSERT_EQ(installStatus_, 0) << readFile(installDir_->path() / "install.log");
        const char* display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "run this test with with_xvfb.sh";
        display_ = display;
        x_ = std::make_unique<XClient>(display_);
    }

    static std::filesystem::path prefix() { return installDir_->path() / "usr"; }

    // Copies the installed pictures and sounds into the test's own folder.
    void copyInstalledPicturesAndSounds() {
        for (const auto& entry : std::filesystem::directory_iterator(prefix() / "share/zarvok")) {
            if (entry.path().filename() == "ZARVOK!.TXT") continue;
            std::filesystem::copy_file(entry.path(), folder_.path() / entry.path().filename());
        }
    }

    // Runs the installed launcher in the test's own folder, with RandR as players have it.
    // Xvfb's RandR output names no physical size; the game then takes the density from the
    // core protocol's screen size, which carries Xvfb's -dpi.
    void startLauncher() {
        ChildProcess::Options options;
        options.argv = {(prefix() / "bin/zarvok").string()};
        options.workingDirectory = folder_.path();
        options.setEnv = {{"DISPLAY", display_}, {"SDL_AUDIODRIVER", "dummy"}};
        options.stderrFile = stderrPath();
        game_ = std::make_unique<ChildProcess>(options);
    }

    XClient::WindowId waitForWindow() {
        const auto window = x_->findWindow(Caption, StartTimeout);
        if (!window) {
            ADD_FAILURE() << "no window named \"" << Caption << "\"; stderr:\n" << stderrText();
            throw std::runtime_error("no game window");
        }
        return *window;
    }

    // Waits until the window has the given size and shows every wall at the given scale.
    void waitForWalls(XClient::WindowId window, const std::vector<Cell>& walls, int factor) {
        const bool shown = pollUntil(
            [&] {
                const Snapshot shot = x_->grab(window);
                if (shot.width != PictureWidth * factor || shot.height != PictureHeight * factor) {
                    return false;
                }
                for (const Cell& wall : walls) {
                    if (!wallShown(shot, wall, factor)) return false;
                }
                return true;
            },
            StartTimeout);
        const auto [width, height] = x_->size(window);
        ASSERT_TRUE(shown) << "the window is " << width << " by " << height
                           << " and misses a wall; stderr:\n"
                           << stderrText();
    }

    // The close button ends the game, which the launcher became, with status 0.
    void closeAndExpectStatusZero(XClient::WindowId window) {
        x_->requestClose(window);
        EXPECT_EQ(game_->waitExit(ExitTimeout), 0) << "stderr:\n" << stderrText();
    }

    std::filesystem::path stderrPath() const { return folder_.path() / "stderr.txt"; }
    std::string stderrText() const { return readFile(stderrPath()); }

    static std::unique_ptr<TempDir> installDir_;
    static std::optional<int> installStatus_;
    std::string display_;
    std::unique_ptr<XClient> x_;
    TempDir folder_;
    std::unique_ptr<ChildProcess> game_;
};

std::unique_ptr<TempDir> InstalledGameTest::installDir_;
std::optional<int> InstalledGameTest::installStatus_;

// Run on an ordinary screen of 96 dots per inch.
using StandardDisplayTest = InstalledGameTest;

TEST_F(StandardDisplayTest, TheLauncherRunsTheGameOnTheInstalledDataFromAFolderWithoutAny) {
    startLauncher();
    const auto window = waitForWindow();
    waitForWalls(window, ShippedLevelOneWalls, 1);
    EXPECT_EQ(x_->size(window), std::make_pair(PictureWidth, PictureHeight));
    EXPECT_EQ(stderrText(), "");
    closeAndExpectStatusZero(window);
}

TEST_F(StandardDisplayTest, TheLauncherPlaysTheLevelsFileOfAFolderThatHasOne) {
    copyInstalledPicturesAndSounds();
    std::ofstream(folder_.path() / "ZARVOK!.TXT", std::ios::binary) << OwnLevels;
    startLauncher();
    const auto window = waitForWindow();
    waitForWalls(window, {OwnWall}, 1);
    const Snapshot shot = x_->grab(window);
    for (const Cell& shippedWall : ShippedLevelOneWalls) {
        EXPECT_FALSE(wallShown(shot, shippedWall, 1))
            << "a wall of the shipped level at (" << shippedWall.row << ", " << shippedWall.col
            << ")";
    }
    EXPECT_EQ(stderrText(), "");
    closeAndExpectStatusZero(window);
}

// Run on a screen of 192 dots per inch with room for the doubled window.
using DenseDisplayTest = InstalledGameTest;

TEST_F(DenseDisplayTest, TheWindowOpensAtTwiceItsSizeWithThePictureScaledByTwo) {
    startLauncher();
    const auto window = waitForWindow();
    waitForWalls(window, ShippedLevelOneWalls, 2);
    EXPECT_EQ(x_->size(window), std::make_pair(2 * PictureWidth, 2 * PictureHeight));
    closeAndExpectStatusZero(window);
}

// Run on a screen of 192 dots per inch too small for the doubled window.
using SmallDenseDisplayTest = InstalledGameTest;

TEST_F(SmallDenseDisplayTest, TheWindowKeepsItsSizeWhereTwiceItWouldNotFit) {
    startLauncher();
    const auto window = waitForWindow();
    waitForWalls(window, ShippedLevelOneWalls, 1);
    EXPECT_EQ(x_->size(window), std::make_pair(PictureWidth, PictureHeight));
    closeAndExpectStatusZero(window);
}

} // namespace
} // namespace e2e
