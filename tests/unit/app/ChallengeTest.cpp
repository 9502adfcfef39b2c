// Challenge codes: a replay's winning game made into a code and read back into a run that the
// replay check holds to. The fixture is tests/replays/victory-clocked.txt, the golden victory with
// its clock reading the seconds its events took (the golden one's clock stands still, which a
// challenge refuses). A run played back must give the same steps and seconds; a run changed by
// one key or one time, then packed again with a good check, is refused; every one-character
// change and every cut of a real code is refused.
#include "app/Challenge.h"
#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/SharedRuns.h"
#include "core/files/ShareCode.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

const fs::path Replays = fs::path(ZARVOK_SOURCE_DIR_PATH) / "tests" / "replays";

using Challenges = GameFixture;

Replay clockedVictory() {
    return readReplayFile((Replays / "victory-clocked.txt").string());
}

// The code of a run packed again, with a good check: what a forger would send.
std::string repacked(const SharedRun& run) {
    const RunPacking packing = packRun(run);
    EXPECT_EQ(packing.refusal, "");
    return writeShareCode({ShareKind::Run, RunShareVersion, packing.payload});
}

TEST_F(Challenges, AVictoryReadsBackAsTheSameRunWithTheSameSeconds) {
    const Replay replay = clockedVictory();
    const ChallengeMaking made = makeChallenge(replay, headlessMedia());
    ASSERT_EQ(made.status, 0) << made.refusal;
    EXPECT_EQ(made.seconds, 3);
    EXPECT_TRUE(made.code.starts_with("ZR1"));
    const ChallengeReading back = readChallenge(made.code, headlessMedia());
    ASSERT_EQ(back.status, 0) << back.refusal;
    EXPECT_EQ(back.seconds, 3);
    EXPECT_EQ(challengeLine(back.seconds), "Beat 3 seconds");
    // Every step as recorded, without its picture, from the start-up to the first paint, then
    // from the Enter that started the game to the beat that won it (the one that read the clock
    // again): the keys before the game and the countdown after it are not part of the run.
    std::vector<ReplayStep> kept;
    bool started = false;
    for (std::size_t i = 0; i < replay.steps.size(); ++i) {
        ReplayStep step = replay.steps[i];
        started = started || (step.event.kind == FormEvent::Kind::Key && step.event.key == 13);
        if (i >= 2 && !started) continue;
        step.picture.reset();
        kept.push_back(step);
        const bool readsClock =
            !step.readings.empty() && step.readings.back().kind == ReplayReading::Kind::TimeOfDay;
        if (readsClock && step.event.kind == FormEvent::Kind::Timer) break;
    }
    ASSERT_EQ(back.run.replay.steps.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ReplayStep step = back.run.replay.steps[i];
        // The run's levels file holds its level alone.
        for (std::size_t k = 0; k < step.readings.size(); ++k)
            if (step.readings[k].kind == ReplayReading::Kind::File)
                step.readings[k].content = kept[i].readings[k].content;
        EXPECT_EQ(step, kept[i]) << "step " << i + 1;
    }
    // A link reads as its code.
    EXPECT_EQ(
        readChallenge("https://example.org/zarvok/#run=" + made.code, headlessMedia()).seconds, 3);
}

TEST_F(Challenges, AForgedRunIsRefusedWithItsReason) {
    const ChallengeMaking made = makeChallenge(clockedVictory(), headlessMedia());
    ASSERT_EQ(made.status, 0) << made.refusal;
    const SharedRun run = readChallenge(made.code, headlessMedia()).run;
    std::vector<ReplayStep> steps = run.replay.steps;
    const auto firstBeat = std::find_if(steps.begin(), steps.end(), [](const ReplayStep& s) {
        return s.event.kind == FormEvent::Kind::Timer;
    });
    const auto enter = std::find_if(steps.begin(), steps.end(), [](const ReplayStep& s) {
        return s.event.kind == FormEvent::Kind::Key && s.event.key == 13;
    });
    ASSERT_NE(firstBeat, steps.end());
    ASSERT_NE(enter, steps.end());
    struct Forgery {
        const char* name;
        std::function<void(SharedRun&)> change;
        const char* reason;
    };
    const std::size_t beat = std::size_t(firstBeat - steps.begin());
    const std::size_t start = std::size_t(enter - steps.begin());
    const Forgery forgeries[] = {
        {"Enter, which started the game, made an arrow",
         [&](SharedRun& r) { r.replay.steps[start].event.key = 37; }, "This run does not hold: "},
        {"the first beat 5 ms sooner", [&](SharedRun& r) { r.replay.steps[beat].atMs -= 5; },
         "sooner than the pace"},
        {"the hundredth beat 1 ms sooner",
         [&](SharedRun& r) { r.replay.steps[beat + 100].atMs -= 1; }, "sooner than the pace"},
    };
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.name);
        SharedRun forged = run;
        forgery.change(forged);
        const ChallengeReading reading = readChallenge(repacked(forged), headlessMedia());
        EXPECT_EQ(reading.status, ChallengeRefusedStatus);
        EXPECT_NE(reading.refusal.find(forgery.reason), std::string::npos) << reading.refusal;
    }
    // A time of day the events' times do not give cannot even be packed: the last event a
    // minute later would have the clock stand still for a minute.
    SharedRun later = run;
    later.replay.steps.back().atMs += 60000;
    EXPECT_EQ(packRun(later).refusal, "its clock does not agree with the times of its events");
}

