// What version 2 of the replay adds to what a replay proves: the timer's pace kept and its beats
// held against it, and sounds kept without the folder they were looked for in; and version 1
// replays, which have neither, still read and write as they were.
#include "core/files/FileError.h"
#include "core/replay/ReplayPlayback.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zarvok {
namespace {

// The errors, readings and picture stay at their defaults for the caller to fill in. A pace left
// out means that the step records none, which is not the same as 0, a timer that is stopped.
ReplayStep stepOf(FormEvent::Kind kind, std::uint64_t atMs, std::optional<int> pace = {}) {
    ReplayStep step;
    step.event = FormEvent{kind};
    step.atMs = atMs;
    step.pace = pace;
    return step;
}

std::string written(const Replay& replay) {
    return replayText(replay);
}

Replay read(const std::string& text) {
    return readReplay(std::string_view(text));
}

// The fixed text "(read)" stands for a replay that was accepted, so a case that should be refused
// fails with a plain difference. Only ReplayError is caught; another exception escapes and fails
// the test.
std::string refusal(const std::string& text) {
    try {
        read(text);
    } catch (const ReplayError& error) {
        return error.what();
    }
    return "(read)";
}

TEST(ReplayVersions, APaceIsWrittenAfterTheErrorsAndReadsBack) {
    Replay replay;
    replay.steps.push_back(stepOf(FormEvent::Kind::Create, 0));
    replay.steps.push_back(stepOf(FormEvent::Kind::Key, 3000, 15));
    // The fields are set through back(), so they must follow the push of their own step and come
    // before the next one.
    replay.steps.back().event.key = 13;
    replay.steps.back().errors = {"File not found"};
    replay.steps.back().picture = 7;
    replay.steps.push_back(stepOf(FormEvent::Kind::Timer, 3015));
    replay.steps.push_back(stepOf(FormEvent::Kind::Key, 3020, 0));
    replay.steps.back().event.key = 27;
    const std::string text = written(replay);
    EXPECT_TRUE(text.starts_with("zarvok-replay 2\n")) << text;
    // The order of the lines is part of the format: error, then pace, then picture. The space in
    // the message becomes %20, and the picture 7 is padded to 16 digits.
    EXPECT_NE(text.find("error File%20not%20found\npace 15\npicture 0000000000000007\n"),
              std::string::npos)
        << text;
    // A pace of 0 has to be written out: it says that the timer stopped here, while a missing line
    // says that nothing changed.
    EXPECT_NE(text.find("event 3020 key 27\npace 0\n"), std::string::npos) << text;
    EXPECT_EQ(read(text), replay);
}

TEST(ReplayVersions, AVersionOneReplayReadsAndWritesAsItWas) {
    // This must be exactly what the writer puts out, its comment line included, because the test
    // ends by comparing the two texts as a whole.
    const std::string text = "zarvok-replay 1\n# Zarvok! replay: see docs/REPLAY.md\n"
                             "event 0 create\n"
                             "sound /home/jo/game/ARROW.WAV Cannot%20open\n"
                             "picture 0000000000000001\n"
                             "end 1\n";
    const Replay replay = read(text);
    EXPECT_EQ(replay.version, 1);
    EXPECT_EQ(replay.steps.at(0).readings.at(0).name, "/home/jo/game/ARROW.WAV");
    // The version read stays with the replay, so writing it again gives version 1 with the full
    // path and does not turn it into version 2.
    EXPECT_EQ(written(replay), text);
}

TEST(ReplayVersions, APaceThatCannotBeIsRefusedWithItsLine) {
    const std::string v2 = "zarvok-replay 2\nevent 0 create\n";
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"a pace in version 1", "zarvok-replay 1\nevent 0 create\npace 15\nend 1\n",
         "line 3: a version 1 replay keeps no pace"},
        {"a pace below 0", v2 + "pace -1\nend 1\n", "line 3: the pace -1 is below 0"},
        {"a pace that is no number", v2 + "pace fast\nend 1\n",
         "line 3: the pace 'fast' is not a whole number in range"},
        {"a pace beyond a whole number", v2 + "pace 99999999999\nend 1\n",
         "line 3: the pace '99999999999' is not a whole number in range"},
        {"a pace without its interval", v2 + "pace\nend 1\n",
         "line 3: pace needs the timer's interval in ms (0: stopped)"},
        {"two paces in one event", v2 + "pace 15\npace 30\nend 1\n",
         "line 4: the event has a pace already"},
        {"a pace before the first event", "zarvok-replay 2\npace 15\nend 0\n",
         "line 2: a pace comes before the first event"},
        {"a newer version", "zarvok-replay 3\nend 0\n",
         "line 1: replay version 3 is not supported (this game reads versions 1 to 2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.name;
}

TEST(ReplayVersions, TheWriterRefusesWhatTheReaderWould) {
    Replay replay;
    replay.version = 1;
    replay.steps.push_back(stepOf(FormEvent::Kind::Create, 0, 15));
    EXPECT_THROW(written(replay), ReplayError) << "a pace in version 1";
    replay.version = 2;
    // Each change leaves one fault at a time: version 2 may hold a pace, so only the -5 can be
    // refused here, and below the pace is taken away so that only the version is wrong.
    replay.steps.back().pace = -5;
    EXPECT_THROW(written(replay), ReplayError) << "a pace below 0";
    replay.version = 3;
    replay.steps.back().pace.reset();
    EXPECT_THROW(written(replay), ReplayError) << "a version this game does not read";
}

// Both kinds of slash end a folder, and what is kept begins with a backslash whichever it was. A
// path without a folder gets no backslash, so "ARROW.WAV" stays distinct from "\ARROW.WAV".
TEST(ReplayVersions, ASoundIsKeptByItsNameAfterItsFolder) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/jo/Spiele Jörg/ARROW.WAV", "\\ARROW.WAV"},
        {"C:\\Games\\Zarvok\\BOMB.WAV", "\\BOMB.WAV"},
        {"be*gin/ARROW.WAV", "\\ARROW.WAV"},
        {"ARROW.WAV", "ARROW.WAV"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaySoundName(c.path), c.name) << c.path;
}

