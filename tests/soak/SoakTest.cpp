// Long seeded games on every shipped level with random keys and panel clicks in every state.
// The game's invariants are checked after every timer event and every input.
//
// ZARVOK_SOAK_EVENTS sets the number of timer events of the whole run (default: the build's
// ZARVOK_SOAK_EVENTS), ZARVOK_SOAK_SEED the seed (default 1).
#include "support/GameFixture.h"
#include "support/GameInput.h"
#include "support/GameInvariants.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

namespace zarvok::test {
namespace {

constexpr int InputOneEventIn = 8;      // while a game runs, an input comes every ~8 events
constexpr int CountdownInputOneIn = 64; // after it, a rarer one lets most countdowns run out
// A game goes on until it is won or lost, except that one in four is stopped early (Esc or the
// exit strip) after up to EarlyStopWithin events, and none runs longer than LongestGame events.
constexpr int EarlyStopOneIn = 4;
constexpr std::int64_t EarlyStopWithin = 3000;
constexpr std::int64_t LongestGame = 20000;
constexpr int EventsPerSecond = 67;       // 15 ms a timer event: the clock moves on every 67
constexpr TimeOfDay StartTime{23, 50, 0}; // so that the games cross midnight

std::int64_t fromEnvironment(const char* name, std::int64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoll(value, nullptr, 10) : fallback;
}

std::string shippedLevels() {
    std::ifstream file(std::filesystem::path(ZARVOK_GAME_DIR_PATH) / "ZARVOK!.TXT",
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void nextSecond(TimeOfDay& time) {
    if (++time.second < 60) return;
    time.second = 0;
    if (++time.minute < 60) return;
    time.minute = 0;
    time.hour = (time.hour + 1) % 24;
}

// What the run went through, for the closing line and the check that it saw every state.
struct Tally {
    std::int64_t events = 0;
    std::int64_t checks = 0;
    std::int64_t inputs = 0;
    std::int64_t countdownEvents = 0;
    std::int64_t idleInputs = 0;
    int victories = 0;
    int defeats = 0;
    int idleResets = 0;
    int stops = 0;
};

class SoakTest : public GameFixture {
  protected:
    // A fresh game on the shipped levels, moved on to the level to play.
    void startOn(int level, std::uint64_t clockSeed) {
        platform = std::make_unique<HeadlessPlatform>();
        platform->clock.seeds = clockSeed;
        platform->clock.time = StartTime;
        start();
        for (int up = 1; up < level; ++up) key(vk::Prior);
    }

    // The invariants after a handler; what ran is only put into words when they fail.
    ::testing::AssertionResult sound(const char* after, int input = -1) {
        ++tally.checks;
        const std::string fault = gameFault(*form, *platform);
        if (fault.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << fault << " (after " << after << (input >= 0 ? " " : "")
               << (input >= 0 ? std::to_string(input) : "") << ", level " << state().Level
               << ", event " << tally.events << ", seed " << seed << ")";
    }

    bool inputDue(std::mt19937_64& random) {
        if (!form->Timer1.Enabled) return true;
        return random() % (state().Stopped == 0 ? InputOneEventIn : CountdownInputOneIn) == 0;
    }

    // A random input; while a game runs, inputs that would stop it wait for the game's plan.
    void input(std::mt19937_64& random) {
        if (!form->Timer1.Enabled) ++tally.idleInputs;
        auto choice = std::uint32_t(random());
        while (stopsAGame(*form, choice)) choice = std::uint32_t(random());
        give(choice);
    }

    void give(std::uint32_t choice) {
        const bool wasStopped = state().Stopped == 1;
        if (giveInput(*platform, *form, choice)) ++tally.inputs;
        ASSERT_FALSE(form->Closed());
        ASSERT_TRUE(sound("input", int(inputFor(choice))));
        if (wasStopped && state().Stopped == 0) planGame();
    }

    // How long the game that has just started may run before it is stopped.
    void planGame() {
        gameEvents = 0;
        stopAfter =
            plans() % EarlyStopOneIn == 0 ? std::int64_t(plans() % EarlyStopWithin) : LongestGame;
    }

    // Stops the running game with Esc or the exit strip once its plan says so.
    void stopWhenPlanned() {
        if (state().Stopped != 0 || gameEvents < stopAfter) return;
        ++tally.stops;
        give(choiceOf(plans() % 2 == 0 ? Input::Escape : Input::ExitStrip));
    }

    // One timer event, and what it ended: a game (victory or defeat) or the countdown.
    void event() {
        const bool wasRunning = state().Stopped == 0;
        if (!platform->tick(*form)) return;
        ++tally.events;
        ++gameEvents;
        if (state().Stopped == 1) ++tally.countdownEvents;
        if (wasRunning && state().Stopped == 1) {
            tally.victories += state().Message2 == "Victory !";
            tally.defeats += state().Message2 == "Defeat !";
        }
        if (!form->Timer1.Enabled) ++tally.idleResets;
        if (tally.events % EventsPerSecond == 0) nextSecond(platform->clock.time);
        ASSERT_TRUE(sound("a timer event"));
    }

    void playLevel(int level, std::int64_t events) {
        startOn(level, seed * 1000 + std::uint64_t(level));
        ASSERT_TRUE(sound("start-up"));
        ASSERT_EQ(state().Level, level);
        std::mt19937_64 random(seed * 1000 + std::uint64_t(level));
        const std::int64_t last = tally.events + events;
        while (tally.events < last) {
            if (inputDue(random)) input(random);
            if (HasFatalFailure()) return;
            stopWhenPlanned();
            if (HasFatalFailure()) return;
            event();
            if (HasFatalFailure()) return;
        }
    }

    std::uint64_t seed = std::uint64_t(fromEnvironment("ZARVOK_SOAK_SEED", 1));
    std::mt19937_64 plans{seed};
    std::int64_t gameEvents = 0;
    std::int64_t stopAfter = LongestGame;
    Tally tally;
};

TEST_F(SoakTest, LongRandomGamesOnEveryShippedLevelKeepTheInvariants) {
    const std::int64_t events = fromEnvironment("ZARVOK_SOAK_EVENTS", ZARVOK_SOAK_EVENTS);
    writeFile("ZARVOK!.TXT", shippedLevels());
    start();
    const int levels = state().LevelCount;
    ASSERT_GE(levels, 10) << "the shipped levels file";
    for (int level = 1; level <= levels && !HasFatalFailure(); ++level)
        playLevel(level, events / levels + (level == levels ? events % levels : 0));

    std::cout << "soak: " << tally.events << " timer events, " << tally.checks
              << " invariant checks, " << tally.inputs << " inputs on " << levels << " levels; "
              << tally.victories << " victories, " << tally.defeats << " defeats, " << tally.stops
              << " games stopped, " << tally.idleResets << " idle resets, " << tally.countdownEvents
              << " countdown events, " << tally.idleInputs << " inputs while idle (seed " << seed
              << ")" << std::endl;
    if (HasFatalFailure()) return;
    EXPECT_EQ(tally.events, events);
    // The run saw games won and games lost, and went through every state of the timer.
    EXPECT_GT(tally.victories, 0);
    EXPECT_GT(tally.defeats, 0);
    EXPECT_GT(tally.countdownEvents, 0);
    EXPECT_GT(tally.idleResets, 0);
    EXPECT_GT(tally.idleInputs, 0);
}

} // namespace
} // namespace zarvok::test
