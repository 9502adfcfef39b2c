// The levels-file check says what the game will do with hit points and lives, no less and no
// more: each value goes through the check and through a headless game (a strike on an enemy, a
// hit on the player), and the check's verdict must be what the game does.
#include "EnemyFixture.h"
#include "state/LevelsFileCheck.h"

#include <sstream>

namespace zarvok::test {
namespace {

constexpr int MaxSteps = 1000;

struct CheckReport {
    int status = CheckClean;
    std::string text;

    bool says(const std::string& message) const { return text.find(message) != std::string::npos; }
};

class CheckAgreesWithGame : public EnemyFixture {
  protected:
    // Two levels alike, so the panel's level count is right and the check has only the setting
    // to talk about. Enemy fire is off, as the enemy tests have it.
    void startTwoLevels(Cell player, const std::vector<Cell>& enemies, const Settings& settings) {
        const LevelRows level = makeLevel(player, enemies);
        writeLevels({level, level}, settings);
        start();
        state().FireThreshold = 2.0;
    }

    CheckReport check() {
        std::ostringstream out;
        std::ostringstream err;
        const int status = checkLevelsFile("ZARVOK!.TXT", "ZARVOK!.TXT", out, err);
        EXPECT_EQ(err.str(), "");
        return {status, out.str()};
    }

    // The player's first shell flies from the tank at (7, 7) into enemy 1 right above it; enemy
    // 2 stands far away. Then the removal pass that follows a strike.
    void strikeTheFirstEnemy(const Settings& settings) {
        startTwoLevels({7, 7}, {{6, 7}, {12, 12}}, settings);
        for (int k = 1; k <= state().EnemyCount; ++k)
            cell(tankCell(state().EnemyY[k]), tankCell(state().EnemyX[k])) = std::uint8_t(10 + k);
        key(vk::Space);
        for (int step = 0; step < MaxSteps && state().KillPending == 0; ++step) {
            form->run21();
            form->run17();
        }
        ASSERT_EQ(state().KillPending, 1) << "the shell never struck";
        form->run24();
    }

    // A shell of enemy 1 flies right along row 7 into the running player's tank at (7, 7).
    void hitThePlayer(const Settings& settings) {
        startTwoLevels({7, 7}, {{3, 3}, {11, 3}}, settings);
        state().Stopped = 0;
        state().SoundOn = 0;
        markAllTanks();
        state().EShellX[1] = centreOf(5);
        state().EShellY[1] = centreOf(7);
        state().EShellDir[1] = DirRight;
        state().EShellActive[1] = 1;
        for (int step = 0; step < MaxSteps && state().EShellActive[1] == 1; ++step) {
            form->run14();
            form->run13();
        }
        ASSERT_EQ(state().EShellActive[1], 0) << "the shell never ended";
    }
};

struct HitPointsCase {
    const char* line; // line 8 of the file
    int enemiesLeft;  // of two, after the first strike on one of them
    int struckLives;  // the struck enemy's hit points after it, while it is left
    int status;
};

TEST_F(CheckAgreesWithGame, OnWhatTheFirstStrikeOnAnEnemyDoes) {
    const HitPointsCase cases[] = {
        {"1", 1, 0, CheckClean},
        {"2", 2, 1, CheckClean},
        {"127", 2, 126, CheckClean},
        {"2 ", 2, 1, CheckClean},
        {"0", 0, 0, CheckWarnings},
        {"128", 1, 127, CheckWarnings},
        {"200", 0, 0, CheckWarnings},
        {"255", 0, 0, CheckWarnings},
        {"256", 0, 0, CheckWarnings},
        {"-1", 0, 0, CheckWarnings},
        {"300", 2, 43, CheckWarnings},
        {"4294967298", 2, 1, CheckWarnings},
        {"4294967296", 0, 0, CheckWarnings},
    };
    for (const HitPointsCase& c : cases) {
        SCOPED_TRACE(std::string("enemy hit points \"") + c.line + "\"");
        Settings settings;
        settings.enemyHitPoints = c.line;
        strikeTheFirstEnemy(settings);
        const CheckReport report = check();
        EXPECT_EQ(report.status, c.status) << report.text;

        const int left = state().EnemyCount;
        EXPECT_EQ(left, c.enemiesLeft);
        if (c.struckLives > 0) {
            EXPECT_EQ(state().EnemyLives[1], c.struckLives);
        }
        EXPECT_EQ(left == 0, state().Message2 == "Victory !");
        // What the check says, against what the game did.
        EXPECT_EQ(report.says("the first strike on any enemy removes them all"), left == 0)
            << report.text;
        EXPECT_EQ(report.says("removes every other enemy and leaves the one struck with 127"),
                  left == 1 && c.struckLives == 127)
            << report.text;
        const int strikes = c.struckLives + 1;
        if (left == 2 || (left == 1 && strikes == 1)) {
            EXPECT_TRUE(report.says(":8: enemy hit points: " + std::to_string(strikes) + "\n"))
                << report.text;
        }
        EXPECT_EQ(report.says(":8: warning: enemy hit points: \""), std::string(c.line).size() > 9)
            << "a number beyond 32 bits is named as one: " << report.text;
    }
}

struct LivesCase {
    const char* line; // line 10 of the file
    bool firstHitEnds;
    int livesAfter; // as the panel shows them
    int status;
};

TEST_F(CheckAgreesWithGame, OnWhatTheFirstHitOnThePlayerDoes) {
    const LivesCase cases[] = {
        {"3", false, 2, CheckClean},        {"1", true, 0, CheckClean},
        {"127", false, 126, CheckClean},    {"3 ", false, 2, CheckClean},
        {"128", false, 127, CheckClean},    {"0", true, -1, CheckWarnings},
        {"129", true, -128, CheckWarnings}, {"200", true, -57, CheckWarnings},
        {"255", true, -2, CheckWarnings},   {"256", true, -1, CheckWarnings},
        {"-1", true, -2, CheckWarnings},    {"4294967299", false, 2, CheckWarnings},
    };
    for (const LivesCase& c : cases) {
        SCOPED_TRACE(std::string("player lives \"") + c.line + "\"");
        Settings settings;
        settings.playerLives = c.line;
        hitThePlayer(settings);
        const CheckReport report = check();
        EXPECT_EQ(report.status, c.status) << report.text;

        const bool gameEnded = state().Stopped == 1 && state().Message2 == "Defeat !";
        const bool checkSaysItEnds =
            report.says("the first hit ends the game") || report.says(":10: player lives: 1\n");
        EXPECT_EQ(checkSaysItEnds, gameEnded) << report.text;
        EXPECT_EQ(gameEnded, c.firstHitEnds);
        EXPECT_EQ(state().PlayerLives, c.livesAfter);
        EXPECT_EQ(report.says("the first hit makes them 127 and the game goes on"),
                  !gameEnded && state().PlayerLives == 127)
            << report.text;
    }
}

} // namespace
} // namespace zarvok::test