// A sound device with no sounds at all: every load fails as a missing file does.
class NoSounds final : public SoundDevice {
  public:
    std::unique_ptr<Sound> load(const std::string& path) override {
        // The failure reaches recordFailedSound as an EFileError, so the null below is never
        // handed to a caller.
        raiseSoundError(path, "File not found");
        return nullptr;
    }
    void play(Sound&) override {}
    void stop() override {}
};

// Records a step in which the game opens the sound at path, which fails, and shows its error.
Replay recordFailedSound(int version, const std::string& path) {
    // The version given here decides whether the folder is dropped from the recorded name and
    // message.
    ReplayRecorder recorder(version);
    NoSounds none;
    RecordingSound sound(none, recorder);
    // The step must be open before the load, since the failed load is kept as a reading of the
    // current step.
    recorder.beginStep(FormEvent{FormEvent::Kind::Key}, 10);
    try {
        sound.load(path);
    } catch (const EFileError& error) {
        recorder.error(error.what());
    }
    return recorder.replay();
}

TEST(ReplayVersions, AFailedSoundAndItsErrorLeaveTheFolderOut) {
    const Replay replay = recordFailedSound(2, "/home/jo/game/ARROW.WAV");
    const ReplayStep& step = replay.steps.at(0);
    ASSERT_EQ(step.readings.size(), 1u);
    EXPECT_EQ(step.readings[0].name, "\\ARROW.WAV");
    EXPECT_EQ(step.readings[0].message, "Cannot open sound \"\\ARROW.WAV\": File not found");
    // The error shown and the reading's message must agree word for word, so the folder has to be
    // gone from both.
    EXPECT_EQ(step.errors, std::vector<std::string>{step.readings[0].message});

    const Replay old = recordFailedSound(1, "/home/jo/game/ARROW.WAV");
    EXPECT_EQ(old.steps.at(0).readings.at(0).name, "/home/jo/game/ARROW.WAV");
    EXPECT_EQ(old.steps.at(0).errors.at(0),
              "Cannot open sound \"/home/jo/game/ARROW.WAV\": File not found");
}

TEST(ReplayVersions, APlayedBackSoundFailsInAnyFolderAndNamesItsOwnPath) {
    const Replay replay = recordFailedSound(2, "/home/jo/game/ARROW.WAV");
    ReplayPlayback playback(2);
    // The step gives the playback the readings it may use up, so it must be started before a sound
    // is asked for.
    playback.startStep(replay.steps.at(0));
    try {
        // The replay holds "\ARROW.WAV", and this path comes down to the same name. The error
        // raised still names the path asked for, not the recorded one.
        playback.raiseRecordedSoundFailure("C:\\Spiele Jörg\\ARROW.WAV");
        FAIL() << "the recorded failure was not raised";
    } catch (const EFileError& error) {
        EXPECT_STREQ(error.what(),
                     "Cannot open sound \"C:\\Spiele Jörg\\ARROW.WAV\": File not found");
    }
    EXPECT_TRUE(playback.stepFinished());

    // The failure raised above used up the step's only reading, so the step is started again for
    // the second question.
    playback.startStep(replay.steps.at(0));
    EXPECT_THROW(playback.raiseRecordedSoundFailure("/home/jo/game/BOMB.WAV"), ReplayMismatch)
        << "another sound than the one that failed";

    ReplayPlayback oldPlayback(1);
    const Replay old = recordFailedSound(1, "/home/jo/game/ARROW.WAV");
    oldPlayback.startStep(old.steps.at(0));
    EXPECT_THROW(oldPlayback.raiseRecordedSoundFailure("/elsewhere/ARROW.WAV"), ReplayMismatch)
        << "version 1 kept the folder";
}

