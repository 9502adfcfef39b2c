// Error boxes that open and close round after round while keys keep arriving: the X requests
// still on their way to a box that is gone must not end the program, with or without a window
// manager.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <csignal>

namespace e2e {
namespace {

const std::string Caption = "Zarvok!  Vastel ";
const std::string ErrorBoxTitle = "Zarvok!";
constexpr int Rounds = 30;
constexpr auto Timeout = 15s;

enum class Desktop { BareServer, Openbox };

// The game without ARROW.WAV: every new game fails in a box that names the file.
class ErrorBoxRoundsTest : public ::testing::TestWithParam<Desktop> {
  protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(ZARVOK_GAME_DIR)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "zarvok" && name != "ARROW.WAV")
                std::filesystem::copy_file(entry.path(), dir_.path() / name);
        }
        xvfb_ = std::make_unique<XvfbServer>(1024, 768);
        x_ = std::make_unique<XClient>(xvfb_->display());
        if (GetParam() == Desktop::Openbox) {
            openbox_ = std::make_unique<OpenboxManager>(xvfb_->display());
        }
        ChildProcess::Options options;
        options.argv = {ZARVOK_BINARY};
        options.workingDirectory = dir_.path();
        options.setEnv = {{"DISPLAY", xvfb_->display()}, {"SDL_AUDIODRIVER", "dummy"}};
        options.stderrFile = dir_.path() / "stderr.txt";
        game_ = std::make_unique<ChildProcess>(options);
        const auto window = x_->findWindow(Caption, Timeout);
        ASSERT_TRUE(window.has_value())
            << (game_->running() ? "no window" : "the game ended") << "; stderr:\n"
            << stderrText();
        window_ = *window;
    }

    std::string stderrText() const { return readFile(dir_.path() / "stderr.txt"); }

    bool focusTheWindow() {
        return xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window_)});
    }

    bool keys(const std::vector<std::string>& names) {
        std::vector<std::string> arguments = {"key"};
        arguments.insert(arguments.end(), names.begin(), names.end());
        return xdotool(xvfb_->display(), arguments);
    }

    // Enter starts a game, which fails in a box; once the box has the keyboard, Enter closes it
    // and more keys follow at once, reaching the box as it closes or the window after it. Esc
    // then stops the half-started game, so that the next Enter starts one again.
    void boxRound() {
        ASSERT_TRUE(focusTheWindow());
        ASSERT_TRUE(keys({"Return"}));
        const auto box = x_->findWindow(ErrorBoxTitle, Timeout);
        ASSERT_TRUE(box.has_value()) << "no box; stderr:\n" << stderrText();
        ASSERT_TRUE(pollUntil([&] { return x_->focusedWindow() == *box; }, Timeout))
            << "the box did not take the keyboard";
        ASSERT_TRUE(keys({"Return", "Left", "Return", "Up", "space", "Right"}));
        // Reading the window's pixels meanwhile keeps the server busy, as a desktop's other
        // programs do; the requests of the game's connections then wait longer for their turn.
        ASSERT_TRUE(pollUntil(
            [&] {
                x_->grab(window_);
                return !x_->isMapped(*box) || !game_->running();
            },
            Timeout))
            << "the box is still open";
        ASSERT_TRUE(game_->running()) << stderrText();
        ASSERT_TRUE(focusTheWindow());
        ASSERT_TRUE(keys({"Escape"}));
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<OpenboxManager> openbox_;
    std::unique_ptr<XClient> x_;
    std::unique_ptr<ChildProcess> game_;
    XClient::WindowId window_ = 0;
};

TEST_P(ErrorBoxRoundsTest, TheProgramOutlivesEveryRoundAndEndsWithStatusZeroOnSigterm) {
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        boxRound();
        if (HasFatalFailure()) return;
    }
    game_->signal(SIGTERM);
    EXPECT_EQ(game_->waitExit(Timeout), 0) << stderrText();
    EXPECT_EQ(stderrText().find("X Error of failed request"), std::string::npos) << stderrText();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ErrorBoxRoundsTest,
                         ::testing::Values(Desktop::BareServer, Desktop::Openbox),
                         [](const auto& test) {
                             return test.param == Desktop::Openbox ? "Openbox" : "BareServer";
                         });

} // namespace
} // namespace e2e
