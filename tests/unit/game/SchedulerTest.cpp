// The timer's sub-steps, the countdown and the idle reset.
#include "support/GameFixture.h"

namespace zarvok::test {
namespace {

class SchedulerTest : public GameFixture {
  protected:
    // The base set-up has to run first, since writing the level and starting the game build on it.
    void SetUp() override {
        GameFixture::SetUp();
        // One enemy boxed in by walls so that it cannot move, far from the player.
        writeLevels({makeLevel({12, 7}, {{2, 2}}, {{2, 3}, {3, 2}, {3, 3}})});
        start();
        newGame();
    }
    // The assertion also checks that the timer is on, as a tick on a disabled timer returns false.
    void event() { ASSERT_TRUE(platform->tick(*form)); }
};

TEST_F(SchedulerTest, SubStepsRunShellShellMoveAcrossEvents) {
    ASSERT_EQ(state().SubTick, 0);
    ASSERT_EQ(state().DirCycle, 38);
    // Each event runs two sub-steps and SubTick counts 1, 2, 0, so the events end on 2, 1, 0. The
    // sub-step that reaches 0 is the move; events 2, 3, 5 and 6 contain one, and DirCycle wraps
    // from 40 to 1 in event 5.
    const int subTickAfter[] = {2, 1, 0, 2, 1, 0};
    const int dirCycleAfter[] = {38, 39, 40, 40, 1, 2}; // one enemy pass per move sub-step
    for (int e = 0; e < 6; ++e) {
        event();
        EXPECT_EQ(state().SubTick, subTickAfter[e]) << "event " << e + 1;
        EXPECT_EQ(state().DirCycle, dirCycleAfter[e]) << "event " << e + 1;
        EXPECT_EQ(state().SubStep, 2);
    }
}

// The first sub-step stops the game, so the second already counts as idle.
TEST_F(SchedulerTest, VictoryInTheFirstSubStepCountsOneIdleSubStep) {
    state().EnemyLives[1] = 0;
    state().KillPending = 1;
    event(); // SubTick 1: a shell sub-step runs the removal pass
    EXPECT_EQ(state().Stopped, 1);
    EXPECT_EQ(state().Message2, "Victory !");
    EXPECT_EQ(state().IdleTicks, 1);
    EXPECT_TRUE(form->Timer1.Enabled) << "the countdown keeps the timer on";
}

TEST_F(SchedulerTest, VictoryInTheSecondSubStepCountsNone) {
    state().SubTick = 2; // the first sub-step moves, the second is a shell sub-step
    state().EnemyLives[1] = 0;
    state().KillPending = 1;
    event();
    EXPECT_EQ(state().Stopped, 1);
    EXPECT_EQ(state().IdleTicks, 0);
}

// The event's two sub-steps bring the count to 650 and then 651, where the reset sets it to 0.
TEST_F(SchedulerTest, IdleResetInThe651stSubStepAndTheEventGoesOn) {
    state().Stopped = 1; // countdown
    state().IdleTicks = 649;
    // Moved off its start in column 7, which is X 200, so that the reset becomes visible.
    state().PlayerX = 40;
    state().Message1 = "Game over.";
    event();
    EXPECT_EQ(state().IdleTicks, 0);
    EXPECT_FALSE(form->Timer1.Enabled);
    EXPECT_EQ(state().PlayerX, 200) << "the level is back at its start";
    EXPECT_EQ(state().EnemyCount, 0) << "set-up ran once more on the set-up map";
    EXPECT_EQ(state().Message1, "Game over.");
    EXPECT_FALSE(platform->tick(*form));
}

// Here the first sub-step reaches 651 and resets; switching the timer off does not cut the running
// event short.
TEST_F(SchedulerTest, IdleResetInTheFirstSubStepLeavesTheSecondToRun) {
    state().Stopped = 1;
    state().IdleTicks = 650;
    event();
    EXPECT_FALSE(form->Timer1.Enabled);
    EXPECT_EQ(state().IdleTicks, 1) << "the second sub-step still counts";
    EXPECT_NE(pixel(formX(200 + 20), formY(400 + 20)), clBlack) << "player drawn after reset";
}

// Three events are six sub-steps, all counted as idle, two of them moves. The shell sub-steps
// leave the shell where it was.
TEST_F(SchedulerTest, CountdownMovesTanksButNoShells) {
    key(vk::Space);
    const int shellY = state().PShellY[1];
    state().Stopped = 1;
    const std::uint8_t cycle = state().DirCycle;
    for (int e = 0; e < 3; ++e) event();
    EXPECT_EQ(state().PShellY[1], shellY);
    EXPECT_EQ(state().PShellActive[1], 1);
    // Keeps the cycle within 1 to 40: from 40, two passes give (40 + 2 - 1) % 40 + 1 = 2.
    EXPECT_EQ(state().DirCycle, (cycle + 2 - 1) % 40 + 1) << "two enemy passes";
    EXPECT_EQ(state().IdleTicks, 6);
}

} // namespace
} // namespace zarvok::test
