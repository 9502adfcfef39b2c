// Every data file of the game missing, unreadable, replaced by a folder, empty or cut to half its
// bytes: the message the game gives, and the state it goes on from. Nothing crashes, and a
// damaged picture or sound is never taken for a good one.
#include "support/GameFixture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Unreadable, Folder, Empty, Truncated };

std::string damageName(Damage damage) {
    switch (damage) {
    case Damage::Missing: return "Missing";
    case Damage::Unreadable: return "Unreadable";
    case Damage::Folder: return "Folder";
    case Damage::Empty: return "Empty";
    case Damage::Truncated: return "Truncated";
    }
    return "";
}

void damage(const fs::path& file, Damage how) {
    switch (how) {
    case Damage::Missing: fs::remove(file); break;
    case Damage::Unreadable: fs::permissions(file, fs::perms::none); break;
    case Damage::Folder:
        fs::remove(file);
        fs::create_directory(file);
        break;
    case Damage::Empty: fs::resize_file(file, 0); break;
    case Damage::Truncated: fs::resize_file(file, fs::file_size(file) / 2); break;
    }
}

// The eight pictures in the order start-up loads them.
const char* const Pictures[] = {"pk01.bmp", "pk02.bmp", "pk03.bmp", "pk04.bmp",
                                "pp01.bmp", "pp02.bmp", "pp03.bmp", "pp04.bmp"};
const char* const LevelsFile = "ZARVOK!.TXT";
const char* const DataFiles[] = {LevelsFile, "pk01.bmp", "pk02.bmp",  "pk03.bmp",
                                 "pk04.bmp", "pp01.bmp", "pp02.bmp",  "pp03.bmp",
                                 "pp04.bmp", "BOMB.WAV", "ARROW.WAV", "CLICK.WAV"};

bool isPicture(const std::string& name) {
    return name.ends_with(".bmp");
}

// The reason the game gives for a damaged file, or nullopt when it still loads. Where the game
// words the reason itself it is given here; a file that opens but does not decode gets the
// decoder's reason (an empty string here: any reason will do, as long as there is one).
std::optional<std::string> expectedReason(const std::string& name, Damage how) {
    const bool levels = name == LevelsFile;
    switch (how) {
    case Damage::Missing: return "File not found";
    case Damage::Unreadable: return "File access denied";
    case Damage::Folder: return isPicture(name) ? "" : "File access denied";
    case Damage::Empty:
        // An empty levels file is one without settings or levels: every value reads as 0.
        if (levels) return std::nullopt;
        return isPicture(name) ? "" : "the file is empty";
    case Damage::Truncated:
        // Half a levels file is a shorter one; half a picture does not decode, and half a sound
        // fails the wave check.
        if (levels) return std::nullopt;
        return isPicture(name) ? "" : "the file is truncated";
    }
    return std::nullopt;
}

// One enemy and the player, each walled in on four sides, so that neither moves; nobody fires.
const LevelRows WalledIn = makeLevel(
    {10, 7}, {{6, 7}}, {{5, 7}, {7, 7}, {6, 6}, {6, 8}, {9, 7}, {11, 7}, {10, 6}, {10, 8}});
const Settings NobodyFires{"15", "2", "100", "2", "3"};
constexpr int WalledInLevels = 4;

// A game on a levels file of walled-in levels, with the strikes the tests need.
class WalledInGame : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        writeLevels(std::vector<LevelRows>(WalledInLevels, WalledIn), NobodyFires);
    }

    void expectStartUpComplete() {
        EXPECT_EQ(state().Level, 1);
        EXPECT_EQ(state().Stopped, 1);
        EXPECT_EQ(state().DelayFactor, 1.0);
        EXPECT_EQ(platform->presenter.frames, 170) << "the opening ran";
        for (const TBitmap* picture : {&state().EnemyUp, &state().PlayerRight})
            EXPECT_EQ(picture->Width(), 40);
    }

    // A new game on the walled-in level, run for a few timer events.
    void startGame() {
        newGame();
        EXPECT_EQ(state().Stopped, 0);
        EXPECT_TRUE(form->Timer1.Enabled) << "the game runs";
        EXPECT_EQ(ticks(4), 4);
    }

    // An enemy shell inside the player's cell, flying up at the gun: the next shell step strikes.
    void strikeThePlayer() {
        GameState& s = state();
        s.EShellActive[1] = 1;
        s.EShellDir[1] = DirUp;
        s.EShellX[1] = s.PlayerX + 20;
        s.EShellY[1] = s.PlayerY + 6;
        ticks(1);
    }

    // A player's shell inside the enemy's cell, flying right: the next shell step strikes.
    void strikeTheEnemy() {
        GameState& s = state();
        s.PShellActive[1] = 1;
        s.PShellDir[1] = DirRight;
        s.PShellX[1] = s.EnemyX[1] + 4;
        s.PShellY[1] = s.EnemyY[1] + 20;
        ticks(1);
    }
};

