// Start-up and the end of the program on deactivation (start-up's failures: BadFilesTest).
#include "support/GameFixture.h"

#include <filesystem>

namespace zarvok::test {
namespace {

class StartupTest : public GameFixture {};

TEST_F(StartupTest, LeavesTheGameIdleOnLevelOne) {
    // Only the first level has an enemy, so an enemy count of 1 shows that level one was set up.
    writeLevels({makeLevel({12, 7}, {{2, 2}}), makeLevel({12, 7}, {})});
    start(false);
    const GameState& s = state();
    EXPECT_TRUE(platform->errors.messages.empty());
    EXPECT_EQ(s.Level, 1);
    EXPECT_EQ(s.Stopped, 1);
    EXPECT_FALSE(form->Timer1.Enabled);
    EXPECT_EQ(s.SoundOn, 1);
    EXPECT_EQ(s.FieldLeft, 10);
    EXPECT_EQ(s.FieldTop, 10);
    EXPECT_EQ(s.GameDir, "be*gin");
    EXPECT_EQ(s.DelayFactor, 1.0);
    EXPECT_EQ(s.EnemyCount, 1);
    EXPECT_EQ(s.PlayerUp.Width(), 40);
    EXPECT_EQ(platform->random.reseeds, 1);
    EXPECT_EQ(form->Caption, "Zarvok!  Vastel ");
}

TEST_F(StartupTest, LevelWithoutPlayerStartPutsThePlayerAt320) {
    writeLevels({makeLevel({2, 2}, {{3, 3}})});
    // Replaces the level with eleven rows of zeros, which hold no player start; the tank then
    // keeps the position from start-up.
    writeFile("ZARVOK!.TXT", levelFileText({}, {LevelRows(11, "00000000000")}));
    start();
    EXPECT_EQ(state().PlayerX, 320);
    EXPECT_EQ(state().PlayerY, 320);
    EXPECT_EQ(state().PlayerDir, DirUp);
    // 340 is 320 plus half a 40-pixel tank, the middle of where it would appear.
    EXPECT_EQ(pixel(formX(340), formY(340)), clBlack) << "no player tank drawn by the opening";
}

// Deactivates in the middle of a running game, after ten ticks, and expects the window to close
// rather than pause.
TEST_F(StartupTest, DeactivationEndsTheProgram) {
    writeLevels({makeLevel({12, 7}, {{2, 2}})});
    start();
    newGame();
    ticks(10);
    platform->deactivate(*form);
    EXPECT_TRUE(form->Closed());
}

} // namespace
} // namespace zarvok::test
