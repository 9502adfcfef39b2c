// Wave files through the SDL sound device, with an audio device (SDL's dummy driver) and without
// one: both check every file the same way. The device opens when a sound plays and sleeps when
// none has for a while, but not while a game runs: with an audio device as slow to open as a real
// sound server, a hit's click must reach it in time.
#include "backends/sdl/SdlSound.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "backends/sdl/SdlWave.h"
#include "core/files/FileError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zarvok {
namespace {

void put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

struct WaveFormat {
    std::uint32_t frequency;
    std::uint16_t channels;
};
constexpr WaveFormat Mono8k{8000, 1};
// The format the device plays in: such a file is loaded as it is, sample for sample.
constexpr WaveFormat PlaybackFormat{PlaybackFrequency, PlaybackChannels};

// A 16-bit PCM wave file whose data chunk announces `samples` samples but holds `present`. No
// sample is silent, so what reaches a device can be told from silence.
std::string waveFile(std::uint32_t samples, std::uint32_t present, WaveFormat format = Mono8k) {
    const std::uint16_t block = std::uint16_t(format.channels * 2);
    std::string out = "RIFF";
    put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, format.channels);
    put32(out, format.frequency);
    put32(out, format.frequency * block); // bytes per second
    put16(out, block);
    put16(out, 16); // bits per sample
    out += "data";
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < present; ++i) put16(out, std::uint16_t(100 + (i % 40) * 800));
    return out;
}

class SoundFolder {
  public:
    SoundFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarvok-sound-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SoundFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
        return (path_ / name).string();
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

enum class Audio { Device, NoDevice };
using State = SdlSoundDevice::DeviceState;
using namespace std::chrono_literals;

// Makes the sound device with SDL's dummy audio driver or with a driver that does not exist.
std::unique_ptr<SdlSoundDevice> openDevice(Audio audio,
                                           std::chrono::milliseconds sleepDelay = 1000ms) {
    setenv("SDL_AUDIODRIVER", audio == Audio::Device ? "dummy" : "no-such-driver", 1);
    return std::make_unique<SdlSoundDevice>(sleepDelay);
}

// Polls until the condition holds, for at most five seconds.
template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool reaches(const SdlSoundDevice& device, State state) {
    return eventually([&] { return device.deviceState() == state; });
}

struct BadFileCase {
    const char* name;
    const char* reason; // the end of the message, after the file's name
    std::string (*write)(const SoundFolder&);
};

// The damaged headers themselves are the wave check's table (MediaFileChecksTest); these are
// the files as the device meets them, with the messages every backend shows.
const BadFileCase BadFiles[] = {
    {"Missing", "File not found", [](const SoundFolder& f) { return f.path("NONE.WAV"); }},
    {"Empty", "the file is empty", [](const SoundFolder& f) { return f.write("EMPTY.WAV", ""); }},
    {"Text", "it is not a wave file",
     [](const SoundFolder& f) { return f.write("TEXT.WAV", "not a sound at all\n"); }},
    {"Truncated", "the file is truncated",
     [](const SoundFolder& f) { return f.write("CUT.WAV", waveFile(4000, 1000)); }},
    {"HeaderOnly", "the file is truncated",
     [](const SoundFolder& f) { return f.write("HEAD.WAV", waveFile(0, 0).substr(0, 20)); }},
    {"Folder", "File access denied",
     [](const SoundFolder& f) {
         std::filesystem::create_directory(f.path("DIR.WAV"));
         return f.path("DIR.WAV");
     }},
};

class BadSoundFileTest : public ::testing::TestWithParam<std::tuple<Audio, BadFileCase>> {};

TEST_P(BadSoundFileTest, RaisesAFileErrorThatNamesTheFile) {
    const auto [audio, bad] = GetParam();
    SoundFolder folder;
    const std::string path = bad.write(folder);
    testing::internal::CaptureStderr();
    const auto device = openDevice(audio);
    testing::internal::GetCapturedStderr();
    try {
        device->load(path);
        FAIL() << "no error for " << bad.name;
    } catch (const EFileError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message, "Cannot open sound \"" + path + "\": " + bad.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadSoundFileTest,
                         ::testing::Combine(::testing::Values(Audio::Device, Audio::NoDevice),
                                            ::testing::ValuesIn(BadFiles)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param) == Audio::Device
                                                    ? "Device"
                                                    : "NoDevice") +
                                    std::get<1>(test.param).name;
                         });