TEST(ReplayVersions, TheRecorderKeepsAPaceOnlyWhenItChanges) {
    ReplayRecorder recorder;
    // The recorder takes the timer as stopped at first, so the leading 0 is no change. Of 0, 15,
    // 15, 30, 0, 0 it keeps 15, 30 and the first 0 after the 30.
    const int paces[] = {0, 15, 15, 30, 0, 0};
    for (std::size_t i = 0; i < std::size(paces); ++i) {
        recorder.beginStep(FormEvent{FormEvent::Kind::Timer}, i);
        recorder.pace(paces[i]);
    }
    std::vector<std::optional<int>> kept;
    for (const ReplayStep& step : recorder.replay().steps) kept.push_back(step.pace);
    EXPECT_EQ(kept, (std::vector<std::optional<int>>{{}, 15, {}, 30, 0, {}}));

    ReplayRecorder old(1);
    old.beginStep(FormEvent{FormEvent::Kind::Key}, 0);
    old.pace(15);
    EXPECT_FALSE(old.replay().steps.at(0).pace) << "version 1 keeps no pace";
}

TEST(ReplayVersions, ABeatSoonerThanItsPaceAllowsIsNamed) {
    using Kind = FormEvent::Kind;
    const std::string sooner = " ms sooner than the pace the replay has allows";
    // The earliest time for a beat follows from the beats before it. With a pace of 15 set at 0
    // the beats are due at 15 and 30: one at 20 is late and leaves the next at 30 in time, while
    // one at 20 after a beat at 15 is 10 ms too soon. A new pace counts from its own step: 30 set
    // at 20 allows no beat before 50, so one at 40 is 10 ms too soon.
    const struct {
        const char* name;
        std::vector<ReplayStep> steps;
        std::string problem; // of the last step
    } cases[] = {
        {"the first beat one interval after the pace was set",
         {stepOf(Kind::Key, 100, 15), stepOf(Kind::Timer, 115)},
         ""},
        {"the first beat too soon",
         {stepOf(Kind::Key, 100, 15), stepOf(Kind::Timer, 114)},
         "the timer beat 1" + sooner},
        {"a late beat lets the next one come sooner",
         {stepOf(Kind::Key, 0, 15), stepOf(Kind::Timer, 20), stepOf(Kind::Timer, 30)},
         ""},
        {"a long handler before the first beat: it came late, the next 9 ms after it",
         {stepOf(Kind::Key, 4005, 15), stepOf(Kind::Timer, 4035), stepOf(Kind::Timer, 4044)},
         ""},
        {"two beats faster than the pace",
         {stepOf(Kind::Key, 0, 15), stepOf(Kind::Timer, 15), stepOf(Kind::Timer, 20)},
         "the timer beat 10" + sooner},
        {"beats at the old pace after a slower one was set",
         {stepOf(Kind::Key, 0, 15), stepOf(Kind::Timer, 15), stepOf(Kind::Key, 20, 30),
          stepOf(Kind::Timer, 40)},
         "the timer beat 10" + sooner},
        {"a beat after the timer stopped",
         {stepOf(Kind::Key, 0, 15), stepOf(Kind::Key, 10, 0), stepOf(Kind::Timer, 100)},
         "the timer beat where the replay has it stopped"},
    };
    for (const auto& c : cases) {
        // Each case needs a new check, because it carries the pace and the beats seen from one
        // step to the next.
        ReplayBeatCheck beats(ReplayVersion);
        std::string last;
        // Each step overwrites the answer of the one before, so the beat in question must be the
        // last step of its case.
        for (const ReplayStep& step : c.steps) last = beats.check(step);
        EXPECT_EQ(last, c.problem) << c.name;
    }
    ReplayBeatCheck old(1);
    EXPECT_EQ(old.check(stepOf(Kind::Timer, 0)), "") << "version 1 keeps no pace to hold";
}

} // namespace
} // namespace zarvok
