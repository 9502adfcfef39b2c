// Wave files through the SDL sound device, with an audio device (SDL's dummy driver) and without
// one: both check every file the same way. The device opens when a sound plays and sleeps when
// none has for a while.
#include "platform/sdl/SdlSound.h"
#include "platform/FileError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace zarvok {
namespace {

// Wave files store numbers with the low byte first, whatever the machine's own order: 0x1234 is
// written as 34 12.
void put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

// The low half goes first as well, so 16000 (0x3E80) becomes 80 3E 00 00.
void put32(std::string& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// A mono 16-bit PCM wave file whose data chunk announces `samples` samples but holds `present`.
std::string waveFile(std::uint32_t samples, std::uint32_t present) {
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus two bytes a sample. 4000 samples give 8036.
    put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    // The length of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(out, 16);
    put16(out, 1);     // PCM
    put16(out, 1);     // mono
    put32(out, 8000);  // samples per second
    put32(out, 16000); // bytes per second
    put16(out, 2);     // block size
    put16(out, 16);    // bits per sample
    out += "data";
    // The announced length, not the written one: waveFile(4000, 1000) promises 8000 bytes and
    // delivers 2000.
    put32(out, samples * 2);
    // A sawtooth that starts again every 40 samples; its peak, 39 * 800 = 31200, still fits a
    // signed 16-bit sample.
    for (std::uint32_t i = 0; i < present; ++i) put16(out, std::uint16_t((i % 40) * 800));
    return out;
}

// A temporary folder of its own for each test, removed with everything in it when the object goes
// out of scope.
class SoundFolder {
  public:
    SoundFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarvok-sound-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the path is taken
        // only after the call has succeeded.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SoundFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failure through it instead of throwing, which
        // a destructor must not do.
        std::filesystem::remove_all(path_, ignored);
    }
    std::string write(const std::string& name, const std::string& content) const {
        // The stream is a temporary that closes at the end of this statement, so the content is
        // written out before the caller gets the path.
        std::ofstream(path_ / name, std::ios::binary) << content;
        return (path_ / name).string();
    }
    // Only builds the path and creates nothing, which is how the missing file stays missing.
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
    // Set before the device is made, and with overwriting on, because cases with and without a
    // device may follow each other in one process.
    setenv("SDL_AUDIODRIVER", audio == Audio::Device ? "dummy" : "no-such-driver", 1);
    return std::make_unique<SdlSoundDevice>(sleepDelay);
}

// Polls until the device is in the state, for at most five seconds.
bool reaches(const SdlSoundDevice& device, State state) {
    // The steady clock keeps the limit right even when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (device.deviceState() != state) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

struct BadFileCase {
    const char* name;
    const char* reason; // the end of the message; empty when SDL's wording is not fixed
    // Prepares the bad file in the folder and returns its path. Lambdas without captures convert
    // to this plain function pointer.
    std::string (*write)(const SoundFolder&);
};

const BadFileCase BadFiles[] = {
    {"Missing", ": File not found", [](const SoundFolder& f) { return f.path("NONE.WAV"); }},
    {"Empty", "", [](const SoundFolder& f) { return f.write("EMPTY.WAV", ""); }},
    {"Text", "", [](const SoundFolder& f) { return f.write("TEXT.WAV", "not a sound at all\n"); }},
    {"Truncated", "",
     [](const SoundFolder& f) { return f.write("CUT.WAV", waveFile(4000, 1000)); }},
    {"HeaderOnly", "",
     [](const SoundFolder& f) { return f.write("HEAD.WAV", waveFile(0, 0).substr(0, 20)); }},
    {"Folder", "",
     [](const SoundFolder& f) {
         // A path that exists but is no regular file.
         std::filesystem::create_directory(f.path("DIR.WAV"));
         return f.path("DIR.WAV");
     }},
};

// Each bad file is tried with and without a device, which makes 2 * 6 = 12 cases.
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
        // Reached only when load returns normally; without it a file accepted by mistake would
        // pass the test.
        FAIL() << "no error for " << bad.name;
    } catch (const EFileError& error) {
        const std::string message = error.what();
        const std::string prefix = "Cannot open sound \"" + path + "\": ";
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
        EXPECT_GT(message.size(), prefix.size()) << "no reason given";
        const std::string reason = bad.reason;
        if (!reason.empty()) {
            // The prefix already ends in ": ", so the first two characters of the reason are
            // dropped: ": File not found" is compared as "File not found".
            EXPECT_EQ(message, prefix + reason.substr(2));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadSoundFileTest,
                         ::testing::Combine(::testing::Values(Audio::Device, Audio::NoDevice),
                                            ::testing::ValuesIn(BadFiles)),
                         [](const auto& test) {
                             // The std::string makes the + join text; the names come out as
                             // "DeviceMissing" or "NoDeviceFolder".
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
    // The second stop finds nothing left to stop and must do no harm.
    device->stop();
    device->stop();
    // The sound is released while the device that loaded it still exists.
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
    // Waiting here means that the next two plays meet a device already known to be unavailable,
    // where a repeated message would show up.
    EXPECT_TRUE(reaches(*device, State::Unavailable));
    device->play(*sound);
    device->play(*sound);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("zarvok: no audio device (", 0), 0u) << errors;
    // The search starts past the first character, so it finds only a second message; the reason in
    // brackets is left unchecked.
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
    // Longer than the 100 ms sleep delay, so a delay counted from the device's creation would
    // already show as a change of state.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(device->deviceState(), State::NotOpened) << "nothing has played yet";
    // The first round opens the device for the first time, the second wakes it from the sleep that
    // ended the first.
    for (int round = 1; round <= 2; ++round) {
        device->play(*sound);
        // The open state lasts at least the sleep delay of 100 ms, so polling every 2 ms does not
        // miss it.
        ASSERT_TRUE(reaches(*device, State::Open)) << "round " << round;
        ASSERT_TRUE(reaches(*device, State::Asleep)) << "round " << round;
        const auto delay = device->lastStartDelay();
        ASSERT_TRUE(delay.has_value()) << "round " << round;
        // The delay is only recorded in the test report, under a key for each round; no limit is
        // set on it.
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
    // The sound would run for 10 s but reaches gives up after 5, so the device can fall asleep in
    // time only because of the stop.
    EXPECT_TRUE(reaches(*device, State::Asleep));
}

} // namespace
} // namespace zarvok
