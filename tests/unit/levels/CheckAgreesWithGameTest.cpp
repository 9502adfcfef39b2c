// The levels-file check says what the game will do with hit points, lives and a level without a
// player start, no less and no more: each file goes through the check and through a headless game
// (a strike on an enemy, a hit on the player, the levels played one after the other), and the
// check's verdict must be what the game does.
#include "levels/LevelsFileCheck.h"
#include "unit/game/EnemyFixture.h"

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
        shootAtThePlayer();
    }

    // A shell of enemy 1 flies right into the tank from two cells to its left, wherever the tank
    // stands.
    void shootAtThePlayer() {
        state().SoundOn = 0;
        markAllTanks();
        state().EShellX[1] = state().PlayerX + HalfCell - 2 * CellSize;
        state().EShellY[1] = state().PlayerY + HalfCell;
        state().EShellDir[1] = DirRight;
        state().EShellActive[1] = 1;
        for (int step = 0; step < MaxSteps && state().EShellActive[1] == 1; ++step) {
            form->run14();
            form->run13();
        }
        ASSERT_EQ(state().EShellActive[1], 0) << "the shell never ended";
    }

    // Starts the program (start-up and first paint) on a levels file of this text.
    void startOn(const std::string& text) {
        writeFile("ZARVOK!.TXT", text);
        start();
        state().FireThreshold = 2.0;
    }

    // The lives line of the panel, drawn anew.
    std::string shownLives() {
        form->Canvas.keepWrittenTexts(true);
        form->Canvas.forgetWrittenTexts();
        form->run26();
        form->Canvas.keepWrittenTexts(false);
        std::string shown;
        for (const WrittenText& written : form->Canvas.writtenTexts())
            if (written.text.starts_with("Live: ")) shown = written.text;
        return shown;
    }

    // Drives the running tank up into the cell above, as held Up keys do.
    void driveUpOneCell() {
        const int target = state().PlayerY - CellSize;
        key(vk::Up);
        key(vk::Up);
        for (int tick = 0; tick < MaxSteps && state().PlayerY > target; ++tick) ticks(1);
        ASSERT_EQ(state().PlayerY, target) << "the tank never reached the cell above";
    }

    bool defeated() { return state().Stopped == 1 && state().Message2 == "Defeat !"; }

    // Where the tank stands, as the check names a cell.
    std::string tankCellAsTheCheckNamesIt() {
        return "row " + std::to_string(tankCell(state().PlayerY) - 1) + ", column " +
               std::to_string(tankCell(state().PlayerX) - 1);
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

// A level with a player start in the middle of its bottom row and enemies in the top corners,
// and the same level without the start.
const LevelRows WithStart = makeLevel({12, 7}, {{2, 2}, {2, 12}});

LevelRows withoutPlayerStart(LevelRows level) {
    level.back() = std::string(11, '0');
    return level;
}

struct NoStartOnLevelOneCase {
    const char* what;
    std::string text;
    int enemies; // the game plays
};

// Level 1 without a player start: start-up's tank, with the 0 lives it began with; after the
// defeat a new game keeps the tank where that game left it, with the lives it had left.
TEST_F(CheckAgreesWithGame, OnWhereTheTankStandsWithoutAPlayerStartOnLevelOne) {
    const NoStartOnLevelOneCase cases[] = {
        {"a second level with a start",
         levelFileText({}, {withoutPlayerStart(WithStart), WithStart}), 2},
        {"the file ends with the first row of level 1",
         levelFileText({}, {}) + WithStart.front() + "\n", 2},
    };
    for (const NoStartOnLevelOneCase& c : cases) {
        SCOPED_TRACE(c.what);
        startOn(c.text);
        const CheckReport report = check();
        EXPECT_EQ(report.status, CheckWarnings);
        EXPECT_EQ(state().EnemyCount, c.enemies);
        EXPECT_TRUE(report.says(":15: level 1: 0 walls, 0 invisible obstacles, " +
                                std::to_string(c.enemies) + " enemies, no player start\n"))
            << report.text;
        EXPECT_FALSE(report.says("the file holds no level")) << report.text;

        EXPECT_EQ(state().PlayerDir, DirUp);
        EXPECT_EQ(shownLives(), "Live: 0");
        EXPECT_TRUE(report.says(":15: warning: level 1 has no player start; the game starts "
                                "with the tank at " +
                                tankCellAsTheCheckNamesIt() +
                                " facing up and no lives: the panel shows \"" + shownLives() +
                                "\" and the first hit ends the game; after that the tank stays "
                                "where the last game or level left it, with the lives it had "
                                "left\n"))
            << report.text;
        newGame();
        EXPECT_EQ(shownLives(), "Live: 0") << "a new game gives no lives";
        driveUpOneCell();
        shootAtThePlayer();
        EXPECT_TRUE(defeated());

        const int x = state().PlayerX;
        const int y = state().PlayerY;
        const int livesLeft = state().PlayerLives;
        newGame();
        EXPECT_EQ(state().PlayerX, x);
        EXPECT_EQ(state().PlayerY, y);
        EXPECT_EQ(state().PlayerLives, livesLeft);
    }
}

// A later level without a player start: the tank keeps the place and the lives the game on the
// level before left it.
TEST_F(CheckAgreesWithGame, OnWhereTheTankStandsWithoutAPlayerStartOnALaterLevel) {
    startOn(levelFileText({}, {WithStart, withoutPlayerStart(WithStart)}));
    const CheckReport report = check();
    EXPECT_TRUE(report.says(":27: warning: level 2 has no player start; the tank stays where the "
                            "last game or level left it, with the lives it had left\n"))
        << report.text;
    EXPECT_FALSE(report.says("level 1 has no player start")) << report.text;

    newGame();
    driveUpOneCell();
    shootAtThePlayer();
    ASSERT_FALSE(defeated());
    key(vk::Escape);
    const int x = state().PlayerX;
    const int y = state().PlayerY;
    const int lives = state().PlayerLives;
    EXPECT_EQ(lives, 2);

    key(vk::Prior);
    ASSERT_EQ(state().Level, 2);
    EXPECT_EQ(state().PlayerX, x);
    EXPECT_EQ(state().PlayerY, y);
    EXPECT_EQ(state().PlayerLives, lives);
    newGame();
    EXPECT_EQ(state().PlayerX, x);
    EXPECT_EQ(state().PlayerY, y);
    EXPECT_EQ(shownLives(), "Live: " + std::to_string(lives));
}

} // namespace
} // namespace zarvok::test