class BadFilesTest : public WalledInGame,
                     public ::testing::WithParamInterface<std::tuple<const char*, Damage>> {
  protected:
    std::string name() const { return std::get<0>(GetParam()); }
    Damage how() const { return std::get<1>(GetParam()); }

    // The message as the game words it for this file.
    std::string message(const std::string& reason) const {
        if (name() == LevelsFile) return reason;
        if (isPicture(name())) return "Cannot load picture \"" + name() + "\": " + reason;
        return "Cannot open sound \"" + (fs::current_path() / name()).string() + "\": " + reason;
    }

    // The errors reported so far: none, or exactly the one this damage calls for.
    void expectReported(bool now) {
        const std::optional<std::string> reason = expectedReason(name(), how());
        const auto& messages = platform->errors.messages;
        if (!now || !reason) {
            EXPECT_TRUE(messages.empty()) << messages.front();
            return;
        }
        ASSERT_EQ(messages.size(), 1u);
        if (reason->empty()) {
            EXPECT_TRUE(messages[0].starts_with(message(""))) << messages[0];
            EXPECT_GT(messages[0].size(), message("").size()) << "a reason follows";
        } else {
            EXPECT_EQ(messages[0], message(*reason));
        }
    }

    bool reported() const { return expectedReason(name(), how()).has_value(); }

    // Start-up stopped at the levels file's first read, or at a picture: the panel is there, no
    // opening runs, and Esc twice still ends the program.
    void expectStartUpStoppedAt(int picturesLoaded) {
        const TBitmap* pictures[] = {&state().EnemyUp,    &state().EnemyDown,  &state().EnemyLeft,
                                     &state().EnemyRight, &state().PlayerUp,   &state().PlayerDown,
                                     &state().PlayerLeft, &state().PlayerRight};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(pictures[i]->Width(), i < picturesLoaded ? 40 : 0)
                << Pictures[i] << (i < picturesLoaded ? " is loaded" : " is not loaded");
        EXPECT_EQ(state().Level, 0) << "no level was read";
        EXPECT_EQ(state().DelayFactor, 0.0);
        EXPECT_EQ(platform->presenter.frames, 0) << "no opening";
        EXPECT_EQ(pixel(5, 8), clMaroon) << "the panel's frame";
        key(vk::Escape);
        EXPECT_FALSE(form->Closed());
        key(vk::Escape);
        EXPECT_TRUE(form->Closed());
    }

    void expectLevelsFileOutcome() {
        if (!reported()) {
            expectStartUpComplete();
            if (how() == Damage::Empty) {
                EXPECT_EQ(state().LevelCount, 0);
            } else {
                EXPECT_LT(state().LevelCount, WalledInLevels) << "half the file, fewer levels";
            }
            startGame();
            expectReported(false);
            return;
        }
        expectReported(true);
        EXPECT_EQ(state().LevelCount, 0);
        // Start-up stopped at its first read: the field's place is set, the marker is not.
        EXPECT_EQ(state().LevelFile, LevelsFile);
        EXPECT_EQ(state().FieldLeft, 10);
        EXPECT_NE(state().GameDir, "be*gin");
        expectStartUpStoppedAt(0);
    }

    void expectPictureOutcome() {
        expectReported(true);
        int index = 0;
        while (Pictures[index] != name()) ++index;
        EXPECT_EQ(state().LevelCount, WalledInLevels) << "the settings were read once";
        expectStartUpStoppedAt(index);
    }

    void expectOpeningSoundOutcome() {
        expectReported(true);
        expectStartUpComplete();
        startGame();
    }

    void expectGameSoundOutcome() {
        expectReported(false);
        expectStartUpComplete();
        startGame();
        expectReported(true);
        strikeTheEnemy();
        EXPECT_EQ(state().EnemyLives[1], 1) << "the strike took a hit";
        expectReported(true);
    }

    // With the sound on, a strike on the player opens CLICK.WAV first: an error there ends the
    // timer event before the life is taken, as the game has always done.
    void expectHitSoundOutcome() {
        expectReported(false);
        expectStartUpComplete();
        startGame();
        expectReported(false);
        strikeThePlayer();
        expectReported(true);
        EXPECT_EQ(state().EShellActive[1], 0) << "the shell ended before the sound";
        EXPECT_EQ(state().PlayerLives, reported() ? 3 : 2);
        EXPECT_EQ(state().Stopped, 0);
        EXPECT_EQ(ticks(4), 4) << "the game goes on";
        expectReported(true);
    }
};

TEST_P(BadFilesTest, GivesAClearMessageAndGoesOn) {
    damage(folder / name(), how());
    const ReadsAsOrdinaryUser ordinaryUser;
    if (how() == Damage::Unreadable && !ordinaryUser.why().empty())
        GTEST_SKIP() << ordinaryUser.why();
    start();
    if (name() == LevelsFile)
        expectLevelsFileOutcome();
    else if (isPicture(name()))
        expectPictureOutcome();
    else if (name() == "BOMB.WAV")
        expectOpeningSoundOutcome();
    else if (name() == "ARROW.WAV")
        expectGameSoundOutcome();
    else
        expectHitSoundOutcome();
}

std::string caseName(const ::testing::TestParamInfo<BadFilesTest::ParamType>& info) {
    std::string file = std::get<0>(info.param);
    std::erase_if(file, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return file + damageName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, BadFilesTest,
                         ::testing::Combine(::testing::ValuesIn(DataFiles),
                                            ::testing::Values(Damage::Missing, Damage::Unreadable,
                                                              Damage::Folder, Damage::Empty,
                                                              Damage::Truncated)),
                         caseName);

// The same strike with the sound off opens no sound, so a missing CLICK.WAV costs nothing.
class HitSoundTest : public WalledInGame {};

TEST_F(HitSoundTest, StrikeWithTheSoundOffNeedsNoClickSound) {
    fs::remove(folder / "CLICK.WAV");
    start();
    startGame();
    key(vk::KeyS);
    ASSERT_EQ(state().SoundOn, 0);
    strikeThePlayer();
    EXPECT_TRUE(platform->errors.messages.empty());
    EXPECT_EQ(state().PlayerLives, 2);
}

} // namespace
} // namespace zarvok::test