class GoodSoundFileTest : public ::testing::TestWithParam<Audio> {};

TEST_P(GoodSoundFileTest, LoadsPlaysAndStops) {
    SoundFolder folder;
    const std::string path = folder.write("GOOD.WAV", waveFile(4000, 4000));
    testing::internal::CaptureStderr();
    const auto device = openDevice(GetParam());
    testing::internal::GetCapturedStderr();
    std::unique_ptr<Sound> sound = device->load(path);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(device->deviceState(), State::NotOpened) << "loading leaves the device alone";
    device->play(*sound);
    EXPECT_TRUE(reaches(*device, GetParam() == Audio::Device ? State::Open : State::Unavailable));
    device->play(*sound); // again from the beginning
    device->stop();
    device->stop();
    sound.reset();
}

INSTANTIATE_TEST_SUITE_P(Audio, GoodSoundFileTest,
                         ::testing::Values(Audio::Device, Audio::NoDevice), [](const auto& test) {
                             return std::string(test.param == Audio::Device ? "Device"
                                                                            : "NoDevice");
                         });

TEST(SdlSoundDeviceTest, WithoutADeviceSaysSoOnceOnStderrWhenTheFirstSoundPlays) {
    testing::internal::CaptureStderr();
    const auto device = openDevice(Audio::NoDevice);
    SoundFolder folder;
    const auto sound = device->load(folder.write("GOOD.WAV", waveFile(100, 100)));
    device->play(*sound);
    EXPECT_TRUE(reaches(*device, State::Unavailable));
    device->play(*sound);
    device->play(*sound);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("zarvok: no audio device (", 0), 0u) << errors;
    EXPECT_EQ(errors.find("zarvok:", 1), std::string::npos) << errors;
    EXPECT_NE(errors.find("); playing without sound\n"), std::string::npos) << errors;
}

