// The golden replays of tests/replays: games recorded through the form's loop (a victory, a
// defeat, level changes, an error box and its aftermath, a failing idle reset), each carrying
// the levels file it read. Each plays back with the same pictures here, whatever platform draws
// the texts; a changed picture, pace or beat, or a damaged file is named. A replay of format
// version 1 (tests/replays/version-1/) still verifies. scripts/make-golden-replays.sh records
// them again (after a change that changes what the game draws).
#include "app/Session.h"
#include "core/replay/ReplayPlayback.h"
#include "support/GameFixture.h"
#include "support/GameFolder.h"
#include "support/ScriptedWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

const fs::path GoldenFolder = fs::path(ZARVOK_SOURCE_DIR_PATH) / "tests" / "replays";

struct Verified {
    int status = 0;
    std::string out;
    std::string err;
};

Verified verify(const fs::path& replay) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = verifyReplayFile(replay.string(), headlessMedia(), out, err);
    return {status, out.str(), err.str()};
}

std::string lastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replays play in a game folder: its pictures and sounds (the levels file comes with them).
using GoldenReplays = GameFixture;

TEST_F(GoldenReplays, EachPlaysBackWithTheRecordedPictures) {
    const char* names[] = {"victory", "defeat", "level-change", "error-box", "failing-idle-reset"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path path = GoldenFolder / (std::string(name) + ".txt");
        ASSERT_TRUE(fs::exists(path));
        const Verified verified = verify(path);
        EXPECT_EQ(verified.status, 0) << verified.err;
        EXPECT_TRUE(lastLine(verified.out).starts_with("replay: ")) << lastLine(verified.out);
        EXPECT_EQ(verified.err, "");
    }
}

TEST_F(GoldenReplays, AVersionOneReplayStillVerifies) {
    const fs::path path = GoldenFolder / "version-1" / "victory.txt";
    ASSERT_TRUE(readText(path).starts_with("zarvok-replay 1\n"));
    const Verified verified = verify(path);
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(verified.err, "");
}

class DamagedGolden : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        text = readText(GoldenFolder / "victory.txt");
    }
    Verified verifyChanged(const std::string& changed) {
        std::ofstream(copy, std::ios::binary) << changed;
        return verify(copy);
    }
    std::string text;
    fs::path copy = "damaged.txt";
};

TEST_F(DamagedGolden, APictureThatDiffersIsNamedWithItsEvent) {
    // The picture after the tenth event, changed.
    std::size_t at = 0;
    for (int found = 0; found < 10; ++found) at = text.find("\npicture ", at + 1);
    ASSERT_NE(at, std::string::npos);
    const std::size_t digit = at + std::string("\npicture ").size();
    text[digit] = text[digit] == '0' ? '1' : '0';
    const Verified verified = verifyChanged(text);
    EXPECT_EQ(verified.status, ReplayDiffersStatus);
    EXPECT_NE(verified.err.find("replay: event 10 ("), std::string::npos) << verified.err;
}

TEST_F(DamagedGolden, ALevelsFileThatDiffersChangesTheGame) {
    // The recorded levels file's enemy moved one cell: the game takes another path.
    const std::size_t data = text.find("\ndata ");
    ASSERT_NE(data, std::string::npos);
    Replay replay = readReplayFile((GoldenFolder / "victory.txt").string());
    for (ReplayStep& step : replay.steps)
        for (ReplayReading& reading : step.readings)
            if (reading.kind == ReplayReading::Kind::File && reading.content) {
                std::vector<std::uint8_t> bytes = *reading.content;
                const auto enemy = std::find(bytes.begin() + 40, bytes.end(), '3');
                ASSERT_NE(enemy, bytes.end());
                std::iter_swap(enemy, enemy + 1);
                reading.content = std::make_shared<const std::vector<std::uint8_t>>(bytes);
            }
    const Verified verified = verifyChanged(replayText(replay));
    EXPECT_EQ(verified.status, ReplayDiffersStatus);
    EXPECT_NE(verified.err.find("differs"), std::string::npos) << verified.err;
}

