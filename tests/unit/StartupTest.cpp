// Start-up, its failures, and the end of the program on deactivation.
#include "support/GameFixture.h"

#include <filesystem>

namespace zarvok::test {
namespace {

class StartupTest : public GameFixture {};

TEST_F(StartupTest, LeavesTheGameIdleOnLevelOne) {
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
    writeFile("ZARVOK!.TXT", levelFileText({}, {LevelRows(11, "00000000000")}));
    start();
    EXPECT_EQ(state().PlayerX, 320);
    EXPECT_EQ(state().PlayerY, 320);
    EXPECT_EQ(state().PlayerDir, DirUp);
    EXPECT_EQ(pixel(formX(340), formY(340)), clBlack) << "no player tank drawn by the opening";
}

TEST_F(StartupTest, MissingLevelsFileIsReportedAndStartUpStopsThere) {
    start();
    ASSERT_EQ(platform->errors.messages.size(), 1u);
    EXPECT_EQ(platform->errors.messages[0], "File not found");
    const GameState& s = state();
    EXPECT_EQ(s.LevelFile, "ZARVOK!.TXT");
    EXPECT_EQ(s.FieldLeft, 10);
    EXPECT_EQ(s.Level, 0);
    EXPECT_EQ(s.LevelCount, 0);
    EXPECT_EQ(s.PlayerUp.Width(), 0) << "pictures are not loaded";
    EXPECT_NE(s.GameDir, "be*gin");
    EXPECT_EQ(platform->presenter.frames, 0) << "no opening";
    // The game goes on: the panel is there, and Esc twice ends the program.
    EXPECT_EQ(pixel(5, 8), clMaroon);
    key(vk::Escape);
    EXPECT_FALSE(form->Closed());
    key(vk::Escape);
    EXPECT_TRUE(form->Closed());
}

TEST_F(StartupTest, UnreadableLevelsFileReportsAccessDenied) {
    writeLevels({makeLevel({12, 7}, {})});
    std::filesystem::permissions(folder / "ZARVOK!.TXT", std::filesystem::perms::none);
    const ReadsAsOrdinaryUser ordinaryUser;
    if (!ordinaryUser.why().empty()) GTEST_SKIP() << ordinaryUser.why();
    start(false);
    ASSERT_EQ(platform->errors.messages.size(), 1u);
    EXPECT_EQ(platform->errors.messages[0], "File access denied");
}

TEST_F(StartupTest, LevelsFileThatIsAFolderReportsAnError) {
    std::filesystem::create_directory(folder / "ZARVOK!.TXT");
    start();
    ASSERT_EQ(platform->errors.messages.size(), 1u);
    EXPECT_EQ(platform->errors.messages[0], "File access denied");
}

TEST_F(StartupTest, MissingPictureStopsStartUpWithAClearMessage) {
    writeLevels({makeLevel({12, 7}, {{2, 2}})});
    std::filesystem::remove(folder / "pp02.bmp");
    start();
    ASSERT_EQ(platform->errors.messages.size(), 1u);
    EXPECT_EQ(platform->errors.messages[0], "Cannot load picture \"pp02.bmp\": File not found");
    EXPECT_EQ(state().PlayerUp.Width(), 40) << "pictures before it are loaded";
    EXPECT_EQ(state().DelayFactor, 0.0);
    EXPECT_EQ(state().Level, 0);
}

TEST_F(StartupTest, MissingOpeningSoundIsReportedAndStartUpGoesOn) {
    writeLevels({makeLevel({12, 7}, {{2, 2}})});
    std::filesystem::remove(folder / "BOMB.WAV");
    start();
    ASSERT_EQ(platform->errors.messages.size(), 1u);
    EXPECT_NE(platform->errors.messages[0].find("BOMB.WAV\": File not found"), std::string::npos)
        << platform->errors.messages[0];
    EXPECT_EQ(state().Level, 1);
    EXPECT_EQ(state().Stopped, 1);
    EXPECT_EQ(platform->presenter.frames, 170);
}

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