TEST(SdlSoundDeviceTest, WithADeviceSaysNothing) {
    testing::internal::CaptureStderr();
    const auto device = openDevice(Audio::Device);
    SoundFolder folder;
    const auto sound = device->load(folder.write("GOOD.WAV", waveFile(100, 100)));
    device->play(*sound);
    EXPECT_TRUE(reaches(*device, State::Open));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A sound of 1/80 s: the device opens for it, sleeps once it has played and the delay has
// passed, and opens again for the next sound, whose first samples reach it promptly.
TEST(SdlSoundDeviceTest, SleepsAfterTheLastSoundAndWakesForTheNext) {
    const auto device = openDevice(Audio::Device, 100ms);
    SoundFolder folder;
    const auto sound = device->load(folder.write("SHORT.WAV", waveFile(100, 100)));
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(device->deviceState(), State::NotOpened) << "nothing has played yet";
    for (int round = 1; round <= 2; ++round) {
        device->play(*sound);
        ASSERT_TRUE(reaches(*device, State::Open)) << "round " << round;
        ASSERT_TRUE(reaches(*device, State::Asleep)) << "round " << round;
        const auto delay = device->lastStartDelay();
        ASSERT_TRUE(delay.has_value()) << "round " << round;
        RecordProperty("start_delay_us_round_" + std::to_string(round), int(delay->count()));
    }
}

TEST(SdlSoundDeviceTest, AStoppedSoundLetsTheDeviceSleep) {
    const auto device = openDevice(Audio::Device, 100ms);
    SoundFolder folder;
    const auto sound = device->load(folder.write("LONG.WAV", waveFile(80000, 80000))); // 10 s
    device->play(*sound);
    ASSERT_TRUE(reaches(*device, State::Open));
    device->stop();
    EXPECT_TRUE(reaches(*device, State::Asleep));
}

using SteadyClock = std::chrono::steady_clock;

// One buffer the device asked for: when the request began and ended, how many samples it took
// and how many of them were sound rather than silence.
struct Pull {
    SteadyClock::time_point began;
    SteadyClock::time_point ended;
    std::size_t samples = 0;
    std::size_t sounding = 0;
};

// What an output saw, kept apart from the output, which the sound device owns.
class OutputRecord {
  public:
    void opened(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        if (open) ++openings_;
    }
    void pulled(const Pull& pull) {
        std::lock_guard lock(mutex_);
        pulls_.push_back(pull);
    }
    bool open() const {
        std::lock_guard lock(mutex_);
        return open_;
    }
    int openings() const {
        std::lock_guard lock(mutex_);
        return openings_;
    }
    std::size_t pullCount() const {
        std::lock_guard lock(mutex_);
        return pulls_.size();
    }
    // Samples of sound that reached the device from the pull at `from` on.
    std::size_t soundingSince(std::size_t from) const {
        std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (std::size_t i = from; i < pulls_.size(); ++i) total += pulls_[i].sounding;
        return total;
    }
    bool pulledSince(SteadyClock::time_point moment) const {
        std::lock_guard lock(mutex_);
        return std::any_of(pulls_.begin(), pulls_.end(),
                           [&](const Pull& pull) { return pull.began >= moment; });
    }
    // Samples of the pulls that began and ended between two moments.
    std::size_t pulledBetween(SteadyClock::time_point first, SteadyClock::time_point last) const {
        std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (const Pull& pull : pulls_)
            if (pull.began >= first && pull.ended <= last) total += pull.samples;
        return total;
    }

  private:
    mutable std::mutex mutex_;
    bool open_ = false;
    int openings_ = 0;
    std::vector<Pull> pulls_;
};

// Any output, with every opening, closing and pull written down.
class RecordingOutput final : public AudioOutput {
  public:
    RecordingOutput(std::unique_ptr<AudioOutput> inner, std::shared_ptr<OutputRecord> record)
        : inner_(std::move(inner)), record_(std::move(record)) {}

    bool open(Fill fill, std::string& failure) override {
        const bool opened = inner_->open(
            [this, fill = std::move(fill)](std::int16_t* samples, std::size_t count) {
                const SteadyClock::time_point began = SteadyClock::now();
                fill(samples, count);
                const auto sounding = std::size_t(
                    std::count_if(samples, samples + count, [](std::int16_t v) { return v != 0; }));
                record_->pulled({began, SteadyClock::now(), count, sounding});
            },
            failure);
        record_->opened(opened);
        return opened;
    }
    void close() override {
        inner_->close();
        record_->opened(false);
    }

  private:
    std::unique_ptr<AudioOutput> inner_;
    std::shared_ptr<OutputRecord> record_;
};

// How long a buffer of the output lasts at the playback frequency.
constexpr auto BufferPeriod =
    std::chrono::microseconds(std::int64_t(OutputBufferFrames) * 1000000 / PlaybackFrequency);

// An audio device as unkind as one behind a real sound server: opening it takes `openDelay` (or
// fails with a reason), and once open a thread of its own pulls one buffer every buffer's
// length, whether or not anything plays.
class SlowDevice final : public AudioOutput {
  public:
    explicit SlowDevice(std::chrono::milliseconds openDelay, const char* failure = nullptr)
        : openDelay_(openDelay), failure_(failure) {}
    ~SlowDevice() override { close(); }
    SlowDevice(const SlowDevice&) = delete;
    SlowDevice& operator=(const SlowDevice&) = delete;

    bool open(Fill fill, std::string& failure) override {
        std::this_thread::sleep_for(openDelay_);
        if (failure_) {
            failure = failure_;
            return false;
        }
        fill_ = std::move(fill);
        closing_ = false;
        puller_ = std::thread([this] { pullBuffers(); });
        return true;
    }
    void close() override {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        closed_.notify_all();
        if (puller_.joinable()) puller_.join();
    }

  private:
    void pullBuffers() {
        std::vector<std::int16_t> buffer(std::size_t(OutputBufferFrames) * PlaybackChannels);
        SteadyClock::time_point due = SteadyClock::now();
        std::unique_lock lock(mutex_);
        while (!closing_) {
            lock.unlock();
            fill_(buffer.data(), buffer.size());
            lock.lock();
            due += BufferPeriod;
            closed_.wait_until(lock, due, [this] { return closing_; });
        }
    }

    const std::chrono::milliseconds openDelay_;
    const char* const failure_;
    Fill fill_;
    std::mutex mutex_;
    std::condition_variable closed_;
    bool closing_ = false;
    std::thread puller_;
};

constexpr auto SlowOpening = 100ms;
constexpr auto TestSleepDelay = 100ms;
// One pacing delay: a display frame at 60 frames a second.
constexpr auto PacingDelay = std::chrono::microseconds(16667);
// The shipped click lasts 0.03 s (tools/make_sounds.cpp): this many samples once loaded. The
// three pacing delays before the next opening stops it last at least two display frames.
constexpr std::uint32_t ClickSamples = PlaybackFrequency * 3 / 100 * PlaybackChannels;

// A sound device on an output whose pulls are recorded, and the click at its real length.
struct RecordedSound {
    RecordedSound(std::unique_ptr<AudioOutput> output, std::chrono::milliseconds sleepDelay)
        : device(sleepDelay, std::make_unique<RecordingOutput>(std::move(output), record)) {}

    std::shared_ptr<OutputRecord> record = std::make_shared<OutputRecord>();
    SdlSoundDevice device;
    SoundFolder folder;
    std::unique_ptr<Sound> click = device.load(
        folder.write("CLICK.WAV", waveFile(ClickSamples, ClickSamples, PlaybackFormat)));
};

// The sound device on the slow device.
struct SlowSound : RecordedSound {
    SlowSound() : RecordedSound(std::make_unique<SlowDevice>(SlowOpening), TestSleepDelay) {}
};

// What reached the device of a click played as a hit on the player plays it.
struct ClickDelivery {
    std::size_t delivered = 0; // samples of the click
    std::size_t askedFor = 0;  // samples of the pulls made wholly between the play and the stop
};

// A hit on the player: the click plays, three pacing delays pass, then the next sound's opening
// stops it.
ClickDelivery playClickAsAHit(RecordedSound& sound) {
    const std::size_t pullsBefore = sound.record->pullCount();
    sound.device.play(*sound.click);
    const SteadyClock::time_point played = SteadyClock::now();
    std::this_thread::sleep_for(3 * PacingDelay);
    const SteadyClock::time_point stopping = SteadyClock::now();
    sound.device.stop();
    // The device pulls one buffer after another: once one that began after the stop is written
    // down, so are all before it.
    eventually([&] { return sound.record->pulledSince(stopping); });
    return {sound.record->soundingSince(pullsBefore),
            sound.record->pulledBetween(played, stopping)};
}

// In play the device opens with no sound and stays open through more than the sleep delay of
// silence: a hit's click starts within one buffer of its play and reaches the device whole,
// though the next opening stops it.
TEST(SdlSoundInPlayTest, AHitsClickReachesTheDeviceWholeAfterLongSilence) {
    SlowSound sound;
    sound.device.stayAwake(true);
    ASSERT_TRUE(reaches(sound.device, State::Open)) << "a game keeps the device ready";
    std::this_thread::sleep_for(2 * TestSleepDelay);
    ASSERT_EQ(sound.device.deviceState(), State::Open) << "no sleep while a game runs";
    const ClickDelivery click = playClickAsAHit(sound);
    ASSERT_TRUE(eventually([&] { return sound.record->soundingSince(0) == ClickSamples; }))
        << sound.record->soundingSince(0) << " samples of " << ClickSamples;
    EXPECT_GT(click.askedFor, 0u) << "the device pulled while the click played";
    const auto startDelay = sound.device.lastStartDelay();
    ASSERT_TRUE(startDelay.has_value());
    EXPECT_LT(*startDelay, SlowOpening) << "the click waited for an opening";
    EXPECT_EQ(sound.record->openings(), 1) << "opened once for the whole game";
}

// The same hit with the device asleep: it is still opening when the next opening stops the
// click, which then comes late, once the device has opened, but whole. Keeping the device
// awake in a game is what makes it come on time.
TEST(SdlSoundInPlayTest, AHitsClickComesLateButWholeWhileTheDeviceWakes) {
    SlowSound sound;
    sound.device.play(*sound.click);
    ASSERT_TRUE(reaches(sound.device, State::Asleep));
    const ClickDelivery click = playClickAsAHit(sound);
    EXPECT_EQ(click.askedFor, 0u) << "the device was still opening";
    ASSERT_TRUE(eventually([&] { return sound.record->soundingSince(0) == 2 * ClickSamples; }))
        << "the first play and the hit, each whole";
    const auto startDelay = sound.device.lastStartDelay();
    ASSERT_TRUE(startDelay.has_value());
    EXPECT_GE(*startDelay, SlowOpening);
}

// A stop cuts a longer sound where it has got to in time: what went out is about the time
// between the play and the stop, never the whole sound.
TEST(SdlSoundInPlayTest, AStopCutsALongSoundWhereItHasGotTo) {
    SlowSound sound;
    const auto longSound = sound.device.load(sound.folder.write(
        "LONG.WAV", waveFile(ClickSamples * 20, ClickSamples * 20, PlaybackFormat))); // 0.6 s
    sound.device.stayAwake(true);
    ASSERT_TRUE(reaches(sound.device, State::Open));
    const std::size_t pullsBefore = sound.record->pullCount();
    sound.device.play(*longSound);
    std::this_thread::sleep_for(5 * PacingDelay);
    sound.device.stop();
    std::this_thread::sleep_for(4 * BufferPeriod);
    const std::size_t heard = sound.record->soundingSince(pullsBefore);
    EXPECT_GE(heard, ClickSamples * 5 / 2) << "at least the 83 ms before the stop";
    EXPECT_LT(heard, ClickSamples * 10) << "not long after the stop";
}

// Released after a game, the device sleeps after the delay and its thread stops pulling: an idle
// game wakes nobody. A new game opens it again.
TEST(SdlSoundInPlayTest, ReleasedTheDeviceSleepsAndStopsPulling) {
    SlowSound sound;
    sound.device.stayAwake(true);
    ASSERT_TRUE(reaches(sound.device, State::Open));
    sound.device.stayAwake(false);
    sound.device.stayAwake(false);
    ASSERT_TRUE(reaches(sound.device, State::Asleep));
    ASSERT_TRUE(eventually([&] { return !sound.record->open(); })) << "the device stays open";
    const std::size_t pulls = sound.record->pullCount();
    std::this_thread::sleep_for(4 * BufferPeriod);
    EXPECT_EQ(sound.record->pullCount(), pulls) << "pulled while asleep";
    sound.device.stayAwake(true);
    EXPECT_TRUE(reaches(sound.device, State::Open));
    EXPECT_EQ(sound.record->openings(), 2);
}

// A sound still playing when the game ends keeps the device open until it has played.
TEST(SdlSoundInPlayTest, ReleasedDuringASoundTheDeviceSleepsAfterIt) {
    SlowSound sound;
    const auto longSound = sound.device.load(sound.folder.write(
        "LONG.WAV", waveFile(ClickSamples * 8, ClickSamples * 8, PlaybackFormat))); // 0.4 s
    sound.device.stayAwake(true);
    ASSERT_TRUE(reaches(sound.device, State::Open));
    sound.device.play(*longSound);
    sound.device.stayAwake(false);
    ASSERT_TRUE(reaches(sound.device, State::Asleep));
    EXPECT_EQ(sound.record->soundingSince(0), ClickSamples * 8u) << "cut short by the sleep";
}

// A device that cannot be opened is tried once, when the game starts, and said once.
TEST(SdlSoundInPlayTest, InPlayWithoutADeviceSaysSoOnce) {
    testing::internal::CaptureStderr();
    const auto record = std::make_shared<OutputRecord>();
    SdlSoundDevice device(
        TestSleepDelay, std::make_unique<RecordingOutput>(
                            std::make_unique<SlowDevice>(SlowOpening, "no sound server"), record));
    SoundFolder folder;
    const auto sound = device.load(folder.write("GOOD.WAV", waveFile(100, 100)));
    device.stayAwake(true);
    EXPECT_TRUE(reaches(device, State::Unavailable));
    device.play(*sound);
    device.stayAwake(false);
    device.stayAwake(true);
    std::this_thread::sleep_for(2 * SlowOpening);
    EXPECT_EQ(device.deviceState(), State::Unavailable);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zarvok: no audio device (no sound server); playing without sound\n");
}

// The median and the range of some figures.
std::string spread(std::vector<long long> values) {
    if (values.empty()) return "none";
    std::sort(values.begin(), values.end());
    return "median " + std::to_string(values[values.size() / 2]) + " (" +
           std::to_string(values.front()) + " to " + std::to_string(values.back()) + ")";
}

// One hit through a real sound server: the click's samples that reached it before the stop, and
// (played again, unstopped) how long its first sample took to reach it, in microseconds.
struct RealHit {
    long long delivered = 0;
    long long startDelayUs = -1;
};

// Runs a step; out of play, then waits until the device it opened has gone to sleep again.
template <typename Step> void thenAsleep(RecordedSound& sound, bool inPlay, Step step) {
    const int openings = sound.record->openings();
    step();
    if (inPlay) return;
    eventually([&] { return sound.record->openings() > openings && !sound.record->open(); });
}

RealHit hitThroughARealServer(RecordedSound& sound, bool inPlay, std::minstd_rand& random) {
    // Anywhere in the device's buffer, as a hit falls.
    const auto phase = [&] {
        std::this_thread::sleep_for(BufferPeriod * (double(random() % 1000) / 1000));
    };
    RealHit hit;
    thenAsleep(sound, inPlay, [&] {
        phase();
        hit.delivered = (long long)playClickAsAHit(sound).delivered;
    });
    thenAsleep(sound, inPlay, [&] {
        phase();
        sound.device.play(*sound.click);
        if (eventually([&] { return sound.device.lastStartDelay().has_value(); }))
            hit.startDelayUs = sound.device.lastStartDelay()->count();
        sound.device.stop();
    });
    return hit;
}

// Figures, not a check: 20 hits through the default sound server (pulseaudio unless
// SDL_AUDIODRIVER says otherwise) with the device in play and 20 with it asleep after its
// second of silence. Run with --gtest_also_run_disabled_tests.
TEST(SdlSoundFigures, DISABLED_ClickThroughARealSoundServer) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    constexpr int Rounds = 20;
    for (const bool inPlay : {true, false}) {
        RecordedSound sound(sdlAudioOutput(), 1000ms);
        sound.device.stayAwake(inPlay);
        // A game's first hit comes seconds after its start: by then the device pulls steadily.
        if (inPlay) eventually([&] { return sound.record->pullCount() >= 3; });
        std::minstd_rand random(1);
        std::vector<long long> delivered;
        std::vector<long long> startDelays;
        int whole = 0;
        for (int round = 0; round < Rounds; ++round) {
            if (sound.device.deviceState() == State::Unavailable) GTEST_SKIP() << "no sound server";
            const RealHit hit = hitThroughARealServer(sound, inPlay, random);
            std::cout << hit.delivered << "/" << hit.startDelayUs << " ";
            delivered.push_back(hit.delivered);
            if (hit.startDelayUs >= 0) startDelays.push_back(hit.startDelayUs);
            if (hit.delivered == ClickSamples) ++whole;
        }
        std::cout << (inPlay ? "in play" : "asleep") << ": start delay us " << spread(startDelays)
                  << "; click samples delivered of " << ClickSamples << ": " << spread(delivered)
                  << ", whole in " << whole << " of " << Rounds << ", none in "
                  << std::count(delivered.begin(), delivered.end(), 0) << "\n";
    }
}

} // namespace
} // namespace zarvok