// Every levels file the replay holds, changed by change.
std::string withLevelsFilesChanged(const fs::path& path,
                                   const std::function<void(std::string&)>& change) {
    Replay replay = readReplayFile(path.string());
    for (ReplayStep& step : replay.steps)
        for (ReplayReading& reading : step.readings)
            if (reading.kind == ReplayReading::Kind::File && reading.content) {
                std::string text(reading.content->begin(), reading.content->end());
                change(text);
                reading.content =
                    std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
            }
    return replayText(replay);
}

TEST_F(DamagedGolden, AGameAtAnotherPaceIsNamedAtTheEventThatSetIt) {
    // The levels file's timer interval doubled: every picture would be the same, but the game
    // beats at half the pace the recording shows.
    const std::string slower =
        withLevelsFilesChanged(GoldenFolder / "victory.txt", [](std::string& levels) {
            const std::string interval = "Timer interval\n15\n";
            ASSERT_TRUE(levels.starts_with(interval));
            levels.replace(0, interval.size(), "Timer interval\n30\n");
        });
    const Verified verified = verifyChanged(slower);
    EXPECT_EQ(verified.status, ReplayDiffersStatus);
    EXPECT_NE(verified.err.find(" (key 13 at "), std::string::npos) << verified.err;
    EXPECT_NE(verified.err.find("differs: the game set its timer to beat every 30 ms where the "
                                "recorded one set its timer to beat every 15 ms"),
              std::string::npos)
        << verified.err;
}

TEST_F(DamagedGolden, ABeatSoonerThanThePaceAllowsIsNamed) {
    // The game's second beat moved to 1 ms after its first: the game on record could not beat
    // so fast.
    Replay replay = readReplayFile((GoldenFolder / "victory.txt").string());
    const auto started = std::find_if(replay.steps.begin(), replay.steps.end(),
                                      [](const ReplayStep& step) { return step.pace > 0; });
    ASSERT_NE(started, replay.steps.end());
    const std::size_t second = std::size_t(started - replay.steps.begin()) + 2;
    ASSERT_LT(second, replay.steps.size());
    ASSERT_EQ(replay.steps[second - 1].event.kind, FormEvent::Kind::Timer);
    ASSERT_EQ(replay.steps[second].event.kind, FormEvent::Kind::Timer);
    replay.steps[second].atMs = replay.steps[second - 1].atMs + 1;
    const Verified verified = verifyChanged(replayText(replay));
    EXPECT_EQ(verified.status, ReplayDiffersStatus);
    EXPECT_NE(verified.err.find("replay: event " + std::to_string(second + 1) + " (timer at "),
              std::string::npos)
        << verified.err;
    EXPECT_NE(verified.err.find("sooner than the pace the replay has allows"), std::string::npos)
        << verified.err;
}

TEST_F(DamagedGolden, ATruncatedReplayIsRefusedWithOneMessage) {
    const Verified verified = verifyChanged(text.substr(0, text.size() / 2));
    EXPECT_EQ(verified.status, ReplayUnreadableStatus);
    EXPECT_EQ(std::count(verified.err.begin(), verified.err.end(), '\n'), 1) << verified.err;
    EXPECT_EQ(verified.out, "");
}

// A sound that failed while the game was recorded fails again when the replay plays, so the
// replay shows the same box: a sound file that is gone, and Enter pressed before the first paint
// (the game then looks for its sounds in a folder named "be*gin").
struct SoundFailure {
    const char* name;
    std::uint64_t enterAtMs;
    const char* removedFile;
};

class SoundFailureReplay : public GameFixture,
                           public ::testing::WithParamInterface<SoundFailure> {};

