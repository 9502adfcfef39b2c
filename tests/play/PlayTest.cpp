// Every shipped level can be won. A bot plays seeded games on each level through the keys alone
// and must win each level at least once; the run prints a table of victories, defeats and the
// median time to a victory. The seeds are fixed, so every run plays the same games.
#include "play/PlayBot.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zarvok::test {
namespace {

constexpr int ShippedLevels = 12;
constexpr int SeedsPerLevel = 5;
constexpr int EventsPerGame = 4000;    // a minute of play at 15 ms a timer event
constexpr int NameLineOfLevelOne = 13; // each level's grid follows a line that names it
constexpr int LinesPerLevel = 12;
constexpr double PacedFramesPerSecond = 60.0; // an explosion holds the game one frame a disc

enum class Outcome { Victory, Defeat, TimeUp };

struct Game {
    Outcome outcome = Outcome::TimeUp;
    double seconds = 0; // time played, explosions included
    int livesLeft = 0;
    int shots = 0;
    int cellsDriven = 0;
    std::vector<std::string> errors; // messages the game showed in an error box
};

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Victory: return "victory";
    case Outcome::Defeat: return "defeat";
    default: return "time up";
    }
}

std::string shippedLevelsText() {
    std::ifstream file(std::filesystem::path(ZARVOK_SOURCE_DIR_PATH) / "data" / "ZARVOK!.TXT",
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The free line in front of a level's grid, which the shipped file uses for the level's name.
std::string levelName(const std::string& text, int level) {
    std::istringstream lines(text);
    std::string line;
    for (int n = 0; n <= NameLineOfLevelOne + LinesPerLevel * (level - 1); ++n)
        std::getline(lines, line);
    const auto colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct LevelRecord {
    int level = 0;
    std::string name;
    std::vector<Game> games;

    int count(Outcome outcome) const {
        return int(std::count_if(games.begin(), games.end(),
                                 [&](const Game& g) { return g.outcome == outcome; }));
    }
    double medianSecondsToWin() const {
        std::vector<double> seconds;
        for (const Game& g : games)
            if (g.outcome == Outcome::Victory) seconds.push_back(g.seconds);
        return median(seconds);
    }
    double medianCellsDriven() const {
        std::vector<double> cells;
        for (const Game& g : games) cells.push_back(g.cellsDriven);
        return median(cells);
    }
};

void printTable(const std::vector<LevelRecord>& records) {
    std::printf("\n level  name            won  lost  time up  median s to win  median cells driven"
                "  games (outcome, seconds/lives left)\n");
    for (const LevelRecord& r : records) {
        std::printf(" %5d  %-14s  %d/%d  %4d  %7d  %15.1f  %19.0f ", r.level, r.name.c_str(),
                    r.count(Outcome::Victory), int(r.games.size()), r.count(Outcome::Defeat),
                    r.count(Outcome::TimeUp), r.medianSecondsToWin(), r.medianCellsDriven());
        for (const Game& g : r.games)
            std::printf(" %c%.0f/%d", outcomeName(g.outcome)[0], g.seconds, g.livesLeft);
        std::printf("\n");
    }
    std::fflush(stdout);
}

class PlayTest : public GameFixture {
  protected:
    // One game on `level` of the levels file in the folder, its random numbers from `seed`,
    // played by the bot until it ends or maxEvents timer events have run.
    Game play(int level, std::uint64_t seed, int maxEvents) {
        platform = std::make_unique<HeadlessPlatform>();
        platform->clock.seeds = seed * 1000; // the enemies' turns reseed from the clock
        start();
        for (int up = 1; up < level; ++up) key(vk::Prior);
        platform->random.reseed(seed);
        newGame();
        const int framesBefore = platform->presenter.frames;
        PlayBot bot(*platform, *form);
        int events = 0;
        while (events < maxEvents && state().Stopped == 0) {
            bot.act();
            if (!platform->tick(*form)) break;
            ++events;
        }
        return {outcomeOf(state()),  secondsOf(events, platform->presenter.frames - framesBefore),
                state().PlayerLives, bot.shots(),
                bot.cellsDriven(),   platform->errors.messages};
    }

    static Outcome outcomeOf(const GameState& s) {
        if (s.Stopped == 1 && s.Message2 == "Victory !") return Outcome::Victory;
        if (s.Stopped == 1 && s.Message2 == "Defeat !") return Outcome::Defeat;
        return Outcome::TimeUp;
    }

    double secondsOf(int events, int pacedFrames) const {
        return events * form->S.TickInterval / 1000.0 + pacedFrames / PacedFramesPerSecond;
    }
};

// The bot itself, on small hand-set levels: it hunts an enemy down over open ground, and it
// cannot win where the only enemy is walled in, so a victory on a shipped level means something.
struct HandSetLevel {
    const char* name;
    LevelRows rows;
    Outcome expected;
};

void PrintTo(const HandSetLevel& level, std::ostream* os) {
    *os << level.name;
}

class PlayBotTest : public PlayTest, public ::testing::WithParamInterface<HandSetLevel> {};

TEST_P(PlayBotTest, PlaysHandSetLevelToTheExpectedEnd) {
    const HandSetLevel& level = GetParam();
    writeLevels({level.rows});
    const Game game = play(1, 1, EventsPerGame);
    EXPECT_EQ(game.outcome, level.expected) << outcomeName(game.outcome) << " after "
                                            << game.seconds << " s, " << game.shots << " shots";
}

INSTANTIATE_TEST_SUITE_P(
    Bot, PlayBotTest,
    ::testing::Values(
        // The enemy starts out of sight, in the far corner behind a wall.
        HandSetLevel{"EnemyAcrossOpenGround",
                     makeLevel({12, 7}, {{2, 2}}, {{3, 3}, {3, 4}, {4, 3}}), Outcome::Victory},
        HandSetLevel{"EnemyInATurningMaze",
                     {"30000000000", "11111111110", "00000000000", "01111111111", "00000000000",
                      "11111111110", "00000000000", "01111111111", "00000000000", "11111111110",
                      "20000000000"},
                     Outcome::Victory},
        HandSetLevel{"EnemyWalledIntoACorner", makeLevel({12, 7}, {{2, 2}}, {{2, 3}, {3, 2}}),
                     Outcome::TimeUp}),
    [](const auto& level) { return std::string(level.param.name); });

TEST_F(PlayTest, EveryShippedLevelIsWonInOneOfItsSeededGames) {
    const std::string text = shippedLevelsText();
    writeFile("ZARVOK!.TXT", text);
    std::vector<LevelRecord> records;
    for (int level = 1; level <= ShippedLevels; ++level) {
        LevelRecord record{level, levelName(text, level), {}};
        for (int seed = 1; seed <= SeedsPerLevel; ++seed) {
            record.games.push_back(play(level, std::uint64_t(seed), EventsPerGame));
            EXPECT_EQ(record.games.back().errors, std::vector<std::string>{})
                << "level " << level << ", seed " << seed;
        }
        ASSERT_EQ(state().Level, level) << "the shipped file holds fewer levels";
        records.push_back(record);
    }
    printTable(records);
    for (const LevelRecord& r : records)
        EXPECT_GE(r.count(Outcome::Victory), 1)
            << "level " << r.level << " (" << r.name << ") was never won in " << SeedsPerLevel
            << " games of " << EventsPerGame << " timer events";
}

} // namespace
} // namespace zarvok::test