TEST_F(Challenges, EveryChangedCharacterAndEveryCutIsRefused) {
    const std::string code = makeChallenge(clockedVictory(), headlessMedia()).code;
    ASSERT_FALSE(code.empty());
    constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t at = 0; at < code.size(); ++at) {
        for (char c : Alphabet) {
            if (c == code[at]) continue;
            std::string changed = code;
            changed[at] = c;
            const ChallengeReading reading = readChallenge(changed, headlessMedia());
            ASSERT_NE(reading.status, 0) << "character " << at + 1 << " as " << c;
            ASSERT_FALSE(reading.refusal.empty());
        }
    }
    for (std::size_t size = 0; size < code.size(); ++size)
        ASSERT_NE(readChallenge(code.substr(0, size), headlessMedia()).status, 0) << size;
    std::string newer = code;
    newer[2] = '2';
    EXPECT_EQ(readChallenge(newer, headlessMedia()).status, ChallengeUnreadableStatus);
    // A level code is not a challenge, nor the reverse.
    EXPECT_EQ(
        readChallenge("ZL1E-pX0sIY4AZVKoACqSqGAKkqA4FUlUAMVSqYAFSxoAU", headlessMedia()).refusal,
        "This is a level code, not a challenge code.");
}

TEST_F(Challenges, ShareRunSaysWhyAndEndsWithItsStatus) {
    struct Case {
        fs::path replay;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {Replays / "victory-clocked.txt", 0, "ZR1"},
        // Recorded in the window: the victory's time of day, read after the explosion's pacing
        // delays, is 5 seconds after the start's where the events give 2.9.
        {Replays / "victory-window.txt", 0, "ZR1"},
        {Replays / "defeat.txt", ChallengeRefusedStatus, "does not end in a victory"},
        {Replays / "victory.txt", ChallengeRefusedStatus, "its clock does not agree"},
        {Replays / "version-1" / "victory.txt", ChallengeRefusedStatus, "its clock does not"},
        {Replays / "no-such-replay.txt", ChallengeUnreadableStatus, "cannot read replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay.string());
        std::ostringstream out;
        std::ostringstream err;
        const int status = printChallengeCode(c.replay.string(), headlessMedia(), "", out, err);
        EXPECT_EQ(status, c.status) << err.str();
        EXPECT_NE((status == 0 ? out : err).str().find(c.says), std::string::npos)
            << out.str() << err.str();
    }
}

TEST_F(Challenges, AReplayThatDoesNotVerifyIsRefused) {
    Replay replay = clockedVictory();
    replay.steps[30].picture = 0x1234;
    const ChallengeMaking made = makeChallenge(replay, headlessMedia());
    EXPECT_EQ(made.status, ChallengeRefusedStatus);
    EXPECT_TRUE(made.refusal.starts_with("The replay does not verify: replay: event 31"))
        << made.refusal;
}

TEST_F(Challenges, ThePageAddressMakesALinkAndOpenDispatchesOnTheKind) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(printChallengeCode((Replays / "victory-clocked.txt").string(), headlessMedia(),
                                 "https://example.org/zarvok/", out, err),
              0);
    const std::string link = out.str().substr(0, out.str().size() - 1);
    EXPECT_TRUE(link.starts_with("https://example.org/zarvok/#run=ZR1")) << link;
    EXPECT_EQ(shareKindOf(link), ShareKind::Run);
    EXPECT_EQ(shareKindOf("ZL1E-pX0s"), ShareKind::Levels);
    CommandLine command = parseCommandLine({"--open", link});
    std::ostringstream said;
    EXPECT_EQ(runWithoutWindow(command, headlessMedia(), said, err), std::nullopt);
    EXPECT_EQ(said.str(), "Beat 3 seconds\n");
}

// The page's tests open these forged codes: each must still be refused with its reason.
TEST_F(Challenges, ThePagesForgedRunsAreRefusedWithTheirReasons) {
    std::ifstream fixture(fs::path(ZARVOK_SOURCE_DIR_PATH) / "tests" / "backends" / "web" /
                          "forged-runs.tsv");
    ASSERT_TRUE(fixture);
    std::string line;
    int forgeries = 0;
    while (std::getline(fixture, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t code = line.find('\t') + 1;
        const std::size_t reason = line.find('\t', code) + 1;
        ASSERT_GT(reason, code) << line;
        SCOPED_TRACE(line.substr(0, code - 1));
        const ChallengeReading reading =
            readChallenge(line.substr(code, reason - 1 - code), headlessMedia());
        EXPECT_EQ(reading.status, ChallengeRefusedStatus);
        EXPECT_EQ(reading.refusal, line.substr(reason));
        ++forgeries;
    }
    EXPECT_EQ(forgeries, 3);
}

} // namespace
} // namespace zarvok::test