TEST_P(SoundFailureReplay, IsRecordedAndPlaysBackWithTheSameBox) {
    writeLevels({makeLevel({12, 7}, {{3, 7}})});
    if (*GetParam().removedFile) fs::remove(folder / GetParam().removedFile);
    ScriptedWindow window;
    FormEvent enter{FormEvent::Kind::Key};
    enter.key = vk::Return;
    window.at(GetParam().enterAtMs, enter);
    window.at(GetParam().enterAtMs + 500, FormEvent{FormEvent::Kind::Close});
    FormLoop loop(window);
    loop.setErrorEcho(nullptr);
    const Replay replay =
        playRecorded(loop, BackendServices{headlessMedia(), platform->sound, platform->clock,
                                           platform->random, platform->files});

    const auto failed = std::find_if(replay.steps.begin(), replay.steps.end(), [](const auto& s) {
        return !s.errors.empty() && s.errors.front().starts_with("Cannot open sound ");
    });
    ASSERT_NE(failed, replay.steps.end()) << "the recorded game showed no sound's box";
    ASSERT_FALSE(failed->readings.empty());
    EXPECT_EQ(failed->readings.back().kind, ReplayReading::Kind::Sound);
    EXPECT_EQ(failed->readings.back().message, failed->errors.front());

    EXPECT_EQ(failed->readings.back().name.front(), '\\') << "kept without its folder";
    saveReplayFile("sound.txt", replay);
    EXPECT_EQ(readReplayFile("sound.txt"), replay) << "the sound's line reads back";
    const Verified verified = verify("sound.txt");
    EXPECT_EQ(verified.status, 0) << verified.err;

    // In another folder, named beyond ASCII, where the sound is missing as well.
    GameFolder elsewhere(ZARVOK_GAME_DIR_PATH);
    const fs::path other = elsewhere.path() / "Spiele Jörg";
    fs::create_directory(other);
    for (const fs::directory_entry& file : fs::directory_iterator(elsewhere.path()))
        if (file.is_regular_file()) fs::copy_file(file.path(), other / file.path().filename());
    if (*GetParam().removedFile) fs::remove(other / GetParam().removedFile);
    fs::copy_file("sound.txt", other / "sound.txt");
    const WorkingDirectory there(other);
    const Verified elsewhereVerified = verify("sound.txt");
    EXPECT_EQ(elsewhereVerified.status, 0) << elsewhereVerified.err;
}

std::string soundFailureName(const ::testing::TestParamInfo<SoundFailure>& failure) {
    return failure.param.name;
}

INSTANTIATE_TEST_SUITE_P(Ways, SoundFailureReplay,
                         ::testing::Values(SoundFailure{"ArrowGone", 3500, "ARROW.WAV"},
                                           SoundFailure{"EnterBeforeTheFirstPaint", 0, ""}),
                         soundFailureName);

// Records the golden replays again, into the folder ZARVOK_MAKE_GOLDEN_REPLAYS names.
class GoldenReplayMaker : public GameFixture {
  protected:
    void SetUp() override {
        const char* target = std::getenv("ZARVOK_MAKE_GOLDEN_REPLAYS");
        if (!target) GTEST_SKIP() << "set ZARVOK_MAKE_GOLDEN_REPLAYS=FOLDER to record them";
        GameFixture::SetUp();
        folderOut = target;
    }
    void TearDown() override {
        if (!folderOut.empty()) GameFixture::TearDown();
    }

    // Plays the game on the window's script through the form's loop, recording, and saves the
    // replay; returns the form's last state.
    GameState record(const std::string& name) {
        ReplayRecorder recorder;
        RecordingClock clock(platform->clock, recorder);
        RecordingRandom random(platform->random, recorder);
        RecordingFiles files(platform->files, recorder);
        FormLoop loop(window);
        loop.setErrorEcho(nullptr);
        loop.setRecorder(recorder);
        TForm1 game(
            PlatformServices{{headlessMedia(), platform->sound, clock, random, files}, loop, loop});
        played = &game;
        loop.run(game);
        played = nullptr;
        saveReplayFile((folderOut / (name + ".txt")).string(), recorder.replay());
        return game.S;
    }

    FormEvent key(std::uint16_t code) {
        FormEvent event{FormEvent::Kind::Key};
        event.key = code;
        return event;
    }

