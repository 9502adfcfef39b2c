/*
 * Plays samples through an SDL audio device that pulls them by callback. The first successful
 * start of SDL's audio is remembered, so open can follow close without starting it again, and the
 * destructor closes the device before it stops the audio. The callback holds a raw pointer to the
 * object, which must therefore outlive the open device.
 */
#include "backends/sdl/SdlAudioOutput.h"

#include "backends/sdl/SdlWave.h"

#include <SDL.h>

namespace zarvok {

namespace {

// SDL's default audio device. SDL's audio starts with the first open and stops with the output.
class SdlAudioOutput final : public AudioOutput {
  public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open(Fill fill, std::string& failure) override;
    void close() override;

  private:
    bool audioStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    Fill fill_;
};

SdlAudioOutput::~SdlAudioOutput() {
    close();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::open(Fill fill, std::string& failure) {
    if (!audioStarted_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    audioStarted_ = true;
    // Stored before the device opens, because the callback reads it on SDL's audio thread.
    fill_ = std::move(fill);
    SDL_AudioSpec wanted{};
    wanted.freq = PlaybackFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = PlaybackChannels;
    wanted.samples = OutputBufferFrames;
    wanted.userdata = this;
    wanted.callback = [](void* self, Uint8* stream, int length) {
        // SDL gives the length in bytes, while fill counts samples: 4096 bytes are 2048 samples.
        static_cast<SdlAudioOutput*>(self)->fill_(reinterpret_cast<std::int16_t*>(stream),
                                                  std::size_t(length) / sizeof(std::int16_t));
    };
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        failure = SDL_GetError();
        return false;
    }
    // SDL opens a device paused; the callback delivers no samples until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

} // namespace

std::unique_ptr<AudioOutput> sdlAudioOutput() {
    return std::make_unique<SdlAudioOutput>();
}

} // namespace zarvok
