// Record and replay through the real window: a game recorded while keys arrive plays back
// without a window with the same pictures, and a golden replay played in the window ends on the
// very picture its check without a window ends on.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

const std::string Caption = "Zarvok!  Vastel ";
constexpr auto Timeout = 20s;

class ReplayWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(ZARVOK_GAME_DIR)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "zarvok")
                std::filesystem::copy_file(entry.path(), dir_.path() / name);
        }
        xvfb_ = std::make_unique<XvfbServer>(1024, 768);
        x_ = std::make_unique<XClient>(xvfb_->display());
    }

    // Runs the game with these arguments; its output goes to NAME.out and NAME.err.
    std::unique_ptr<ChildProcess> run(const std::vector<std::string>& arguments,
                                      const std::string& name,
                                      std::map<std::string, std::string> environment = {}) {
        ChildProcess::Options options;
        options.argv = {ZARVOK_BINARY};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.workingDirectory = dir_.path();
        options.setEnv = {{"DISPLAY", xvfb_->display()}, {"SDL_AUDIODRIVER", "dummy"}};
        for (const auto& [variable, value] : environment) options.setEnv[variable] = value;
        options.stdoutFile = dir_.path() / (name + ".out");
        options.stderrFile = dir_.path() / (name + ".err");
        return std::make_unique<ChildProcess>(options);
    }

    std::string output(const std::string& name) const { return readFile(dir_.path() / name); }

    XClient::WindowId waitForWindow(ChildProcess& game, const std::string& name) {
        const auto window = x_->findWindow(Caption, Timeout);
        if (!window) {
            ADD_FAILURE() << (game.running() ? "no window" : "the game ended") << "; stderr:\n"
                          << output(name + ".err");
            throw std::runtime_error("no window");
        }
        return *window;
    }

    static std::string lastLine(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        std::string last;
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return last;
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<XClient> x_;
};

TEST_F(ReplayWindowTest, AGameRecordedInTheWindowPlaysBackWithTheSamePictures) {
    const std::unique_ptr<ChildProcess> game = run({"--record", "game.txt"}, "record");
    const XClient::WindowId window = waitForWindow(*game, "record");
    ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window)}));
    // Keys a player types through the opening and into a game, paced as a player's are, then
    // Esc stops the game and a second Esc ends the program.
    ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "--delay", "600", "Return", "Up", "Up", "space",
                                           "Left", "space", "Up", "space", "Escape", "Escape"}));
    ASSERT_EQ(game->waitExit(Timeout), 0) << output("record.err");
    ASSERT_TRUE(std::filesystem::exists(dir_.path() / "game.txt")) << output("record.err");

    const std::unique_ptr<ChildProcess> check = run({"--replay", "game.txt", "--verify"}, "check");
    EXPECT_EQ(check->waitExit(Timeout), 0) << output("check.err");
    const std::string last = lastLine(output("check.out"));
    EXPECT_TRUE(last.starts_with("replay: ")) << last;
    const int events = std::stoi(last.substr(std::string("replay: ").size()));
    EXPECT_GT(events, 20) << "the game ran timer events between the keys";
}

TEST_F(ReplayWindowTest, AGoldenReplayInTheWindowEndsOnThePictureItsCheckEndsOn) {
    const std::filesystem::path golden =
        std::filesystem::path(ZARVOK_SOURCE_DIR) / "tests" / "replays" / "victory.txt";
    const std::unique_ptr<ChildProcess> check =
        run({"--replay", golden.string(), "--verify"}, "check",
            {{"ZARVOK_SAVE_PICTURE", (dir_.path() / "last.ppm").string()}});
    ASSERT_EQ(check->waitExit(Timeout), 0) << output("check.err");
    const Snapshot last = readPixmap(dir_.path() / "last.ppm");
    ASSERT_GT(last.width, 0);

    const std::unique_ptr<ChildProcess> replay = run({"--replay", golden.string()}, "replay");
    const XClient::WindowId window = waitForWindow(*replay, "replay");
    EXPECT_TRUE(pollUntil([&] { return x_->grab(window).pixels == last.pixels; }, 60s))
        << "the window never showed the replay's last picture; stderr:\n"
        << output("replay.err");
    // Keys are not the game's during a replay: Esc ends it.
    ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window)}));
    ASSERT_TRUE(xdotool(xvfb_->display(), {"key", "Escape"}));
    EXPECT_EQ(replay->waitExit(Timeout), 0) << output("replay.err");
}

TEST_F(ReplayWindowTest, ADamagedReplayIsRefusedWithOneMessageAndStatus2) {
    std::ofstream(dir_.path() / "bad.txt") << "zarvok-replay 7\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--replay", "bad.txt"},
          std::vector<std::string>{"--replay", "bad.txt", "--verify"},
          std::vector<std::string>{"--replay", "missing.txt", "--verify"}}) {
        SCOPED_TRACE(arguments.size() == 2 ? "in the window" : arguments[1] + " checked");
        const std::unique_ptr<ChildProcess> game = run(arguments, "bad");
        EXPECT_EQ(game->waitExit(Timeout), 2);
        const std::string said = output("bad.err");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.starts_with("zarvok: ")) << said;
    }
}

} // namespace
} // namespace e2e