    // Every period ms from start on: closes the window once done() says so, else posts event.
    void untilDone(std::uint64_t start, std::uint64_t period, std::function<bool()> done,
                   std::optional<FormEvent> event = std::nullopt) {
        for (std::uint64_t at = start; at < start + 120'000; at += period)
            window.at(at, [this, done, event](EventSink& sink) {
                if (done())
                    sink.post(FormEvent{FormEvent::Kind::Close});
                else if (event)
                    sink.post(*event);
            });
    }

    int boxes() const {
        return int(std::count_if(window.log.begin(), window.log.end(),
                                 [](const std::string& line) { return line.starts_with("box "); }));
    }

    static Settings settings(const std::string& fireThreshold, const std::string& lives) {
        Settings chosen;
        chosen.fireThreshold = fireThreshold;
        chosen.playerLives = lives;
        return chosen;
    }

    // The opening's frames take the first three seconds; the scripts start after them.
    static constexpr std::uint64_t Opening = 3000;

    ScriptedWindow window;
    TForm1* played = nullptr;
    fs::path folderOut;
};

TEST_F(GoldenReplayMaker, Victory) {
    writeLevels({makeLevel({12, 7}, {{3, 7}}, columnSevenCorridor())}, settings("1.5", "3"));
    window.at(Opening + 100, key(vk::Return));
    window.at(Opening + 700, key(vk::Up));
    window.at(Opening + 1300, key(vk::Up));
    untilDone(
        2300, 375, [this] { return played->S.Message2 == "Victory !"; }, key(vk::Space));
    EXPECT_EQ(record("victory").Message2, "Victory !");
}

TEST_F(GoldenReplayMaker, Defeat) {
    writeLevels({makeLevel({12, 7}, {{3, 7}}, columnSevenCorridor())}, settings("0.2", "1"));
    window.at(Opening + 100, key(vk::Return));
    untilDone(Opening + 200, 100, [this] { return played->S.Message2 == "Defeat !"; });
    EXPECT_EQ(record("defeat").Message2, "Defeat !");
}

TEST_F(GoldenReplayMaker, LevelChange) {
    const LevelRows level = makeLevel({7, 7}, {{2, 2}});
    writeLevels({level, makeLevel({12, 2}, {{2, 12}, {3, 12}}), level});
    window.at(Opening + 100, key(vk::Prior));
    window.at(Opening + 200, key(vk::Prior));
    window.at(Opening + 300, key(vk::Next));
    window.at(Opening + 400, key(vk::Return));
    window.at(Opening + 1000, key(vk::Escape)); // stops the game
    window.at(Opening + 1500, key(vk::Escape)); // ends the program
    EXPECT_EQ(record("level-change").Level, 2);
}

TEST_F(GoldenReplayMaker, ErrorBoxAndItsAftermath) {
    writeLevels({makeLevel({7, 7}, {{2, 2}}), makeLevel({12, 2}, {{2, 12}})});
    window.at(Opening + 100, [this](EventSink&) { fs::remove(folder / "ZARVOK!.TXT"); });
    window.at(Opening + 200, key(vk::Prior)); // reads the missing file: a box
    window.duringBox = {FormEvent{FormEvent::Kind::Expose}, key(vk::KeyS),
                        FormEvent{FormEvent::Kind::FocusLost}};
    window.at(Opening + 250, FormEvent{FormEvent::Kind::Expose});  // the box's closing: no paint
    window.at(Opening + 2000, FormEvent{FormEvent::Kind::Expose}); // a real uncover: a paint, a box
    window.at(Opening + 2500, FormEvent{FormEvent::Kind::Close});
    record("error-box");
    EXPECT_EQ(boxes(), 2);
}

TEST_F(GoldenReplayMaker, FailingIdleReset) {
    writeLevels({makeLevel({12, 7}, {{3, 7}}, columnSevenCorridor())}, settings("0.2", "1"));
    window.at(Opening + 100, key(vk::Return));
    bool removed = false;
    untilDone(Opening + 200, 100, [this, &removed] {
        if (!removed && played->S.Message2 == "Defeat !") {
            removed = true;
            fs::remove(folder / "ZARVOK!.TXT");
        }
        return boxes() >= 3;
    });
    record("failing-idle-reset");
    EXPECT_GE(boxes(), 3);
}

} // namespace
} // namespace zarvok::test
